// A failing statement marked in the editor: its text underlined, a marker in the gutter beside
// its first line, and the error's explanation on hover over either.
import { spanPosition } from './source-position.js'

export const ERROR_GUTTER = 'chart-error-gutter'

// What hovering shows: the explanation's headline and note, else the message's first line.
export function errorTitle(error) {
  const explanation = error.explanation
  if (explanation?.headline) return explanation.note ? `${explanation.headline}\n${explanation.note}` : explanation.headline
  return error.message.split('\n', 1)[0]
}

// The mark of a syntax error in the charted function ({ error: { offset, length, ... } | null,
// code }), a warning rather than a failure, or null when there is none.
export function syntaxWarningMark({ error, code }) {
  if (!error) return null
  const span = { offset: error.offset, length: error.length }
  return { message: 'Syntax error: the chart shows how the code was read', span, explanation: null, code, warning: true }
}

// Marks `error` ({ message, span, explanation, code, warning }) in CodeMirror `editor`, which
// holds error.code, in the lighter style of a warning when error.warning is true; returns what
// clear() removes again.
export function markError(editor, error) {
  let { from, to } = spanPosition(error.code, error.span)
  // An empty span still marks a character, the next one or, at the end of a line, the one
  // before, so that there is something to see and hover.
  if (to.line === from.line && to.ch === from.ch) {
    if (from.ch < editor.getLine(from.line).length) to = { line: from.line, ch: from.ch + 1 }
    else if (from.ch > 0) from = { line: from.line, ch: from.ch - 1 }
  }
  const title = errorTitle(error)
  const kind = error.warning ? 'warning' : 'error'
  const mark = editor.markText(from, to, { className: `chart-${kind}-mark`, clearOnEnter: false, attributes: { title } })
  const marker = document.createElement('div')
  marker.className = `chart-${kind}-marker`
  marker.title = title
  marker.textContent = '●'
  const line = editor.setGutterMarker(from.line, ERROR_GUTTER, marker)
  return {
    clear() {
      mark.clear()
      editor.setGutterMarker(line, ERROR_GUTTER, null)
    },
  }
}
