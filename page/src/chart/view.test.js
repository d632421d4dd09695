import { describe, expect, it } from 'vitest'
import { MAX_SCALE, MIN_WHOLE_SCALE, clamped, defaultView, fitScale, fitted, isDefaultView, panned, revealed, scaledAboutCentre, wheelPixels, wheelZoomFactor, zoomedAt } from './view.js'

const viewport = { width: 400, height: 300 }
const small = { width: 100, height: 50 }
// Like the 1,500-statement chart that was shrunk to about 1 % before.
const tall = { width: 4000, height: 12000 }

// Where the picture's point p (picture pixels at scale 1) is drawn in the viewport.
const drawnAt = (view, p) => ({ x: view.x + p.x * view.scale, y: view.y + p.y * view.scale })

describe('the fitted view', () => {
  it.each([
    ['a small picture at its own size', small, { scale: 1, x: 150, y: 125 }],
    ['a tall picture shrunk to the height', tall, { scale: 0.025, x: 150, y: 0 }],
    ['a wide picture shrunk to the width', { width: 800, height: 100 }, { scale: 0.5, x: 0, y: 125 }],
  ])('shows %s, centred', (_, picture, view) => {
    expect(fitted(picture, viewport)).toEqual(view)
  })

  it('takes scale 1 for an empty picture or a pane of no size', () => {
    expect(fitScale({ width: 0, height: 0 }, viewport)).toBe(1)
    expect(fitScale(tall, { width: 0, height: 0 })).toBe(1)
  })
})

describe('the default view', () => {
  // [what, picture, where its first box stands across it, the view]
  it.each([
    ['a small picture: whole, at its own size', small, 0.5, { scale: 1, x: 150, y: 125 }],
    ['a tall picture that shows its shape whole: fitted', { width: 500, height: 5000 }, 0.5, { scale: 0.06, x: 185, y: 0 }],
    ['a wide one: fitted to the width', { width: 800, height: 100 }, 0.5, { scale: 0.5, x: 0, y: 125 }],
    ['a chart too tall to show whole: its top, as wide as the pane', tall, 0.5, { scale: 0.1, x: 0, y: 0 }],
    ['a narrow chain of 3,000 boxes: its top at its own size, centred', { width: 300, height: 288000 }, 0.5, { scale: 1, x: 50, y: 0 }],
    // A main of 200 statements, whose layout drifts right as it goes down.
    ['a chart wider than the pane at the least scale, begin at its left', { width: 8400, height: 15130 }, 0.011, { scale: MIN_WHOLE_SCALE, x: 0, y: 0 }],
    ['the same with begin in its middle', { width: 20000, height: 40000 }, 0.5, { scale: MIN_WHOLE_SCALE, x: -300, y: 0 }],
    ['the same with begin near its right edge', { width: 20000, height: 40000 }, 0.9, { scale: MIN_WHOLE_SCALE, x: -600, y: 0 }],
  ])('shows %s', (_, picture, start, view) => {
    const shown = defaultView(picture, viewport, start)
    expect(shown.scale).toBeCloseTo(view.scale, 12)
    expect([shown.x, shown.y]).toEqual([expect.closeTo(view.x, 9), expect.closeTo(view.y, 9)])
    expect(isDefaultView(shown, picture, viewport, start)).toBe(true)
  })

  it('is left by a zoom or a pan of a pixel, also out to the whole of a chart too big for it', () => {
    const start = defaultView(tall, viewport)
    expect(isDefaultView(panned(start, 0, -1, tall, viewport), tall, viewport)).toBe(false)
    expect(isDefaultView(zoomedAt(start, 1.25, { x: 0, y: 0 }, tall, viewport), tall, viewport)).toBe(false)
    expect(isDefaultView(fitted(tall, viewport), tall, viewport)).toBe(false)
    // A picture that fits the pane cannot be moved off its default view.
    expect(isDefaultView(panned(defaultView(small, viewport), 0, -1, small, viewport), small, viewport)).toBe(true)
  })
})

// A pane whose top 40 pixels are the zoom buttons' band.
const banded = { ...viewport, top: 40 }

describe('a viewport with a band for its controls', () => {
  // [what, picture, where its first box stands across it, the view]
  it.each([
    ['a small picture: at its own size, centred below the band', small, 0.5, { scale: 1, x: 150, y: 145 }],
    ['a tall picture: fitted to the height below the band', { width: 500, height: 5000 }, 0.5, { scale: 0.052, x: 187, y: 40 }],
    ['a wide one: fitted to the width, centred below the band', { width: 800, height: 100 }, 0.5, { scale: 0.5, x: 0, y: 145 }],
    ['a chart too tall to show whole: its top just below the band', { width: 300, height: 288000 }, 0.5, { scale: 1, x: 50, y: 40 }],
  ])('shows %s', (_, picture, start, view) => {
    const shown = defaultView(picture, banded, start)
    expect(shown.scale).toBeCloseTo(view.scale, 12)
    expect([shown.x, shown.y]).toEqual([expect.closeTo(view.x, 9), expect.closeTo(view.y, 9)])
    expect(isDefaultView(shown, picture, banded, start)).toBe(true)
  })

  it('pans a big picture no lower than the band, and as far up as its bottom edge', () => {
    const top = defaultView({ width: 300, height: 288000 }, banded)
    expect(panned(top, 0, 500, { width: 300, height: 288000 }, banded).y).toBe(40)
    expect(panned(top, 0, -1e9, { width: 300, height: 288000 }, banded).y).toBe(300 - 288000)
  })

  it('brings a rectangle near the top into view below the band', () => {
    const view = { scale: 1, x: -1000, y: -1000 }
    const moved = revealed(view, { x: 1100, y: 1010, width: 50, height: 20 }, tall, banded, 16)
    expect(drawnAt(moved, { x: 1100, y: 1010 }).y).toBe(56)
    // One too tall for the room below the band is centred there.
    const centred = revealed(view, { x: 1100, y: 1010, width: 50, height: 400 }, tall, banded, 16)
    expect(drawnAt(centred, { x: 1100, y: 1010 }).y + 200).toBe((40 + 300) / 2)
  })
})

