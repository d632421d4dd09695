// A box of the chart as it is painted. getBoundingClientRect() and getBBox() give the geometry of
// its shape, but half of the shape's stroke lies outside that, and antialiasing smears a pixel
// further: the highlighted box's 3-point stroke is 4 pixels wide at 1:1, so a box measured as
// just inside the pane had about 2.5 pixels of its outline cut off.

// Pixels that antialiasing paints beyond an edge.
export const ANTIALIAS_PIXELS = 1

// Half the stroke of the shape of the node group `group`, in the picture's units (Graphviz's
// points); 0 when it has no shape.
export function strokeReach(group) {
  const shape = group.querySelector?.(':scope > :is(polygon, path, ellipse)')
  const width = shape ? parseFloat(getComputedStyle(shape).strokeWidth) : 0
  return Number.isFinite(width) ? width / 2 : 0
}

// The rectangle { x, y, width, height } (a DOMRect too) grown by `by` on every side.
export const grown = (rect, by) => ({ x: rect.x - by, y: rect.y - by, width: rect.width + 2 * by, height: rect.height + 2 * by })
