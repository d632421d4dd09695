// Boxes wide enough for their texts as the web view draws them.
//
// Graphviz compiled to WebAssembly sizes a text with its built-in Times widths and counts each
// byte of a non-ASCII character as a blank, while the web view draws the text in the fonts it
// has: CJK, Hangul or emoji texts, and long lines, run out of their boxes. So before the layout
// Graphviz sizes the nodes alone, without placing them (engine nop2, every node pinned at the
// origin, no edges): that gives each node's shape and its text lines exactly as the layout will
// draw them. Each line is measured in the font its SVG element names, and a node whose text
// would keep less than half of Graphviz's margin gets a `width` (a minimum, since the nodes are
// not fixedsize) that holds the text with the full margin. Every other box stays exactly as
// Graphviz makes it. The library's DOT text sets no node defaults, so a node's box depends on
// its own attributes alone, and each node statement is sized once.
//
// The web view lays SVG text out at the size of the screen font, with advances rounded to whole
// pixels, so the same text is wider at small zoom than at large; with geometricPrecision it lays
// the text out once at its own font size and scales the result, so a text is as wide as the
// canvas measures it at every zoom.
import { xmlText } from './xml-text.js'

// Graphviz pads a label by 8 points on each side.
const MARGIN = 16
// A text closer than this to either side of its box makes its box wider.
const KEEP = 4
// Graphviz's least node height (0.5 inch), line spacing and vertical label padding, in points.
const MIN_HEIGHT = 36
const LINE_SPACING = 1.2
const VERTICAL_PAD = 8
const POINTS_PER_INCH = 72

