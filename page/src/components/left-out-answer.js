// The statements a chart leaves out, as the application lists them in generate_chart's answer.

// The entries of `list` that carry everything the page uses, as
// { kind, description, offset, length, line, column, chartedOnRequest }; [] for anything else.
export function validLeftOut(list) {
  if (!Array.isArray(list)) return []
  return list.filter(isEntry).map((entry) => ({
    kind: entry.kind,
    description: entry.description,
    offset: entry.offset,
    length: entry.length,
    line: entry.line,
    column: entry.column,
    chartedOnRequest: entry.charted_on_request === true,
  }))
}

const count = (n) => Number.isInteger(n) && n >= 0
const place = (n) => Number.isInteger(n) && n >= 1

function isEntry(entry) {
  return (
    typeof entry?.kind === 'string' &&
    typeof entry.description === 'string' &&
    count(entry.offset) &&
    count(entry.length) &&
    place(entry.line) &&
    place(entry.column)
  )
}
