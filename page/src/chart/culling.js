// A big picture seen close up shows only a little of itself, yet the engine would style, hit-test
// and paint all of its thousands of elements on every frame of a pan. So the parts of the chart
// (Graphviz's node and edge groups) far from the view are taken out of the rendering
// (display: none) and put back as the view comes near. The parts rendered are those within one
// view's width and height around the view; they are chosen again only when the view leaves
// that area, so a pan mostly just moves the picture.

// Pictures with fewer parts are always rendered whole.
export const CULL_FROM_PARTS = 500

// Whether rectangle `inner` lies wholly inside `outer` (both { x, y, width, height }).
export function contains(outer, inner) {
  return (
    inner.x >= outer.x &&
    inner.y >= outer.y &&
    inner.x + inner.width <= outer.x + outer.width &&
    inner.y + inner.height <= outer.y + outer.height
  )
}

function intersects(a, b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height
}

// The area rendered for the view `visible`: it, and as much again on every side.
export function renderedArea(visible) {
  return { x: visible.x - visible.width, y: visible.y - visible.height, width: 3 * visible.width, height: 3 * visible.height }
}

// The parts of `svg` that are culled: the groups right under its graph group.
export function partsOf(svg) {
  return [...svg.querySelectorAll(':scope > g > g')]
}

// parts: the elements to cull; measure(part): its rectangle, in the same units as the views
// given to show() (measured once, on the first view that shows less than the whole picture,
// while every part is still rendered); picture: the whole picture's rectangle.
export function createCulling(parts, measure, picture) {
  let rects = null
  // The area whose parts are rendered; null while all are.
  let rendered = null
  const hidden = new Set()

  // Renders the parts near `visible`, the rectangle of the picture in view.
  function show(visible) {
    const whole = contains(visible, picture)
    if (whole ? rendered === null : rendered !== null && contains(rendered, visible)) return
    rendered = whole ? null : renderedArea(visible)
    if (rendered) rects ??= new Map(parts.map((part) => [part, measure(part)]))
    for (const part of parts) {
      const wanted = rendered === null || intersects(rects.get(part), rendered)
      if (wanted !== hidden.has(part)) continue
      part.style.display = wanted ? '' : 'none'
      if (wanted) hidden.delete(part)
      else hidden.add(part)
    }
  }

  // The rectangle of `element`'s part, also when that part is not rendered; null when it was
  // not measured (every part has been rendered all along) or `element` is in no part.
  function rectOf(element) {
    for (let e = element; e && rects; e = e.parentNode) if (rects.has(e)) return rects.get(e)
    return null
  }

  return { show, rectOf }
}
