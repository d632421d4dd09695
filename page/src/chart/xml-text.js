// Text of an XML document as its reader sees it, for the SVG texts Graphviz writes.

const NAMED = { lt: '<', gt: '>', amp: '&', quot: '"', apos: "'" }

// `text` with its character references (&#x41; &#65;) and XML's five named entities resolved;
// any other entity is left as written.
export function xmlText(text) {
  return text.replace(/&(?:#x([0-9a-fA-F]+)|#(\d+)|(\w+));/g, (entity, hex, decimal, name) => {
    if (hex) return String.fromCodePoint(parseInt(hex, 16))
    if (decimal) return String.fromCodePoint(parseInt(decimal, 10))
    return NAMED[name] ?? entity
  })
}
