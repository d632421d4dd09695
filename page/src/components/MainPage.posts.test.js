// What the page posts to the application for an edit: the text crosses once per conversion,
// the listing of the same text refers to it, also while a chosen function is charted.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import MainPage from './MainPage.vue'
import { installStandInShell } from '../testing/stand-in-shell.js'
import { insideOf, listed } from '../testing/outline.js'
import { CodeEditorStub, namingLayoutService } from '../testing/page-stubs.js'

vi.mock('split.js', () => ({ default: vi.fn(() => ({ destroy: vi.fn() })) }))

const layoutService = namingLayoutService()

const AREA = 'int area() { return w * h; }'
const MAIN = 'int main() { return area(); }'
const HELPER = 'int helper() { return 1; }'
const text = `// Fläche 🙂\n${AREA}\n\n${MAIN}\n`
// The functions of `code` the stand-in application lists: each line that is a definition.
function outlineOf(code) {
  const list = []
  for (const found of code.matchAll(/^int (\w+)\(\) \{.*\}$/gm)) {
    const nth = code.slice(0, found.index).split(found[0]).length - 1
    list.push(listed(code, found[0], found[1], nth))
  }
  return list
}

// An application that keeps the text of the latest chart call, as the real one does; its
// charts are DOT texts naming the function charted.
function standInApplication() {
  let kept = null
  return installStandInShell({
    invoke: async ({ cmd, args }) => {
      if (cmd === 'take_restored_text') return 'null'
      const code = args.code ?? kept
      if (cmd === 'list_functions') return JSON.stringify(outlineOf(code).map((f) => ({ ...f, qualified_name: f.qualifiedName })))
      kept = code
      const f = outlineOf(code).find((f) => (args.function_at === undefined ? f.name === 'main' : f.definition.begin === args.function_at))
      return JSON.stringify(f ? { ok: true, dot: `digraph { "${f.name} at ${f.line}" }` } : { ok: false, message: 'no function definition begins at the given position', span: null })
    },
  })
}

describe('the posts of an edit', () => {
  let shell
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date', 'performance'] })
    vi.spyOn(console, 'log').mockImplementation(() => {})
    shell = standInApplication()
  })
  afterEach(() => {
    vi.useRealTimers()
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  // Each case: where the caret goes before the edit (null: nowhere, main is charted), the
  // edited text and the caret after it, and the chart then shown.
  it.each([
    { name: 'main charted, a line added above it', caret: null, edited: text.replace(MAIN, `// 🙂\n${MAIN}`), shown: 'main at 5' },
    { name: 'a chosen function, edited inside', caret: insideOf(text, AREA), edited: text.replace('w * h', 'w * h * 2'), shown: 'area at 2' },
    { name: 'a chosen function, a line added above it', caret: insideOf(text, AREA), edited: text.replace(AREA, `// größer 🙃\n${AREA}`), shown: 'area at 3' },
    { name: 'a chosen function, a function added above it', caret: insideOf(text, AREA), edited: text.replace(AREA, `${HELPER}\n${AREA}`), shown: 'area at 3' },
    { name: 'a chosen function commented out', caret: insideOf(text, AREA), edited: text.replace(AREA, `// ${AREA}`), shown: 'main at 4' },
  ])('posts the text with each chart only: $name', async ({ caret, edited, shown }) => {
    const wrapper = mount(MainPage, { props: { layoutService }, global: { stubs: { CodeEditor: CodeEditorStub, FileBar: true } }, attachTo: document.body })
    const editor = wrapper.findComponent(CodeEditorStub)
    editor.vm.$emit('update:code', text)
    await vi.advanceTimersByTimeAsync(2000)
    if (caret !== null) editor.vm.$emit('caret', caret)
    await vi.advanceTimersByTimeAsync(2000)

    shell.invoke.postMessage.mockClear()
    editor.vm.$emit('update:code', edited)
    // The caret at the end of the edit's first line, outside every function.
    editor.vm.$emit('caret', edited.indexOf('\n', [...edited].findIndex((c, i) => c !== text[i])))
    await vi.advanceTimersByTimeAsync(2000)
    const posts = shell.invoke.postMessage.mock.calls.map(([{ cmd, args }]) => [cmd, args.code === undefined ? 'no text' : 'the text'])
    const charts = posts.filter(([cmd]) => cmd === 'generate_chart')
    expect(charts.length).toBeGreaterThan(0)
    expect(posts.filter(([cmd]) => cmd === 'list_functions')).toEqual([['list_functions', 'no text']])
    expect(charts.every(([, text]) => text === 'the text')).toBe(true)
    expect(wrapper.find('.chart-view text').text()).toBe(shown)
  })
})
