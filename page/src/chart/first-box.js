// Where a chart starts: the first box Graphviz draws (the library declares `begin` first), read
// from the SVG text without parsing it all, for a view that shows the top of a big chart.

const number = '(-?[0-9.]+(?:e[+-]?\\d+)?)'

// The middle of the first node's text across the picture, as a fraction of the picture's width
// (0 its left edge, 1 its right), or null when the text has no node or no geometry to tell.
export function firstBoxAcross(text) {
  const viewBox = /<svg\b[^>]*\sviewBox\s*=\s*["']([^"']*)["']/.exec(text)?.[1].trim().split(/[\s,]+/).map(Number)
  const width = viewBox?.length === 4 ? viewBox[2] : NaN
  // Graphviz's graph group: scale(sx sy) rotate(0) translate(tx ty), applied from the right.
  const graph = new RegExp(`<g\\b[^>]*class="graph"[^>]*transform="scale\\(${number}(?: ${number})?\\)[^"]*translate\\(${number} ${number}\\)"`).exec(text)
  const node = text.indexOf('class="node"')
  const x = node < 0 ? null : new RegExp(`<text\\b[^>]*\\sx="${number}"`).exec(text.slice(node, node + 20000))?.[1]
  if (!(width > 0) || !graph || x == null) return null
  const across = (Number(graph[1]) * (Number(x) + Number(graph[3]))) / width
  return Number.isFinite(across) ? Math.min(1, Math.max(0, across)) : null
}
