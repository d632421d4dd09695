// The editor's text as one string, kept up to date from each change CodeMirror reports rather
// than joined from all its lines (getValue), which in a file of many thousands of lines takes
// tens of milliseconds and so would delay every typed key.

// Follows `editor` (a CodeMirror instance, holding its text now): text() answers its text after
// the changes applied so far; indexOf({ line, ch }) the index in it of an editor position, as
// editor.indexFromPos gives it but without walking every line before; apply(changes) applies
// change objects as CodeMirror reports them (each { from, to, text, removed }, its positions
// those of the text before it), in order.
export function editorText(editor) {
  let text = editor.getValue()
  const separator = editor.lineSeparator?.() ?? '\n'
  // A line start known in `text`, from which the next change's line is found: edits come
  // close to each other, so few lines lie between.
  let anchor = { line: 0, index: 0 }

  function lineStart(line) {
    let { line: at, index } = anchor
    while (at < line) {
      index = text.indexOf(separator, index) + separator.length
      at++
    }
    while (at > line) {
      // The separator that ends the line before the one wanted, if any.
      const before = index - separator.length - 1
      const found = before < 0 ? -1 : text.lastIndexOf(separator, before)
      index = found < 0 ? 0 : found + separator.length
      at--
    }
    anchor = { line, index }
    return index
  }

  return {
    text: () => text,
    indexOf: ({ line, ch }) => lineStart(line) + ch,
    apply(changes) {
      for (const { from, text: inserted, removed } of changes) {
        const start = lineStart(from.line) + from.ch
        const end = start + removed.join(separator).length
        text = text.slice(0, start) + inserted.join(separator) + text.slice(end)
      }
    },
  }
}
