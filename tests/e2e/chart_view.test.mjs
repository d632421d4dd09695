// The chart in the real tarnwick-gui: statements that look like markup show as written, and the
// chart zooms, pans and fits with real pointer, wheel and key events of the X display.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test chart_view.test.mjs
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { xdotool } from './desktop.mjs'
import { generatedProgram } from './programs.mjs'
import { waitFor } from './webdriver.mjs'
import { programPerSuite } from './suite.mjs'
import { chartPlaceScript } from '../../page/test/chart-place.mjs'

const near = (actual, expected, tolerance, what) =>
  assert.ok(Math.abs(actual - expected) <= tolerance, `${what}: ${actual} is not within ${tolerance} of ${expected}`)

describe('the chart in tarnwick-gui', { concurrency: false }, () => {
  let app
  let window
  programPerSuite(async (started) => {
    app = started.app
    await app.waitForNewPicture(null)
    window = await app.window()
  })

  const picture = () => app.session.execute(chartPlaceScript)
  // The next view after an input, once it differs from `previous` and has settled: X input
  // reaches the page a little after xdotool returns, so a view read at once may be halfway
  // through a drag.
  const changed = (previous, what) =>
    waitFor(what, async () => {
      const now = await picture()
      if (JSON.stringify(now) === JSON.stringify(previous)) throw new Error('the view did not change')
      await new Promise((resolve) => setTimeout(resolve, 250))
      if (JSON.stringify(await picture()) !== JSON.stringify(now)) throw new Error('the view is still changing')
      return now
    })
  // Real X input at page point (x, y): the web view fills the window.
  const pointer = (x, y) => xdotool(app.display, 'mousemove', '--window', window, '--sync', String(Math.round(x)), String(Math.round(y)))
  const x = (...args) => xdotool(app.display, ...args)

  it('shows statements that look like markup, CDATA ends or entities as written, and runs none', async () => {
    const statements = [
      's = "<script>window.ran = 1</script>";',
      't = "<img src=x onerror=\'window.ran = 2\'>";',
      'u = "]]>";',
      'v = "&lt; &amp;&amp; &#60; &nbsp; &foo;";',
    ]
    await app.setEditorText(`int main() {\n${statements.map((s) => `  ${s}`).join('\n')}\n}\n`)
    await app.waitForPicture(['begin', 'end', ...statements])
    assert.deepEqual(await app.session.execute(`return [...new Set([...document.querySelectorAll('#img *')].map((e) => e.localName))].sort()`), ['g', 'path', 'polygon', 'svg', 'text'])
    assert.equal(await app.session.execute('return window.ran ?? null'), null)
  })

  it('zooms, pans and fits a 200-statement chart', async () => {
    const { picture: previous } = await app.shown()
    await app.setEditorText(generatedProgram(200).text)
    await app.waitForNewPicture(previous)
    const fitted = await picture()
    const { viewport } = fitted
    // Shown whole it would be under 1/20 of its size here: it starts at its top instead, as wide
    // as the pane but not below 1/20.
    assert.ok(viewport.height / (fitted.height / fitted.scale) < 0.05, `whole at ${viewport.height / (fitted.height / fitted.scale)}`)
    // Its top just below the zoom buttons, which cover no box.
    assert.ok(fitted.top >= fitted.band && fitted.top < fitted.band + 8, `a chart too big to show whole starts at its top: ${fitted.top}, the buttons end at ${fitted.band}`)
    near(fitted.scale, Math.max(0.05, Math.min(1, viewport.width / (fitted.width / fitted.scale))), 0.001, 'as wide as the pane, or at 1/20')

    // Ctrl+wheel zooms in at the pointer: the picture's point under it stays there.
    const at = { x: viewport.width / 2, y: viewport.height / 3 }
    const point = { x: (at.x - fitted.left) / fitted.width, y: (at.y - fitted.top) / fitted.height }
    await pointer(viewport.left + at.x, viewport.top + at.y)
    await x('keydown', 'ctrl')
    await x('click', '4')
    await x('keyup', 'ctrl')
    const zoomed = await changed(fitted, 'the chart zoomed in')
    assert.ok(zoomed.scale > fitted.scale * 1.05, `zoomed from ${fitted.scale} to ${zoomed.scale}`)
    near((at.x - zoomed.left) / zoomed.width, point.x, 0.01, 'the point under the pointer, across')
    near((at.y - zoomed.top) / zoomed.height, point.y, 0.01, 'the point under the pointer, down')

    // 1 shows the actual size (the click gives the chart the keyboard focus).
    await x('click', '1')
    await app.session.pressKeys('1')
    const actual = await changed(zoomed, 'the actual size')
    near(actual.scale, 1, 0.001, 'the scale after 1')

    // The wheel scrolls the chart down, not the page.
    await x('click', '5')
    const scrolled = await changed(actual, 'the chart scrolled')
    assert.ok(scrolled.top < actual.top, `scrolled from ${actual.top} to ${scrolled.top}`)
    assert.equal(scrolled.scale, actual.scale)
    assert.equal(await app.session.execute('return document.scrollingElement.scrollTop'), 0)

    // Dragging pans by the pointer's way.
    await pointer(viewport.left + 200, viewport.top + 300)
    await x('mousedown', '1')
    for (let step = 1; step <= 5; step++) await pointer(viewport.left + 200 - 12 * step, viewport.top + 300 - 30 * step)
    await x('mouseup', '1')
    const dragged = await changed(scrolled, 'the chart dragged')
    near(dragged.left, scrolled.left - 60, 1, 'dragged across')
    near(dragged.top, scrolled.top - 150, 1, 'dragged down')

    // The buttons, then 0: the view it started with again.
    await app.session.click(await app.session.find('.chart-zoom-in'))
    const closer = await changed(dragged, 'the chart zoomed with its button')
    near(closer.scale, 1.25, 0.001, 'the scale after the zoom-in button')
    await app.session.pressKeys('0')
    const whole = await changed(closer, 'the fitted view')
    assert.deepEqual(whole, fitted)
  })
})
