import { afterEach, beforeAll, describe, expect, it } from 'vitest'
import CodeMirror from 'codemirror'
import { editorText } from './editor-text.js'

const CODE = 'int main() {\n  int a = 1; // Größe\n  /* 値 😀 */\n  return a;\n}\n'

// Each case edits a real editor holding CODE; the kept text must equal what the editor joins.
const EDITS = [
  ['a character typed', (cm) => cm.replaceRange('x', { line: 1, ch: 5 })],
  ['a character deleted after a multi-byte one', (cm) => cm.replaceRange('', { line: 1, ch: 19 }, { line: 1, ch: 20 })],
  ['an emoji typed before an emoji', (cm) => cm.replaceRange('🙂', { line: 2, ch: 7 })],
  ['lines joined', (cm) => cm.replaceRange('', { line: 1, ch: 21 }, { line: 3, ch: 2 })],
  ['lines inserted', (cm) => cm.replaceRange('if (a) {\n    a--;\n  }\n  ', { line: 3, ch: 2 })],
  ['text typed at the very start and end', (cm) => (cm.replaceRange('// top\n', { line: 0, ch: 0 }), cm.replaceRange('tail', { line: 5, ch: 0 }))],
  ['Windows line ends pasted', (cm) => cm.replaceRange('a++;\r\n  b++;\r\n', { line: 3, ch: 0 })],
  ['the whole text replaced', (cm) => cm.setValue('void f() {}\n')],
  ['everything deleted', (cm) => cm.setValue('')],
  [
    'several selections replaced in one operation, later lines first and earlier ones',
    (cm) => {
      cm.setSelections([
        { anchor: { line: 3, ch: 2 }, head: { line: 3, ch: 8 } },
        { anchor: { line: 0, ch: 0 }, head: { line: 0, ch: 3 } },
        { anchor: { line: 2, ch: 5 }, head: { line: 2, ch: 6 } },
      ])
      cm.replaceSelection('é\n')
    },
  ],
  [
    'edits far apart, back and forth, then undone and redone',
    (cm) => {
      cm.replaceRange('A', { line: 4, ch: 1 })
      cm.replaceRange('B\n', { line: 0, ch: 2 })
      cm.replaceRange('C', { line: 5, ch: 0 })
      cm.replaceRange('D', { line: 1, ch: 0 })
      cm.undo()
      cm.undo()
      cm.redo()
    },
  ],
]

describe('editorText', () => {
  let host
  beforeAll(() => {
    // CodeMirror measures text; a document without layout has no sizes to give.
    Range.prototype.getBoundingClientRect ??= () => new DOMRect()
    Range.prototype.getClientRects ??= () => []
  })
  afterEach(() => host?.remove())

  const follow = (value, options = {}) => {
    host = document.createElement('div')
    document.body.append(host)
    const cm = CodeMirror(host, { value, ...options })
    const kept = editorText(cm)
    cm.on('changes', (_, changes) => kept.apply(changes))
    return { cm, kept }
  }

  it.each(EDITS)('keeps the text the editor holds after %s', (_, edit) => {
    const { cm, kept } = follow(CODE)
    edit(cm)
    expect(kept.text()).toBe(cm.getValue())
  })

  it('keeps the text through a run of mixed edits, each checked, and gives indices as the editor does', () => {
    const { cm, kept } = follow(CODE)
    for (const [, edit] of [...EDITS, ...EDITS.slice(0, 7)]) {
      edit(cm)
      expect(kept.text()).toBe(cm.getValue())
      // Every line's start and end, from the last line up, then from the top down.
      const positions = []
      for (let line = cm.lineCount() - 1; line >= 0; line--) positions.push({ line, ch: 0 }, { line, ch: cm.getLine(line).length })
      for (const position of [...positions, ...positions.reverse()]) expect(kept.indexOf(position)).toBe(cm.indexFromPos(position))
    }
  })

  it('joins lines with the editor’s own line separator', () => {
    const { cm, kept } = follow('a\r\nbé\r\nc', { lineSeparator: '\r\n' })
    cm.replaceRange('x\r\ny', { line: 1, ch: 1 })
    cm.replaceRange('', { line: 0, ch: 1 }, { line: 1, ch: 0 })
    cm.replaceRange('\r\n', { line: 0, ch: 0 })
    cm.replaceRange('z', { line: 0, ch: 0 })
    expect(kept.text()).toBe(cm.getValue())
    expect(kept.text()).toBe('z\r\nabx\r\nyé\r\nc')
    expect([0, 1, 2, 3].map((line) => kept.indexOf({ line, ch: 1 }))).toEqual([1, 4, 9, 13])
  })
})
