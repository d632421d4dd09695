// Where the chart's picture sits in its viewport: drawn at `scale` (1 is the picture's own size,
// Graphviz's points at 96 pixels per inch), its top left corner at (x, y) pixels from the
// viewport's. `picture` and `viewport` are { width, height } in CSS pixels; every function
// returns a new view and leaves its arguments alone. A viewport may keep a band of `top` pixels
// along its top edge for the controls laid over it: the picture is fitted, centred and brought
// into view below that band, and panned no lower than its edge, so no control covers a box
// unless the user pans one under it.

// The closest one may zoom in: a box's text then stands about 100 pixels tall.
export const MAX_SCALE = 8

const clamp = (value, low, high) => Math.min(high, Math.max(low, value))

// The scale that shows the whole picture, never above its own size (the view a new chart gets).
// An empty picture or a viewport of no size (a hidden pane) gives 1.
export function fitScale(picture, viewport) {
  const height = viewport.height - bandOf(viewport)
  if (!(picture.width > 0 && picture.height > 0 && viewport.width > 0 && height > 0)) return 1
  return Math.min(1, viewport.width / picture.width, height / picture.height)
}

const bandOf = (viewport) => viewport.top ?? 0

// Along one axis: a picture that fits in the room below the band is centred there; a bigger one
// always reaches the room's far edge and the band's, so one never pans off into the void.
function placed(offset, size, room, band = 0) {
  const free = room - band - size
  return free >= 0 ? band + free / 2 : clamp(offset, room - size, band)
}

// `view` with its scale between the fitting one and MAX_SCALE and its picture placed as above.
export function clamped(view, picture, viewport) {
  const scale = clamp(view.scale, fitScale(picture, viewport), MAX_SCALE)
  return {
    scale,
    x: placed(view.x, picture.width * scale, viewport.width),
    y: placed(view.y, picture.height * scale, viewport.height, bandOf(viewport)),
  }
}

// The whole picture, centred.
export function fitted(picture, viewport) {
  return clamped({ scale: fitScale(picture, viewport), x: 0, y: 0 }, picture, viewport)
}

// The smallest scale at which a chart shown whole still shows its shape: a box (36 points, 48
// pixels at scale 1) and the gap to the next are then 2.4 pixels each, so runs of boxes,
// branches and loops stand apart. Below it they merge into a bar (a 3,000-statement chart
// fitted to a pane is 6 pixels wide).
export const MIN_WHOLE_SCALE = 1 / 20

// The view a new chart gets, and Fit: the whole picture, centred, where that is at least
// MIN_WHOLE_SCALE. A picture too big for that is shown from its top, as wide as the pane (never
// above its own size, nor below MIN_WHOLE_SCALE), with its first box, `start` of its width
// from its left edge, in the middle across as far as the picture reaches.
export function defaultView(picture, viewport, start = 0.5) {
  const whole = fitScale(picture, viewport)
  if (whole >= MIN_WHOLE_SCALE) return fitted(picture, viewport)
  const scale = clamp(viewport.width / picture.width, MIN_WHOLE_SCALE, 1)
  return clamped({ scale, x: viewport.width / 2 - start * picture.width * scale, y: bandOf(viewport) }, picture, viewport)
}

// Whether `view` is the default view (to the half pixel): until the user leaves it, new
// charts and new pane sizes get theirs.
export function isDefaultView(view, picture, viewport, start = 0.5) {
  const wanted = defaultView(picture, viewport, start)
  const near = (a, b) => Math.abs(a - b) < 0.5
  return Math.abs(view.scale - wanted.scale) < 1e-9 && near(view.x, wanted.x) && near(view.y, wanted.y)
}

// Zoomed by `factor` (above 1 closer) with the picture's point under `at` (viewport pixels)
// staying there, as far as the limits allow.
export function zoomedAt(view, factor, at, picture, viewport) {
  const scale = clamp(view.scale * factor, fitScale(picture, viewport), MAX_SCALE)
  const ratio = scale / view.scale
  return clamped({ scale, x: at.x - (at.x - view.x) * ratio, y: at.y - (at.y - view.y) * ratio }, picture, viewport)
}

// At `scale`, keeping the picture's point at the viewport's centre where it is.
export function scaledAboutCentre(view, scale, picture, viewport) {
  return zoomedAt(view, scale / view.scale, { x: viewport.width / 2, y: viewport.height / 2 }, picture, viewport)
}

// The picture moved by (dx, dy) viewport pixels.
export function panned(view, dx, dy, picture, viewport) {
  return clamped({ ...view, x: view.x + dx, y: view.y + dy }, picture, viewport)
}

// Along one axis: the offset that brings [start, end) (viewport pixels) inside the room below
// the band less `margin` on both sides with the least movement; centred there when it is too
// big for that.
function revealedOffset(offset, start, end, room, margin, band = 0) {
  if (end - start > room - band - 2 * margin) return offset + (band + room - start - end) / 2
  if (start < band + margin) return offset + band + margin - start
  if (end > room - margin) return offset - (end - (room - margin))
  return offset
}

// The view moved as little as it takes to show `rect` ({ x, y, width, height } in picture
// pixels at scale 1, from the picture's top left corner) with `margin` pixels around it; the
// scale stays.
export function revealed(view, rect, picture, viewport, margin = 16) {
  const { scale } = view
  return clamped(
    {
      scale,
      x: revealedOffset(view.x, view.x + rect.x * scale, view.x + (rect.x + rect.width) * scale, viewport.width, margin),
      y: revealedOffset(view.y, view.y + rect.y * scale, view.y + (rect.y + rect.height) * scale, viewport.height, margin, bandOf(viewport)),
    },
    picture,
    viewport,
  )
}

// The zoom factor of a Ctrl+wheel or pinch event's vertical delta in pixels: about 1.2 for one
// notch (100 pixels) of a mouse wheel, proportionally less for a touchpad's small steps.
export function wheelZoomFactor(deltaY) {
  return Math.exp(-deltaY * 0.0018)
}

// A wheel event's deltas in pixels (lines count 16 pixels, pages the viewport's size).
export function wheelPixels(event, viewport) {
  const unit = event.deltaMode === 1 ? 16 : event.deltaMode === 2 ? null : 1
  const dx = unit ? event.deltaX * unit : event.deltaX * viewport.width
  const dy = unit ? event.deltaY * unit : event.deltaY * viewport.height
  // A vertical wheel with Shift held scrolls sideways where the engine left that to the page.
  return event.shiftKey && dx === 0 ? { dx: dy, dy: 0 } : { dx, dy }
}
