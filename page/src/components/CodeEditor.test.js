import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import CodeMirror from 'codemirror'
import CodeEditor from './CodeEditor.vue'

// A stand-in for CodeMirror that records how it was created and what it was asked to do.
vi.mock('codemirror', () => ({
  default: vi.fn((element, options) => {
    let value = options.value
    // One operation replacing the whole text with each of `texts` in turn, reported as
    // CodeMirror reports changes at the end of an operation: each change, then the caret's move
    // (when it moved to `cursor`), then, once the editor is redrawn, all the changes at once.
    const operation = (texts, cursor = null) => {
      editor.redrawn = false
      const changes = texts.map((text) => {
        const removed = value.split('\n')
        value = text
        return { from: { line: 0, ch: 0 }, to: { line: removed.length - 1, ch: removed.at(-1).length }, text: text.split('\n'), removed }
      })
      for (const change of changes) editor.handlers.change?.(editor, change)
      if (cursor) {
        editor.cursor = cursor
        editor.handlers.cursorActivity?.()
      }
      editor.redrawn = true
      editor.handlers.changes?.(editor, changes)
    }
    const replaceAll = (text, cursor) => operation([text], cursor)
    const editor = {
      options,
      handlers: {},
      marks: [],
      cursor: { line: 0, ch: 0 },
      getValue: () => value,
      // Like CodeMirror, a new text is a change of the whole text, and moves the caret to its
      // start.
      setValue: (text) => replaceAll(text, { line: 0, ch: 0 }),
      getCursor: () => editor.cursor,
      indexFromPos: ({ line, ch }) => value.split('\n').slice(0, line).reduce((n, l) => n + l.length + 1, 0) + ch,
      posFromIndex: (index) => {
        const lines = value.slice(0, index).split('\n')
        return { line: lines.length - 1, ch: lines.at(-1).length }
      },
      operation: (work) => work(),
      // Lines 10 pixels high, the view `viewHeight` pixels from `scrollTop`.
      scrollTop: 0,
      viewHeight: 1000,
      getScrollInfo: () => ({ top: editor.scrollTop, clientHeight: editor.viewHeight }),
      charCoords: ({ line }) => ({ top: line * 10, bottom: line * 10 + 10 }),
      scrollTo: vi.fn(),
      scrollIntoView: vi.fn(),
      on: (event, handler) => (editor.handlers[event] = handler),
      setSize: vi.fn(),
      focus: vi.fn(),
      setCursor: vi.fn(),
      gutterMarkers: new Map(),
      setGutterMarker: vi.fn((line, gutter, element) => (editor.gutterMarkers.set(line, element), line)),
      markText: vi.fn((from, to, mark) => {
        const record = { from, to, mark, cleared: false, clear: () => (record.cleared = true) }
        editor.marks.push(record)
        return record
      }),
      type: (text) => replaceAll(text),
      typeAt: (text, cursor) => replaceAll(text, cursor),
      typeInOneOperation: operation,
    }
    CodeMirror.editors.push(editor)
    return editor
  }),
}))
vi.mock('codemirror/mode/clike/clike.js', () => ({}))

