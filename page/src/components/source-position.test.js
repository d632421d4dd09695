import { describe, expect, it } from 'vitest'
import { indexOfByte, indicesOfBytes, spanPosition } from './source-position.js'

const utf8 = (text) => new TextEncoder().encode(text).length
// The span of `statement` (its first occurrence) in `text`, in UTF-8 bytes.
const spanOf = (text, statement) => ({ offset: utf8(text.slice(0, text.indexOf(statement))), length: utf8(statement) })

describe('spanPosition', () => {
  it.each([
    ['ASCII only', 'int main() {\n  goto nowhere;\n}\n', 2, 3],
    ['accents before it on its line', 'int main() {\n  /* é à ü */ goto nowhere;\n}\n', 2, 15],
    ['CJK on an earlier line', '// 流程图\nint main() {\n  goto nowhere;\n}\n', 3, 3],
    ['CJK before it on its line', 'int main() {\n  /* 流程图 */ goto nowhere;\n}\n', 2, 13],
    ['emoji (surrogate pairs) before it', 'int main() {\n  /* 🙂🙂 */ goto nowhere;\n}\n', 2, 12],
    ['on the first line', 'goto nowhere; int main() {}', 1, 1],
  ])('finds the statement after %s', (_, text, line, column) => {
    const span = spanOf(text, 'goto nowhere;')
    const position = spanPosition(text, span)
    expect({ line: position.line, column: position.column }).toEqual({ line, column })
    const lines = text.split('\n')
    expect(lines[position.from.line].slice(position.from.ch, position.to.ch)).toBe('goto nowhere;')
  })

  it('marks a statement that spans lines up to its end', () => {
    const text = 'int main() {\n  if (流) {\n    x++;\n  }\n}\n'
    const position = spanPosition(text, spanOf(text, 'if (流) {\n    x++;\n  }'))
    expect(position.from).toEqual({ line: 1, ch: 2 })
    expect(position.to).toEqual({ line: 3, ch: 3 })
  })
})

describe('indexOfByte', () => {
  it.each([
    ['é', 0, 0],
    ['é', 2, 1],
    ['aé', 2, 1], // inside the two bytes of é: the character itself
    ['🙂x', 4, 2],
    ['🙂x', 5, 3],
    ['abc', 99, 3],
  ])('in %j byte %i is index %i', (text, offset, index) => {
    expect(indexOfByte(text, offset)).toBe(index)
  })
})

describe('indicesOfBytes', () => {
  const definitions = ['int f() { return 1; }', 'void g(const char* s) { puts("流"); }']
  it.each([
    ['ASCII', '// plain\n'],
    ['accented letters', '// größer, café, naïve\n'],
    ['CJK', '/* 流程图 */\n'],
    ['emoji (surrogate pairs)', '// 🙂🚀 done\n'],
    ['all of them on the line of the first', '/* é 流 🙂 */ '],
  ])('finds where functions begin and end after %s', (_, prefix) => {
    const text = `${prefix}${definitions[0]}\n// 🙂 é\n${definitions[1]}\n`
    const starts = definitions.map((d) => text.indexOf(d))
    const ranges = definitions.flatMap((d, i) => [utf8(text.slice(0, starts[i])), utf8(text.slice(0, starts[i] + d.length))])
    // In any order, repeats included: each as indexOfByte finds it.
    const offsets = [ranges[3], ranges[0], ranges[2], ranges[1], ranges[0]]
    const indices = indicesOfBytes(text, offsets)
    expect(indices).toEqual(offsets.map((offset) => indexOfByte(text, offset)))
    expect([indices[1], indices[3]]).toEqual([starts[0], starts[0] + definitions[0].length])
    expect(text.slice(indices[2], indices[0])).toBe(definitions[1])
  })

  it('gives the end of the text for offsets past it, and nothing for no offsets', () => {
    expect(indicesOfBytes('流x', [99, 3, 4])).toEqual([2, 1, 2])
    expect(indicesOfBytes('abc', [])).toEqual([])
  })

  // Each character's UTF-8 offset must come back as its UTF-16 index, counted here character by
  // character, whatever stands before it.
  it.each([
    ['ASCII', 'int main() { return 0; }'],
    ['accents', 'é à ü ß ç\nx = "café";'],
    ['CJK', '// 流程图 你好世界\nint x; /* 한국어 */ y();'],
    ['emoji, surrogate pairs', '🙂🙂 x 👩‍💻\n🚀y;'],
    ['all mixed, line breaks of both kinds', 'a\r\né流\n🙂\r\nz'],
  ])('gives every character its index after %s', (_, text) => {
    const offsets = []
    const expected = []
    let bytes = 0
    let index = 0
    for (const c of text) {
      offsets.push(bytes)
      expected.push(index)
      bytes += utf8(c)
      index += c.length
    }
    offsets.push(bytes)
    expected.push(text.length)
    expect(indicesOfBytes(text, [...offsets].reverse())).toEqual([...expected].reverse())
  })

  it('gives an offset inside a character that character', () => {
    expect(indicesOfBytes('a🙂b', [5, 2, 3, 1])).toEqual([3, 1, 1, 1])
  })
})
