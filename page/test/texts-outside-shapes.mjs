// A check run inside a browser (Playwright's page.evaluate, or WebDriver's execute through
// textsOutsideShapesScript): it draws an SVG text in the document at several zooms, or takes
// the SVG element the page shows (`selector`) as it is drawn, and lists every text element of
// a node that does not lie inside the node's shape.
// A box's text must lie inside the box; a diamond's text inside the diamond's bounding box, with
// the line through the middle of the text inside the diamond itself.

export function textsOutsideShapes({ svg = null, selector = null, zooms = [0.25, 0.5, 1, 4 / 3, 2] }) {
  const host = document.createElement('div')
  host.style.cssText = 'position: absolute; left: 0; top: 0; visibility: hidden'
  document.body.append(host)
  const outside = []
  let texts = 0
  try {
    for (const zoom of selector ? ['as shown'] : zooms) {
      let root = selector ? document.querySelector(selector) : null
      if (!selector) {
        const parsed = new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement
        host.replaceChildren(document.importNode(parsed, true))
        root = host.querySelector('svg')
        root.removeAttribute('style')
        const [, , width, height] = root.getAttribute('viewBox').split(/[\s,]+/).map(Number)
        root.setAttribute('width', String(width * zoom))
        root.setAttribute('height', String(height * zoom))
      }
      for (const node of root.querySelectorAll('g.node')) {
        const shape = node.querySelector('polygon, path, ellipse')
        const s = shape.getBBox()
        const diamond = shape.tagName === 'polygon' && new Set(shape.getAttribute('points').trim().split(/\s+/).map((p) => Number(p.split(',')[0]).toFixed(1))).size === 3
        for (const text of node.querySelectorAll('text')) {
          texts += 1
          const t = text.getBBox()
          const inBox = t.x >= s.x - 0.01 && t.x + t.width <= s.x + s.width + 0.01 && t.y >= s.y - 0.01 && t.y + t.height <= s.y + s.height + 0.01
          let inside = inBox
          if (diamond && inBox) {
            const cx = s.x + s.width / 2
            const cy = s.y + s.height / 2
            const middle = t.y + t.height / 2
            const half = (s.width / 2) * (1 - Math.abs(middle - cy) / (s.height / 2))
            inside = cx - t.x <= half + 0.01 && t.x + t.width - cx <= half + 0.01
          }
          if (!inside) {
            const box = (b) => [b.x, b.y, b.width, b.height].map((v) => Math.round(v * 100) / 100)
            outside.push({ zoom, node: node.getAttribute('data-title') ?? node.querySelector('title').textContent, text: text.textContent, textBox: box(t), shapeBox: box(s), diamond })
          }
        }
      }
    }
  } finally {
    host.remove()
  }
  return { texts, outside }
}

// The same check as a WebDriver script body: returns textsOutsideShapes(arguments[0]).
export const textsOutsideShapesScript = `return (${textsOutsideShapes.toString()})(arguments[0])`
