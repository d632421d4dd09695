// Converts the library's UTF-8 byte ranges into editor positions.

// The number of UTF-8 bytes of `text`.
export function byteLength(text) {
  return new TextEncoder().encode(text).length
}

// The index in `text` (UTF-16 code units) of the character at UTF-8 byte `offset`; an offset
// inside a character's bytes gives that character, one past the end gives text.length.
export function indexOfByte(text, offset) {
  return indicesOfBytes(text, [offset])[0]
}

// The indices in `text` of the characters at the UTF-8 byte offsets `offsets` (in any order),
// each as indexOfByte gives it, in one pass over the text up to the largest offset.
export function indicesOfBytes(text, offsets) {
  const order = offsets.map((_, i) => i).sort((a, b) => offsets[a] - offsets[b])
  const indices = new Array(offsets.length)
  let bytes = 0
  let index = 0
  for (const i of order) {
    while (index < text.length && bytes < offsets[i]) {
      const point = text.codePointAt(index)
      const width = point < 0x80 ? 1 : point < 0x800 ? 2 : point < 0x10000 ? 3 : 4
      if (bytes + width > offsets[i]) break
      bytes += width
      index += point > 0xffff ? 2 : 1
    }
    indices[i] = index
  }
  return indices
}

// Where `span` ({ offset, length } in UTF-8 bytes) lies in `text`: from and to as editor
// positions ({ line, ch }, zero-based, ch in UTF-16 code units) and the line and column a
// person reads (one-based, the column counted in characters).
export function spanPosition(text, span) {
  const start = indexOfByte(text, span.offset)
  const end = Math.max(start, indexOfByte(text, span.offset + span.length))
  const position = (index) => {
    const lineStart = text.lastIndexOf('\n', index - 1) + 1
    return { line: countNewlines(text, index), ch: index - lineStart }
  }
  const from = position(start)
  const lineStart = start - from.ch
  return { from, to: position(end), line: from.line + 1, column: [...text.slice(lineStart, start)].length + 1 }
}

function countNewlines(text, end) {
  let lines = 0
  for (let i = text.indexOf('\n'); i >= 0 && i < end; i = text.indexOf('\n', i + 1)) lines++
  return lines
}