// A node statement of the library's DOT text begins a line (the end node inside its rank
// subgraph) outside any quoted label, and ends with "];" on the line where its label closes.
const NODE_START = /^(?:\{rank = sink; )?(D\d+) (?=\[)/

// The node statements of the library's line-based DOT text: [{ id, attributes }], attributes
// the bracketed list as written (a statement of several lines has a label of several lines).
export function nodeStatements(dot) {
  const nodes = []
  let quoted = false
  let node = null
  for (let start = 0; start < dot.length; ) {
    const newline = dot.indexOf('\n', start)
    const end = newline < 0 ? dot.length : newline + 1
    const line = dot.slice(start, end)
    if (!quoted && !node) {
      const found = NODE_START.exec(line)
      if (found) node = { id: found[1], from: start + found[0].length }
    }
    quoted = quotedAfter(line, quoted)
    if (node && !quoted) {
      const close = dot.lastIndexOf('];', end - 1)
      nodes.push({ id: node.id, attributes: dot.slice(node.from, close + 1) })
      node = null
    }
    start = end
  }
  return nodes
}

// Whether a quoted string is still open after `line`, given whether one was open before it.
function quotedAfter(line, quoted) {
  for (let i = 0; i < line.length; i++) {
    const c = line[i]
    if (quoted && c === '\\') i++
    else if (c === '"') quoted = !quoted
  }
  return quoted
}

// A graph of the nodes `attributes` alone, named N0, N1, …, each pinned at the origin, for
// sizing with the nop2 engine.
export function sizingGraph(attributes) {
  return `digraph {\nnode [pos="0,0!"];\n${attributes.map((a, i) => `N${i} ${a};\n`).join('')}}\n`
}

// The text an SVG <text> element with content `xml` shows: XML references resolved; tabs and
// line breaks become blanks, runs of blanks one blank, and none at either end (the SVG's
// default white-space handling). Graphviz writes the second and later blanks of a run as
// no-break spaces, which stay.
export function drawnText(xml) {
  return xmlText(xml)
    .replace(/[\t\n\r]/g, ' ')
    .replace(/ {2,}/g, ' ')
    .replace(/^ | $/g, '')
}

function attribute(attributes, name) {
  return attributes.match(new RegExp(`\\b${name}="([^"]*)"`))?.[1] ?? null
}

function numbers(text) {
  return (text.match(/-?\d+(?:\.\d+)?(?:e[-+]?\d+)?/gi) ?? []).map(Number)
}

// CSS font shorthand for a text element's font attributes.
function cssFont(family, size) {
  const families = (family ?? 'serif')
    .split(',')
    .map((name) => name.trim())
    .filter(Boolean)
    .map((name) => (/^[\w-]+$/.test(name) ? name : JSON.stringify(name)))
  return `${size}px ${families.join(', ')}`
}

// The nodes of Graphviz's SVG: [{ id, shape: 'box' | 'diamond', width, height (points), fontSize,
// lines: [{ text, font }] }], the shape read from the node's outline (a rounded box's is a path).
export function svgNodes(svg) {
  const nodes = []
  for (const [, title, body] of svg.matchAll(/<g id="[^"]*" class="node">\s*<title>([^<]*)<\/title>([\s\S]*?)<\/g>/g)) {
    const outline = body.match(/<(polygon|path)\b([^>]*)>/)
    if (!outline) continue
    const coordinates = numbers(attribute(outline[2], outline[1] === 'polygon' ? 'points' : 'd') ?? '')
    const xs = coordinates.filter((_, i) => i % 2 === 0)
    const ys = coordinates.filter((_, i) => i % 2 === 1)
    const distinctXs = new Set(xs.map((x) => x.toFixed(1))).size
    const lines = []
    let fontSize = 14
    for (const [, attributes, content] of body.matchAll(/<text\b([^>]*)>([^<]*)<\/text>/g)) {
      fontSize = Number(attribute(attributes, 'font-size') ?? fontSize)
      lines.push({ text: drawnText(content), font: cssFont(attribute(attributes, 'font-family'), fontSize) })
    }
    nodes.push({
      id: xmlText(title),
      shape: outline[1] === 'polygon' && distinctXs === 3 ? 'diamond' : 'box',
      width: Math.max(...xs) - Math.min(...xs),
      height: Math.max(...ys) - Math.min(...ys),
      fontSize,
      lines,
    })
  }
  return nodes
}

// How much wider than its padded label Graphviz makes a diamond: √2 for the corners of the
// label's rectangle; for a single line, which leaves height to spare below the least height,
// the width grows by what that spare height does not take up.
export function diamondFactor(node) {
  if (node.height > MIN_HEIGHT + 0.5) return 2
  const padded = node.fontSize * LINE_SPACING + VERTICAL_PAD
  return Math.SQRT2 / Math.sqrt(1 - (padded / MIN_HEIGHT) ** 2)
}

// The nodes whose drawn text needs a wider box: [{ id, width (inches) }]. measure(text, font)
// gives a text's drawn width in points.
export function widenedNodes(nodes, measure) {
  const widened = []
  for (const node of nodes) {
    if (node.lines.length === 0) continue
    let text = 0
    for (const line of node.lines) text = Math.max(text, measure(line.text, line.font))
    const factor = node.shape === 'diamond' ? diamondFactor(node) : 1
    if ((text + 2 * KEEP) * factor <= node.width) continue
    // Rounded up, so the box is never narrower than the text needs.
    const inches = Math.ceil((factor * (text + MARGIN) * 10000) / POINTS_PER_INCH) / 10000
    widened.push({ id: node.id, width: inches })
  }
  return widened
}

// `dot` with the widths of `widened` stated before its closing brace.
export function withWidths(dot, widened) {
  if (widened.length === 0) return dot
  const brace = dot.lastIndexOf('}')
  const lines = widened.map(({ id, width }) => `${id} [width=${width}];\n`).join('')
  return `${dot.slice(0, brace)}${lines}${dot.slice(brace)}`
}

// A measure(text, font) that measures with an OffscreenCanvas (a worker has no document).
export function canvasMeasure() {
  const context = new OffscreenCanvas(1, 1).getContext('2d')
  return (text, font) => {
    if (context.font !== font) context.font = font
    return context.measureText(text).width
  }
}

// More sizings than this and the sizer forgets what it knew (a long session of edits).
const KNOWN_LIMIT = 100000

// A function of the library's DOT text giving the nodes that need wider boxes: a promise of
// [{ id, width (inches) }]. size(text) gives a promise of the SVG Graphviz draws for a graph of
// nodes alone (sizingGraph) with the nop2 engine; measure(text, font) a text's drawn width.
// What each node statement needs is kept, so after an edit only new statements are sized.
export function createBoxSizer({ size, measure }) {
  const known = new Map() // attributes -> width in inches, or 0 where the box is Graphviz's own
  return async function nodesToWiden(dot) {
    const nodes = nodeStatements(dot)
    const fresh = [...new Set(nodes.map((n) => n.attributes).filter((a) => !known.has(a)))]
    if (fresh.length > 0) {
      const widths = new Map(widenedNodes(svgNodes(await size(sizingGraph(fresh))), measure).map((w) => [w.id, w.width]))
      if (known.size + fresh.length > KNOWN_LIMIT) known.clear()
      fresh.forEach((attributes, i) => known.set(attributes, widths.get(`N${i}`) ?? 0))
    }
    return nodes.filter((n) => known.get(n.attributes) > 0).map((n) => ({ id: n.id, width: known.get(n.attributes) }))
  }
}

// `svg` drawn with its texts as wide as measured, at every zoom.
export function drawnAsMeasured(svg) {
  return svg.replace(/<svg\b/, '<svg text-rendering="geometricPrecision"')
}
