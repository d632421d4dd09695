import { afterEach, beforeAll, describe, expect, it } from 'vitest'
import CodeMirror from 'codemirror'
import { ERROR_GUTTER, errorTitle, markError, syntaxWarningMark } from './error-mark.js'

const utf8 = (text) => new TextEncoder().encode(text).length
const spanOf = (text, statement) => ({ offset: utf8(text.slice(0, text.indexOf(statement))), length: utf8(statement) })

describe('errorTitle', () => {
  it.each([
    ['the headline and note of an explanation', { message: 'unexpected break', explanation: { headline: 'h', note: 'n' } }, 'h\nn'],
    ['a headline alone', { message: 'm', explanation: { headline: 'h', note: '' } }, 'h'],
    ['without explanation the first line of the message', { message: 'unexpected outgoing edge: x\ndigraph {', explanation: null }, 'unexpected outgoing edge: x'],
  ])('is %s', (_, error, title) => expect(errorTitle(error)).toBe(title))
})

describe('markError', () => {
  let editor
  beforeAll(() => {
    // CodeMirror measures text; a document without layout has no sizes to give.
    Range.prototype.getBoundingClientRect ??= () => new DOMRect()
    Range.prototype.getClientRects ??= () => []
  })
  afterEach(() => (document.body.innerHTML = ''))
  const open = (code) => {
    const host = document.createElement('div')
    document.body.append(host)
    editor = CodeMirror(host, { value: code, gutters: ['CodeMirror-linenumbers', ERROR_GUTTER] })
  }

  it('underlines the statement, puts a marker beside its line, both titled with the explanation', () => {
    const code = '// 流程 🙂\nint main() {\n  x++;\n  /* é */ break;\n}\n'
    open(code)
    const error = { message: 'unexpected break', span: spanOf(code, 'break;'), code, explanation: { headline: 'break statement not within a loop or switch', note: '' } }
    const marked = markError(editor, error)
    const [mark] = editor.getAllMarks()
    const { from, to } = mark.find()
    expect(editor.getRange(from, to)).toBe('break;')
    expect(mark.className).toBe('chart-error-mark')
    expect(mark.attributes.title).toBe('break statement not within a loop or switch')
    const marker = editor.lineInfo(3).gutterMarkers[ERROR_GUTTER]
    expect(marker.title).toBe('break statement not within a loop or switch')
    expect(editor.lineInfo(2).gutterMarkers ?? null).toBeNull()

    marked.clear()
    expect(editor.getAllMarks()).toEqual([])
    expect(editor.lineInfo(3).gutterMarkers?.[ERROR_GUTTER] ?? null).toBeNull()
  })

  it.each([
    ['before a character', 'int main() {\n  goto x;\n}', 'goto', 'g'],
    ['at the end of a line', 'int main() {', null, '{'],
  ])('marks one character where the span is empty, %s', (_, code, at, marked) => {
    open(code)
    const offset = at ? utf8(code.slice(0, code.indexOf(at))) : utf8(code)
    markError(editor, { message: 'm', span: { offset, length: 0 }, code, explanation: null })
    const [mark] = editor.getAllMarks()
    expect(editor.getRange(mark.find().from, mark.find().to)).toBe(marked)
  })

  it('marks a syntax error the chart was drawn in spite of more lightly, titled with what it means', () => {
    const code = 'int main() {\n  s = "é"; x = = 1;\n}\n'
    open(code)
    // The second `=`, after a two-byte character.
    const error = { offset: utf8(code.slice(0, code.indexOf('= 1'))), length: 1, line: 2, column: 16 }
    const warning = syntaxWarningMark({ error, code })
    const marked = markError(editor, warning)
    const [mark] = editor.getAllMarks()
    expect(editor.getRange(mark.find().from, mark.find().to)).toBe('=')
    expect(mark.find().from).toMatchObject({ line: 1, ch: 15 })
    expect(mark.className).toBe('chart-warning-mark')
    expect(mark.attributes.title).toBe('Syntax error: the chart shows how the code was read')
    expect(editor.lineInfo(1).gutterMarkers[ERROR_GUTTER].className).toBe('chart-warning-marker')
    marked.clear()
    expect(editor.getAllMarks()).toEqual([])
    // No error, no mark.
    expect(syntaxWarningMark({ error: null, code })).toBeNull()
  })
})
