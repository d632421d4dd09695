import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { defineComponent } from 'vue'
import Split from 'split.js'
import { generateChart, listFunctions, takeRestoredText } from './bridge.js'
import MainPage from './MainPage.vue'
import { SAMPLE_PROGRAM } from './sample-program.js'

vi.mock('./bridge.js', () => ({ generateChart: vi.fn(), listFunctions: vi.fn(async () => []), takeRestoredText: vi.fn() }))
vi.mock('split.js', () => ({ default: vi.fn(() => ({ destroy: vi.fn() })) }))

const focusEditor = vi.fn()
const placeCaret = vi.fn()
const CodeEditorStub = defineComponent({
  name: 'CodeEditor',
  props: ['code', 'mark'],
  emits: ['update:code'],
  setup: (_, { expose }) => expose({ focus: focusEditor, placeCaret }),
  template: '<div />',
})
const DotRendererStub = defineComponent({
  name: 'DotRenderer',
  props: ['layout', 'error', 'notice'],
  emits: ['save-finished'],
  template: '<div><slot name="below-chart" /></div>',
})
// Layouts that finish at once with the DOT text as their picture.
const layoutService = { layout: vi.fn(async (dot) => (dot ? `<svg>${dot}</svg>` : '')), dispose: vi.fn() }

function mountPage() {
  return mount(MainPage, {
    props: { layoutService },
    global: { stubs: { CodeEditor: CodeEditorStub, DotRenderer: DotRendererStub } },
  })
}
const type = (wrapper, text) => wrapper.findComponent(CodeEditorStub).vm.$emit('update:code', text)
const rendererProps = (wrapper) => wrapper.findComponent(DotRendererStub).props()
const chartOf = (dot) => ({ ok: true, dot })
const failure = (message, span = null) => ({ ok: false, message, span })
// What the pane is given: the picture's DOT text, and the failure shown (null when none).
const shown = (wrapper) => {
  const { layout, error } = rendererProps(wrapper)
  return { svg: layout.svg, error: error && error.message }
}

