// Function lists as the bridge's listFunctions answers them, written by hand for test texts.

const utf8 = (text) => new TextEncoder().encode(text).length

// The entry of the function whose whole definition is `definition` (its `nth` occurrence in
// `text`, from 0), named `qualifiedName`; the signature is the text before its body.
export function listed(text, definition, qualifiedName, nth = 0) {
  let at = -1
  for (let i = 0; i <= nth; i++) at = text.indexOf(definition, at + 1)
  if (at < 0) throw new Error(`no ${JSON.stringify(definition)} in the text`)
  const open = definition.indexOf('{')
  const begin = utf8(text.slice(0, at))
  const bodyBegin = begin + utf8(definition.slice(0, open))
  const end = begin + utf8(definition)
  return {
    name: qualifiedName.split('::').pop(),
    qualifiedName,
    signature: definition.slice(0, open).trim(),
    line: text.slice(0, at).split('\n').length,
    column: at - text.lastIndexOf('\n', at - 1),
    definition: { begin, end },
    body: { begin: bodyBegin, end },
  }
}

// The index in `text` just inside the body of the `nth` occurrence of `definition`.
export function insideOf(text, definition, nth = 0) {
  let at = -1
  for (let i = 0; i <= nth; i++) at = text.indexOf(definition, at + 1)
  return at + definition.indexOf('{') + 1
}
