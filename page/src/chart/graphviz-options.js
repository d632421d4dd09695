// What the page adds to the DOT text it hands to Graphviz. The text itself stays the library's.
//
// Graphviz places the branch labels (xlabel=Y/N) with an R-tree over the whole drawing, and
// the WebAssembly build computes a rectangle's area in 32-bit unsigned points²: once the
// drawing's bounding box exceeds 2³² points² (about 1,600 statements of a typical function,
// whose layout drifts sideways as it grows taller, so its area grows with the square of its
// length) the layout fails with "label: area too large for rtree". Big graphs are therefore
// laid out with ratio=compress and a narrow size, which pulls the drawing's width down to about
// 30 inches whatever its height, so the area grows only linearly.

// From this many boxes on, a graph is laid out compressed from the start.
export const BIG_GRAPH_BOXES = 1000
const COMPRESSED = 'graph [ratio=compress, size="30,100000"];'
const AREA_FAILURE = 'area too large for rtree'

// The number of boxes (nodes) in the library's DOT text.
export function boxCount(dot) {
  return dot.match(/^(?:\{rank = sink; )?D\d+ \[/gm)?.length ?? 0
}

// The text to lay out: `dot` with the compressing attributes after its opening brace.
export function compressed(dot) {
  const brace = dot.indexOf('{')
  return brace < 0 ? dot : `${dot.slice(0, brace + 1)}\n${COMPRESSED}${dot.slice(brace + 1)}`
}

// Graphviz reads HTML entities in every label (`&lt;` becomes "<", `&nbsp;` a no-break space,
// and an unknown one such as `&foo;` passes into the SVG, which is then no XML); `&amp;` gives
// back a plain "&", so each statement shows as written. A "&" stands only in quoted strings.
export function literalAmpersands(dot) {
  return dot.replaceAll('&', '&amp;')
}

// The texts to try in order for `dot`: compressed at once for a big graph, otherwise as it is
// and compressed only if Graphviz runs out of area; ampersands literal in both.
export function layoutAttempts(dot) {
  const text = literalAmpersands(dot)
  return boxCount(dot) >= BIG_GRAPH_BOXES ? [compressed(text)] : [text, compressed(text)]
}

export function isAreaFailure(message) {
  return String(message).includes(AREA_FAILURE)
}