describe('MainPage', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date', 'performance'] })
    generateChart.mockReset()
    takeRestoredText.mockReset().mockResolvedValue(null)
    layoutService.layout.mockClear()
    focusEditor.mockClear()
    placeCaret.mockClear()
    sessionStorage.clear()
    Split.mockClear()
  })
  afterEach(() => vi.useRealTimers())

  it('starts with the sample program and regenerates it once, after creating the split and asking for a restored text', async () => {
    generateChart.mockImplementation(async () => {
      expect(Split).toHaveBeenCalledWith(['#split-0', '#split-1'], expect.anything())
      expect(takeRestoredText).toHaveBeenCalledTimes(1)
      return chartOf('digraph {}')
    })
    const wrapper = mountPage()
    expect(wrapper.findComponent(CodeEditorStub).props('code')).toBe(SAMPLE_PROGRAM)
    expect(SAMPLE_PROGRAM.split('\n')).toHaveLength(8)
    expect(shown(wrapper)).toEqual({ svg: '', error: null })
    expect(wrapper.find('.split').exists()).toBe(true)

    await vi.advanceTimersByTimeAsync(2000)
    expect(generateChart.mock.calls).toEqual([[SAMPLE_PROGRAM, { allStatements: false }]])
    expect(shown(wrapper)).toEqual({ svg: '<svg>digraph {}</svg>', error: null })
    expect(rendererProps(wrapper).notice).toBe('')
  })

  it('starts with the restored text instead of the sample, and passes on its notice', async () => {
    const notice = "The editor's page stopped unexpectedly; your text was restored."
    takeRestoredText.mockResolvedValue({ code: 'int main() { x++; }', notice })
    generateChart.mockResolvedValue(chartOf('digraph { x }'))
    const wrapper = mountPage()
    await vi.advanceTimersByTimeAsync(2000)
    expect(generateChart.mock.calls).toEqual([['int main() { x++; }', { allStatements: false }]])
    expect(wrapper.findComponent(CodeEditorStub).props('code')).toBe('int main() { x++; }')
    expect(rendererProps(wrapper).notice).toBe(notice)
  })

  it('gives the editor the focus when the save flow ends', async () => {
    generateChart.mockResolvedValue(chartOf('digraph {}'))
    const wrapper = mountPage()
    await flushPromises()
    wrapper.findComponent(DotRendererStub).vm.$emit('save-finished')
    expect(focusEditor).toHaveBeenCalledTimes(1)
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
    generateChart.mockImplementation(async (code) => {
      seen.push([Date.now(), code])
      return chartOf('digraph {}')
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

  it('shows failures in place of the flowchart, marks their span in the editor, and keeps the last good chart', async () => {
    const span = { offset: 15, length: 13 }
    const answers = [chartOf('digraph { a }'), failure('target function not found'), chartOf('digraph { b }')]
    generateChart.mockImplementation(async () => answers.shift())
    const wrapper = mountPage()
    await flushPromises()
    expect(shown(wrapper)).toEqual({ svg: '<svg>digraph { a }</svg>', error: null })

    type(wrapper, '')
    await flushPromises()
    expect(shown(wrapper)).toEqual({ svg: '<svg>digraph { a }</svg>', error: 'target function not found' })

    await vi.advanceTimersByTimeAsync(500)
    expect(shown(wrapper)).toEqual({ svg: '<svg>digraph { b }</svg>', error: null })

    const code = 'int main() {\n  goto nowhere;\n}\n'
    generateChart.mockResolvedValue(failure('label not found: nowhere', span))
    await vi.advanceTimersByTimeAsync(1000)
    type(wrapper, code)
    await flushPromises()
    const mark = { message: 'label not found: nowhere', span, explanation: null, code }
    expect(rendererProps(wrapper).error).toEqual(mark)
    expect(wrapper.findComponent(CodeEditorStub).props('mark')).toEqual(mark)
  })

  it('names what the chart leaves out, leads the caret there, and charts everything when asked, for the session', async () => {
    const code = 'int main() {\n  for (auto x : v) f(x);\n}\n'
    const entry = { kind: 'for_range_loop', description: 'range-based for loop', offset: 15, length: 22, line: 2, column: 3, chartedOnRequest: true }
    generateChart.mockImplementation(async (_, { allStatements }) =>
      allStatements ? { ok: true, dot: 'digraph { all }', leftOut: [] } : { ok: true, dot: 'digraph { some }', leftOut: [entry] },
    )
    takeRestoredText.mockResolvedValue({ code, notice: '' })
    const wrapper = mountPage()
    await flushPromises()
    expect(wrapper.find('.left-out-notice').text()).toContain('1 statement not charted: range-based for at line 2')
    await wrapper.find('.left-out-entry').trigger('click')
    expect(placeCaret).toHaveBeenCalledWith(entry, code)

    await wrapper.find('.left-out-switch input').setValue(true)
    await flushPromises()
    expect(generateChart.mock.calls.at(-1)).toEqual([code, { allStatements: true }])
    expect(shown(wrapper).svg).toBe('<svg>digraph { all }</svg>')
    // Nothing is left out now, and the switch stays to be turned off again.
    expect(wrapper.find('.left-out-summary').exists()).toBe(false)
    expect(wrapper.find('.left-out-switch input').element.checked).toBe(true)
    wrapper.unmount()

    // A page loaded again in this session starts with the switch on.
    generateChart.mockClear()
    const again = mountPage()
    await flushPromises()
    expect(generateChart.mock.calls).toEqual([[code, { allStatements: true }]])
    await again.find('.left-out-switch input').setValue(false)
    await flushPromises()
    expect(generateChart.mock.calls.at(-1)).toEqual([code, { allStatements: false }])
    expect(again.find('.left-out-summary').exists()).toBe(true)
  })

  it('says under the chart where the charted function has a syntax error, leads the caret there, and forgets it once mended', async () => {
    const code = 'int main() {\n  if (a > 1 { f(); }\n}\n'
    const syntaxError = { offset: 24, length: 0, line: 2, column: 12 }
    generateChart.mockImplementation(async (text) => (text === code ? { ok: true, dot: 'digraph { read }', leftOut: [], syntaxError } : { ok: true, dot: 'digraph { clean }', leftOut: [] }))
    takeRestoredText.mockResolvedValue({ code, notice: '' })
    const wrapper = mountPage()
    await flushPromises()
    expect(shown(wrapper)).toEqual({ svg: '<svg>digraph { read }</svg>', error: null })
    expect(wrapper.find('.syntax-error-notice').text().replace(/\s+/g, ' ')).toBe('Syntax error at line 2: the chart shows how the code was read.')
    await wrapper.find('.syntax-error-place').trigger('click')
    expect(placeCaret).toHaveBeenCalledWith(syntaxError, code)
    // The editor marks it, as a warning.
    expect(wrapper.findComponent(CodeEditorStub).props('mark')).toMatchObject({ span: { offset: 24, length: 0 }, code, warning: true })

    type(wrapper, 'int main() {\n  if (a > 1) { f(); }\n}\n')
    await vi.advanceTimersByTimeAsync(1000)
    await flushPromises()
    expect(shown(wrapper).svg).toBe('<svg>digraph { clean }</svg>')
    expect(wrapper.find('.syntax-error-notice').exists()).toBe(false)
    expect(wrapper.findComponent(CodeEditorStub).props('mark')).toBeNull()
  })

  it('stops the pending regeneration when it is unmounted', async () => {
    generateChart.mockResolvedValue(chartOf('digraph {}'))
    const wrapper = mountPage()
    await flushPromises()
    type(wrapper, 'a')
    await flushPromises()
    wrapper.unmount()
    await vi.advanceTimersByTimeAsync(1000)
    expect(generateChart).toHaveBeenCalledTimes(2)
    expect(layoutService.dispose).toHaveBeenCalled()
  })
})