describe('zooming', () => {
  it('keeps the point under the pointer where it is', () => {
    const start = { scale: 0.5, x: -500, y: -1000 }
    const at = { x: 123, y: 77 }
    const point = { x: (at.x - start.x) / start.scale, y: (at.y - start.y) / start.scale }
    const closer = zoomedAt(start, 2, at, tall, viewport)
    expect(closer.scale).toBe(1)
    expect(drawnAt(closer, point).x).toBeCloseTo(at.x, 9)
    expect(drawnAt(closer, point).y).toBeCloseTo(at.y, 9)
  })

  it('stops at the whole picture and at the closest scale', () => {
    const view = fitted(tall, viewport)
    expect(zoomedAt(view, 0.5, { x: 10, y: 10 }, tall, viewport)).toEqual(view)
    const close = zoomedAt(view, 1e6, { x: 10, y: 10 }, tall, viewport)
    expect(close.scale).toBe(MAX_SCALE)
    expect(isDefaultView(close, tall, viewport)).toBe(false)
  })

  it('lets a small picture grow but not shrink below its own size', () => {
    expect(zoomedAt(fitted(small, viewport), 0.5, { x: 0, y: 0 }, small, viewport).scale).toBe(1)
    expect(zoomedAt(fitted(small, viewport), 2, { x: 0, y: 0 }, small, viewport).scale).toBe(2)
  })

  it('goes to a scale about the centre of the viewport', () => {
    const start = { scale: 0.1, x: -100, y: -200 }
    const centre = { x: 200, y: 150 }
    const point = { x: (centre.x - start.x) / start.scale, y: (centre.y - start.y) / start.scale }
    const actual = scaledAboutCentre(start, 1, tall, viewport)
    expect(actual.scale).toBe(1)
    expect(drawnAt(actual, point).x).toBeCloseTo(centre.x, 9)
    expect(drawnAt(actual, point).y).toBeCloseTo(centre.y, 9)
  })
})

describe('panning and its limits', () => {
  const view = { scale: 1, x: -1000, y: -5000 }

  it('moves the picture with the pointer', () => {
    expect(panned(view, 30, -40, tall, viewport)).toEqual({ scale: 1, x: -970, y: -5040 })
  })

  it.each([
    ['past the left and top edges', 5000, 8000, { x: 0, y: 0 }],
    ['past the right and bottom edges', -9000, -90000, { x: viewport.width - tall.width, y: viewport.height - tall.height }],
  ])('never moves a big picture %s, so it always covers the pane', (_, dx, dy, edge) => {
    expect(panned(view, dx, dy, tall, viewport)).toEqual({ scale: 1, ...edge })
  })

  it('keeps a picture smaller than the pane centred along that side', () => {
    const wide = { width: 1000, height: 100 }
    expect(panned({ scale: 1, x: -100, y: 100 }, -50, 70, wide, viewport)).toEqual({ scale: 1, x: -150, y: 100 })
  })

  it('brings a scale below the fitting one back to it', () => {
    expect(clamped({ scale: 0.001, x: 7, y: 7 }, tall, viewport)).toEqual(fitted(tall, viewport))
  })
})

describe('bringing a rectangle into view', () => {
  const view = { scale: 1, x: -1000, y: -5000 }

  it('leaves the view alone when the rectangle is in it', () => {
    expect(revealed(view, { x: 1100, y: 5100, width: 100, height: 50 }, tall, viewport)).toEqual(view)
  })

  it('moves as little as it takes, with the margin around', () => {
    expect(revealed(view, { x: 1500, y: 4900, width: 100, height: 50 }, tall, viewport)).toEqual({ scale: 1, x: -1000 - (1600 - 1000 - 384), y: -5000 + (5016 - 4900) })
  })

  it('centres a rectangle too wide for the pane, at the same scale, and moves the other way as little as it takes', () => {
    expect(revealed({ ...view, scale: 2 }, { x: 1000, y: 5000, width: 400, height: 10 }, tall, viewport)).toEqual({ scale: 2, x: 200 - 2400, y: -5000 - (5020 - 284) })
  })
})

describe('wheel events', () => {
  it.each([
    ['pixels', { deltaMode: 0, deltaX: 3, deltaY: 40 }, { dx: 3, dy: 40 }],
    ['lines', { deltaMode: 1, deltaX: 0, deltaY: 3 }, { dx: 0, dy: 48 }],
    ['pages', { deltaMode: 2, deltaX: 0, deltaY: 1 }, { dx: 0, dy: 300 }],
    ['a vertical wheel with Shift', { deltaMode: 0, deltaX: 0, deltaY: 40, shiftKey: true }, { dx: 40, dy: 0 }],
  ])('count %s in pixels', (_, event, pixels) => {
    expect(wheelPixels(event, viewport)).toEqual(pixels)
  })

  it('zoom in for a wheel turned away from the user, by the same factor back and forth', () => {
    expect(wheelZoomFactor(-100)).toBeGreaterThan(1.1)
    expect(wheelZoomFactor(-100) * wheelZoomFactor(100)).toBeCloseTo(1, 12)
  })
})