describe('CodeEditor', () => {
  beforeEach(() => {
    CodeMirror.mockClear()
    CodeMirror.editors = []
  })
  afterEach(() => (document.head.innerHTML = ''))

  it('creates the editor only once the style sheets have loaded, so it measures itself styled', async () => {
    const sheet = Object.assign(document.createElement('link'), { rel: 'stylesheet', href: '/css/app.css' })
    document.head.append(sheet)
    const wrapper = mount(CodeEditor, { props: { code: 'int main() {}\n' } })
    await flushPromises()
    expect(CodeMirror).not.toHaveBeenCalled()
    sheet.dispatchEvent(new Event('load'))
    await flushPromises()
    expect(CodeMirror).toHaveBeenCalledTimes(1)
    expect(CodeMirror.mock.calls[0][0]).toBe(wrapper.element)
    expect(CodeMirror.mock.calls[0][1]).toMatchObject({ mode: 'text/x-c++src', lineNumbers: true, value: 'int main() {}\n' })
    expect(wrapper.emitted('ready')).toHaveLength(1)
  })

  it('reports edits that change the text, not its initial fill', async () => {
    const wrapper = mount(CodeEditor, { props: { code: 'a' } })
    await flushPromises()
    const [editor] = CodeMirror.editors
    editor.type('a')
    editor.type('ab')
    expect(wrapper.emitted('update:code')).toEqual([['ab']])
  })

  // A typed key moves the caret: the text goes out before the editor is redrawn, so the chart's
  // conversion runs meanwhile.
  it.each([
    { name: 'a typed key', edit: (editor) => editor.typeAt('ab', { line: 0, ch: 2 }), redrawnFirst: false },
    { name: 'an edit that leaves the caret where it was', edit: (editor) => editor.type('ab'), redrawnFirst: true },
    { name: 'an operation of two changes', edit: (editor) => editor.typeInOneOperation(['b', 'ab'], { line: 0, ch: 1 }), redrawnFirst: false },
  ])('reports $name once, as soon as all its changes are in', async ({ edit, redrawnFirst }) => {
    const reports = []
    mount(CodeEditor, { props: { code: 'a', 'onUpdate:code': (text) => reports.push([text, editor.redrawn]) } })
    await flushPromises()
    const [editor] = CodeMirror.editors
    edit(editor)
    expect(reports).toEqual([['ab', redrawnFirst]])
  })

  it('reports where the caret is once the edit that moved it is reported, and not when the text is replaced', async () => {
    const events = []
    const wrapper = mount(CodeEditor, {
      props: {
        code: 'int main() {\n}\n',
        'onUpdate:code': (text) => events.push(['code', text]),
        onCaret: (index) => events.push(['caret', index]),
      },
    })
    await flushPromises()
    const [editor] = CodeMirror.editors
    editor.typeAt('int main() {\n  🙂\n}\n', { line: 1, ch: 4 })
    await flushPromises()
    // The emoji takes two UTF-16 code units.
    expect(events).toEqual([['code', 'int main() {\n  🙂\n}\n'], ['caret', 17]])

    await wrapper.setProps({ code: 'void f() {}\n' })
    await flushPromises()
    expect(events).toHaveLength(2)
  })

  it('marks the failing statement while the editor holds the text it belongs to', async () => {
    const code = 'int main() {\n  /* é */ goto nowhere;\n}\n'
    const offset = new TextEncoder().encode(code.slice(0, code.indexOf('goto'))).length
    const wrapper = mount(CodeEditor, { props: { code } })
    await flushPromises()
    const [editor] = CodeMirror.editors
    await wrapper.setProps({ mark: { message: 'label not found: nowhere', span: { offset, length: 13 }, code } })
    expect(editor.marks.map(({ from, to }) => [from, to])).toEqual([[{ line: 1, ch: 10 }, { line: 1, ch: 23 }]])
    expect(editor.marks[0].mark.className).toBe('chart-error-mark')
    expect(editor.marks[0].mark.attributes.title).toBe('label not found: nowhere')
    expect(editor.gutterMarkers.get(1).title).toBe('label not found: nowhere')
    expect(editor.options.gutters).toEqual(['CodeMirror-linenumbers', 'chart-error-gutter'])

    await wrapper.setProps({ mark: null })
    expect(editor.marks[0].cleared).toBe(true)
    expect(editor.gutterMarkers.get(1)).toBeNull()
    await wrapper.setProps({ mark: { message: 'x', span: { offset, length: 13 }, code: 'older text' } })
    expect(editor.marks).toHaveLength(1)
  })

  it('puts the caret where a byte range begins, in view, and takes the focus', async () => {
    const code = 'int main() {\n  s = "é"; for (auto x : v) f(x);\n}\n'
    const offset = new TextEncoder().encode(code.slice(0, code.indexOf('for'))).length
    const wrapper = mount(CodeEditor, { props: { code } })
    await flushPromises()
    const [editor] = CodeMirror.editors
    wrapper.vm.placeCaret({ offset, length: 22 }, code)
    expect(editor.setCursor).toHaveBeenCalledWith({ line: 1, ch: 11 }, null, { scroll: true })
    expect(editor.focus).toHaveBeenCalled()
  })

  // The text `int g() {…}` (lines 3 to 5, 30 to 60 pixels down) shown: the caret at its start,
  // unless it was in it already; scrolled to the top of the view (20 pixels below its edge)
  // unless it was wholly in view.
  const TWO = 'int f() {\n  f();\n}\nint g() {\n  g();\n}\n'
  it.each([
    ['before it, the range in view', { line: 0, ch: 3 }, { scrollTop: 0, viewHeight: 60 }, { line: 3, ch: 0 }, null],
    ['before it, the range going on below the view', { line: 0, ch: 3 }, { scrollTop: 0, viewHeight: 50 }, { line: 3, ch: 0 }, 10],
    ['before it, the range above the view', { line: 0, ch: 3 }, { scrollTop: 40, viewHeight: 50 }, { line: 3, ch: 0 }, 10],
    ['at its end', { line: 5, ch: 1 }, { scrollTop: 0, viewHeight: 60 }, null, null],
    ['in its body, the range starting above the view', { line: 4, ch: 2 }, { scrollTop: 35, viewHeight: 50 }, null, 10],
  ])('shows a range with the caret %s', async (_, caret, view, placed, scrolledTo) => {
    const wrapper = mount(CodeEditor, { props: { code: TWO } })
    await flushPromises()
    const [editor] = CodeMirror.editors
    Object.assign(editor, { cursor: caret }, view)
    wrapper.vm.showRange(TWO.indexOf('int g'), TWO.length - 1)
    expect(editor.setCursor.mock.calls).toEqual(placed ? [[placed, null, { scroll: false }]] : [])
    expect(editor.scrollTo.mock.calls).toEqual(scrolledTo === null ? [] : [[null, scrolledTo]])
    // Across too: the caret placed, or the one kept, in view.
    expect(editor.scrollIntoView.mock.calls).toEqual([[placed, 20]])
    expect(editor.focus).toHaveBeenCalled()
  })

  it('takes the focus when asked', async () => {
    const wrapper = mount(CodeEditor, { props: { code: '' } })
    await flushPromises()
    wrapper.vm.focus()
    expect(CodeMirror.editors[0].focus).toHaveBeenCalled()
  })
})
