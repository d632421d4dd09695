import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { defineComponent } from 'vue'
import Split from 'split.js'
import { generateGraphviz } from './bridge.js'
import MainPage from './MainPage.vue'

vi.mock('./bridge.js', () => ({ generateGraphviz: vi.fn() }))
vi.mock('split.js', () => ({ default: vi.fn(() => ({ destroy: vi.fn() })) }))

const SAMPLE_PROGRAM = `#include <iostream>
using namespace std;
int main() {
  int a, b;
  cin >> a >> b;
  cout << a + b << endl;
}
`

const CodeEditorStub = defineComponent({ name: 'CodeEditor', props: ['code'], emits: ['update:code'], template: '<div />' })
const DotRendererStub = defineComponent({
  name: 'DotRenderer',
  props: ['code', 'hasError', 'errorMessage'],
  template: '<div />',
})

function mountPage() {
  return mount(MainPage, { global: { stubs: { CodeEditor: CodeEditorStub, DotRenderer: DotRendererStub } } })
}
const type = (wrapper, text) => wrapper.findComponent(CodeEditorStub).vm.$emit('update:code', text)
const rendererProps = (wrapper) => wrapper.findComponent(DotRendererStub).props()

describe('MainPage', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date', 'performance'] })
    generateGraphviz.mockReset()
    Split.mockClear()
  })
  afterEach(() => vi.useRealTimers())

  it('starts with the sample program and regenerates it once, after creating the split', async () => {
    generateGraphviz.mockImplementation(async () => {
      expect(Split).toHaveBeenCalledWith(['#split-0', '#split-1'])
      return 'digraph {}'
    })
    const wrapper = mountPage()
    expect(wrapper.findComponent(CodeEditorStub).props('code')).toBe(SAMPLE_PROGRAM)
    expect(SAMPLE_PROGRAM.split('\n')).toHaveLength(8)
    expect(rendererProps(wrapper)).toEqual({ code: '', hasError: false, errorMessage: '' })
    expect(wrapper.find('.split').exists()).toBe(true)

    await vi.advanceTimersByTimeAsync(2000)
    expect(generateGraphviz.mock.calls).toEqual([[SAMPLE_PROGRAM]])
    expect(rendererProps(wrapper).code).toBe('digraph {}')
  })

  // Edits are [time in ms, text]; the page mounts at 0 ms and regenerates once then.
  it.each([
    { name: 'an isolated edit', edits: [[1000, 'a']], runs: [[1000, 'a'], [1500, 'a']] },
    {
      name: 'typing every 100 ms',
      edits: Array.from({ length: 21 }, (_, i) => [1000 + 100 * i, `text ${i}`]),
      runs: [[1000, 'text 0'], [1600, 'text 6'], [2200, 'text 12'], [2800, 'text 18'], [3500, 'text 20']],
    },
    { name: 'a second edit within the interval', edits: [[1000, 'a'], [1300, 'ab']], runs: [[1000, 'a'], [1800, 'ab']] },
    {
      name: 'an edit exactly one interval after the last run',
      edits: [[1000, 'a'], [2000, 'ab']],
      runs: [[1000, 'a'], [1500, 'a'], [2500, 'ab']],
    },
    {
      name: 'an edit just over one interval after the last run',
      edits: [[1000, 'a'], [2001, 'ab']],
      runs: [[1000, 'a'], [1500, 'a'], [2001, 'ab'], [2501, 'ab']],
    },
    { name: 'the same text again', edits: [[1000, SAMPLE_PROGRAM]], runs: [] },
  ])('throttles regeneration: $name', async ({ edits, runs }) => {
    const seen = []
    generateGraphviz.mockImplementation(async (code) => {
      seen.push([Date.now(), code])
      return 'digraph {}'
    })
    vi.setSystemTime(0)
    const wrapper = mountPage()
    for (const [at, text] of edits) {
      await vi.advanceTimersByTimeAsync(at - Date.now())
      type(wrapper, text)
      await flushPromises()
    }
    await vi.advanceTimersByTimeAsync(5000)
    expect(seen).toEqual([[0, SAMPLE_PROGRAM], ...runs])
  })

  it('shows failures in place of the flowchart and keeps the last good DOT text', async () => {
    const answers = [
      () => 'digraph { a }',
      () => {
        throw 'target function not found'
      },
      () => 'digraph { b }',
    ]
    generateGraphviz.mockImplementation(async () => answers.shift()())
    const wrapper = mountPage()
    await flushPromises()
    expect(rendererProps(wrapper)).toEqual({ code: 'digraph { a }', hasError: false, errorMessage: '' })

    type(wrapper, '')
    await flushPromises()
    expect(rendererProps(wrapper)).toEqual({
      code: 'digraph { a }',
      hasError: true,
      errorMessage: 'target function not found',
    })

    await vi.advanceTimersByTimeAsync(500)
    expect(rendererProps(wrapper)).toEqual({
      code: 'digraph { b }',
      hasError: false,
      errorMessage: 'target function not found',
    })
  })

  it('stops the pending regeneration when it is unmounted', async () => {
    generateGraphviz.mockResolvedValue('digraph {}')
    const wrapper = mountPage()
    type(wrapper, 'a')
    await flushPromises()
    wrapper.unmount()
    await vi.advanceTimersByTimeAsync(1000)
    expect(generateGraphviz).toHaveBeenCalledTimes(2)
  })
})
