// Graphviz's SVG text made into an element of the page. The text is read as XML, never as
// HTML, so the statements it quotes (escaped by Graphviz) stay text; and only the drawing
// elements Graphviz writes are kept, so that nothing in the picture can run or load anything
// even if some text reached the SVG unescaped.

const SVG_NS = 'http://www.w3.org/2000/svg'

// The event (bubbling) a chart view sends once the SVG element of a new picture is in the
// document.
export const PICTURE_SHOWN = 'chart-picture-shown'

// What Graphviz's SVG output is made of.
const DRAWING_ELEMENTS = new Set([
  'svg', 'g', 'title', 'text', 'tspan', 'path', 'polygon', 'polyline', 'ellipse', 'circle', 'rect', 'line',
  'a', 'defs', 'linearGradient', 'radialGradient', 'stop',
])

const PIXELS_PER_UNIT = { '': 1, px: 1, pt: 96 / 72, pc: 16, in: 96, cm: 96 / 2.54, mm: 96 / 25.4 }

export class PictureRefused extends Error {
  constructor(reason) {
    super(`the chart's SVG was refused: ${reason}`)
    this.name = 'PictureRefused'
  }
}

// Removes what is no drawing: other elements with all they hold, event handler attributes and
// links that lead anywhere but into the picture itself. One pass over a flat list of all the
// elements, from the last: what a removed element held comes after it and has been seen.
// Graphviz's <title> of a group (a node's DOT id, "D4") becomes the group's data-title: as an
// element it would show the id as a tooltip over every box and line.
function makeInert(root) {
  const elements = root.getElementsByTagName('*')
  for (let i = elements.length - 1; i >= -1; i--) {
    const element = i < 0 ? root : elements[i]
    if (i >= 0 && (element.namespaceURI !== SVG_NS || !DRAWING_ELEMENTS.has(element.localName))) {
      element.remove()
      continue
    }
    if (element.localName === 'title') {
      element.parentNode.setAttribute('data-title', element.textContent)
      element.remove()
      continue
    }
    for (const name of element.getAttributeNames()) {
      const lower = name.toLowerCase()
      const link = lower === 'href' || lower.endsWith(':href')
      if (lower.startsWith('on') || (link && !element.getAttribute(name).startsWith('#'))) element.removeAttribute(name)
    }
  }
}

// The root <svg> element of `text`, adopted into `document`, inert as described above. Throws
// PictureRefused when the text is not well-formed XML or its root is no SVG element.
export function parsePicture(text, document = globalThis.document) {
  const parsed = new DOMParser().parseFromString(text, 'image/svg+xml')
  const root = parsed.documentElement
  if (parsed.getElementsByTagNameNS('*', 'parsererror').length > 0) throw new PictureRefused('it is not well-formed XML')
  if (root.namespaceURI !== SVG_NS || root.localName !== 'svg') throw new PictureRefused('its root is no SVG element')
  makeInert(root)
  return document.adoptNode(root)
}

function pixels(length) {
  const match = /^\s*([0-9.]+(?:e[+-]?\d+)?)\s*([a-z]*)\s*$/i.exec(length ?? '')
  const unit = match && PIXELS_PER_UNIT[match[2].toLowerCase()]
  return unit ? Number(match[1]) * unit : NaN
}

function sizeFrom(attribute) {
  let width = pixels(attribute('width'))
  let height = pixels(attribute('height'))
  if (!(width >= 0 && height >= 0)) {
    const box = (attribute('viewBox') ?? '').trim().split(/[\s,]+/).map(Number)
    ;[width, height] = box.length === 4 && box.every(Number.isFinite) ? [box[2], box[3]] : [0, 0]
  }
  return { width, height }
}

// The picture's own size in CSS pixels ({ width, height }): its width and height attributes
// (Graphviz gives points), else its viewBox; zero when it gives neither.
export const naturalSize = (svg) => sizeFrom((name) => svg.getAttribute(name))

// The same, read from the start tag of the root <svg> element of SVG text, without parsing it
// all (for an image of the text, shown before the text is parsed).
export function declaredSize(text) {
  const tag = /<svg\b[^>]*>/.exec(text)?.[0] ?? ''
  return sizeFrom((name) => new RegExp(`\\s${name}\\s*=\\s*("([^"]*)"|'([^']*)')`).exec(tag)?.slice(2).find((value) => value !== undefined) ?? null)
}
