import { describe, expect, it } from 'vitest'
import { indexOfByte, spanPosition } from './source-position.js'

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
