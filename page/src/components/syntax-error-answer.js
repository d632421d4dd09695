// The charted function's first syntax error, as the application gives it in generate_chart's
// answer.

const count = (n) => Number.isInteger(n) && n >= 0
const place = (n) => Number.isInteger(n) && n >= 1

// `value` as { offset, length, line, column } (UTF-8 bytes of the code; line and column from 1),
// or null when it is absent or damaged.
export function validSyntaxError(value) {
  if (!count(value?.offset) || !count(value.length) || !place(value.line) || !place(value.column)) return null
  return { offset: value.offset, length: value.length, line: value.line, column: value.column }
}
