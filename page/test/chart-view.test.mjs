// Zooming and panning the chart in Debian's Chromium, with charts laid out by the real Graphviz.
import { readFileSync } from 'node:fs'
import { gunzipSync } from 'node:zlib'
import { describe, expect, it } from 'vitest'
import { chartPlace } from './chart-place.mjs'
import { SAMPLE_DOT, SAMPLE_PROGRAM, servePage, shownTexts, tabPerTest } from './page-harness.mjs'

// The library's chart of a generated main of 2,000 statements (fixtures/README.md).
const BIG_DOT = gunzipSync(readFileSync(new URL('./fixtures/main-2000.dot.gz', import.meta.url))).toString()

// A chain of `boxes` statements in the library's form: much taller than the pane, and at its
// own size wider too.
const LONG = (i) => `step(${i}, with_arguments, long_enough, to_make, the_chart, wider_than, its_pane);`
function chainDot(boxes, label = LONG) {
  const ids = Array.from({ length: boxes }, (_, i) => `D${i + 2}`)
  return [
    'digraph {',
    'D0 [shape=box, style=rounded, label="begin"];',
    '{rank = sink; D1 [shape=box, style=rounded, label="end"];}',
    ...ids.map((id, i) => `${id} [shape=box, label="${label(i)}"];`),
    ...['D0', ...ids].map((id, i) => `${id} -> ${ids[i] ?? 'D1'};`),
    '}',
    '',
  ].join('\n')
}
const CHAIN = 'int main() { chain }'

const served = servePage()
let page
tabPerTest(served, (shown) => {
  page = shown.page
  return showChain(CHAIN, chainDot(60))
})

// Pastes `code`, answered with `dot`, and waits for its picture.
async function showChain(code, dot) {
  const first = dot.match(/label="([^"]*)"/g)[2].slice(7, -1)
  await page.evaluate(([c, d]) => {
    window.standInShell.answers[c] = { ok: true, dot: d }
    document.querySelector('.CodeMirror').CodeMirror.setValue(c)
  }, [code, dot])
  // Graphviz may take a while for the longer chains on a loaded machine.
  await expect.poll(async () => (await shownTexts(page)).includes(first), { timeout: 30000 }).toBe(true)
}

const shell = () => page.evaluate(() => window.standInShell)
const picture = () => page.evaluate(chartPlace)
// The bottom of the zoom buttons, in pixels from the chart viewport's top.
const zoomBandBottom = async () => (await picture()).band
// The picture's point (as a fraction of its size) drawn at viewport point `at`.
const pointUnder = (shown, at) => ({ x: (at.x - shown.left) / shown.width, y: (at.y - shown.top) / shown.height })
// Waits for the view to settle after an input (Vue applies it on the next tick).
const settled = async (before) => {
  await expect.poll(async () => JSON.stringify(await picture()), { timeout: 10000 }).not.toBe(JSON.stringify(before))
  return picture()
}
// Presses `key` and resolves with the view it led to.
async function press(key) {
  const before = await picture()
  await page.keyboard.press(key)
  return settled(before)
}
async function focusChart() {
  const { viewport } = await picture()
  await page.mouse.click(viewport.left + 20, viewport.top + viewport.height - 20)
  expect(await page.evaluate(() => document.activeElement.classList.contains('chart-view'))).toBe(true)
}
// Zooms out with the chart's key until the whole chart is shown, and resolves with that view.
async function zoomOutToWhole() {
  await focusChart()
  let view = await picture()
  while (view.height > view.viewport.height + 1) view = await press('-')
  return view
}

describe('the default view', () => {
  it('shows a tall chart whole, fitted and centred, and a small one at its own size', async () => {
    const band = await zoomBandBottom()
    const tall = await picture()
    expect(tall.scale).toBeLessThan(0.2)
    // From just below the zoom buttons to the pane's bottom.
    expect(tall.top).toBeGreaterThanOrEqual(band)
    expect(tall.top).toBeLessThan(band + 8)
    expect(tall.top + tall.height).toBeCloseTo(tall.viewport.height, 0)
    expect(tall.left).toBeCloseTo((tall.viewport.width - tall.width) / 2, 0)
    await showChain('int main() { short }', chainDot(2, (i) => `short(${i});`))
    const small = await picture()
    expect(small.scale).toBeCloseTo(1, 2)
    expect(small.left).toBeCloseTo((small.viewport.width - small.width) / 2, 0)
    // Centred in the room below the buttons.
    expect(small.top - band).toBeGreaterThan(0)
    expect(Math.abs(small.top - band - (small.viewport.height - small.top - small.height))).toBeLessThan(10)
  })

  // [window size, chart]: the begin box stood under the zoom buttons at the top right before.
  it.each([
    ['500 × 400, the sample', { width: 500, height: 400 }, null],
    ['500 × 400, a tall chain', { width: 500, height: 400 }, 60],
  ])('keeps every box clear of the zoom buttons at %s', async (_, size, boxes) => {
    await page.setViewportSize(size)
    if (boxes === null) await showChain(SAMPLE_PROGRAM, SAMPLE_DOT)
    else await showChain(`int main() { ${boxes} }`, chainDot(boxes, (i) => `s(${i});`))
    await expect
      .poll(() =>
        page.evaluate(() => {
          const buttons = [...document.querySelectorAll('.chart-zoom button')].map((b) => b.getBoundingClientRect())
          const overlaps = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom
          return [...document.querySelectorAll('#img > svg g.node')]
            .filter((g) => buttons.some((b) => overlaps(g.getBoundingClientRect(), b)))
            .map((g) => g.querySelector('text')?.textContent)
        }),
      )
      .toEqual([])
  })
})

describe('the default view of a chart too big to show whole', () => {
  it('shows its top with the begin box, as wide as the pane; zooming out shows it whole, and Fit goes back', async () => {
    await showChain('int main() { big }', BIG_DOT)
    const begin = () =>
      page.evaluate(() => {
        const group = [...document.querySelectorAll('#img > svg g.node')].find((g) => g.getAttribute('data-title') === 'D0')
        const box = group.getBoundingClientRect()
        const view = document.querySelector('.chart-view').getBoundingClientRect()
        return box.left >= view.left && box.right <= view.right && box.top >= view.top && box.bottom <= view.bottom
      })
    await page.waitForFunction(() => document.querySelectorAll('#img > svg g.node').length > 2000, null, { timeout: 30000 })
    const start = await picture()
    // Fitted whole, it would be a strip a few pixels wide.
    expect(start.viewport.height / start.height).toBeLessThan(0.05)
    expect(start.scale).toBeGreaterThanOrEqual(0.05)
    const band = await zoomBandBottom()
    expect(start.top).toBeGreaterThanOrEqual(band)
    expect(start.top).toBeLessThan(band + 8)
    expect(Math.min(start.width, start.viewport.width)).toBeCloseTo(start.viewport.width, 0)
    expect(await begin()).toBe(true)

    const view = await zoomOutToWhole()
    expect(view.scale).toBeLessThan(0.01)
    await page.click('.chart-zoom-fit')
    expect(await settled(view)).toEqual(start)
    expect(await begin()).toBe(true)
  }, 90000)
  it('puts the begin box in view when even the width fitted would be under 1/20', async () => {
    // Begin first of a row of 40 wide boxes: at the left end of a picture 70 panes wide at 1:1,
    // still over three at 1/20.
    const row = Array.from({ length: 40 }, (_, i) => `W${i} [shape=box, label="wide_${LONG(i)}"];`)
    const dot = ['digraph {', 'D0 [shape=box, style=rounded, label="begin"];', ...row, 'D0 -> D2;', 'D2 [shape=box, label="after(0);"];', '}', ''].join('\n')
    await showChain('int main() { wide }', dot)
    const shown = await picture()
    expect(shown.scale).toBeCloseTo(0.05, 3)
    expect(shown.width).toBeGreaterThan(3 * shown.viewport.width)
    expect(shown.left).toBeCloseTo(0, 0)
    const begin = await page.evaluate(() => {
      const group = [...document.querySelectorAll('#img > svg g.node')].find((g) => g.getAttribute('data-title') === 'D0')
      const box = group.getBoundingClientRect()
      const view = document.querySelector('.chart-view').getBoundingClientRect()
      return box.left >= view.left && box.right <= view.right && box.top >= view.top && box.bottom <= view.bottom
    })
    expect(begin).toBe(true)
  })
})

describe('moving around', () => {
  it('zooms at the pointer with Ctrl+wheel, and the page does not zoom or scroll', async () => {
    const fittedView = await picture()
    await page.mouse.move(fittedView.viewport.left + 50, fittedView.viewport.top + 50)
    await page.keyboard.down('Control')
    await page.mouse.wheel(0, -100)
    await page.keyboard.up('Control')
    expect((await settled(fittedView)).scale).toBeGreaterThan(fittedView.scale * 1.15)

    await focusChart()
    const before = await press('1')
    const at = { x: 0.3 * before.viewport.width, y: 0.7 * before.viewport.height }
    const point = pointUnder(before, at)
    await page.mouse.move(before.viewport.left + at.x, before.viewport.top + at.y)
    await page.keyboard.down('Control')
    await page.mouse.wheel(0, -300)
    await page.keyboard.up('Control')
    const after = await settled(before)
    expect(after.scale).toBeCloseTo(before.scale * Math.exp(300 * 0.0018), 3)
    const now = pointUnder(after, at)
    expect(now.x).toBeCloseTo(point.x, 2)
    expect(now.y).toBeCloseTo(point.y, 2)
    expect(await page.evaluate(() => [document.scrollingElement.scrollTop, window.visualViewport.scale])).toEqual([0, 1])
  })

  it('scrolls the chart with the wheel, not the page or the editor', async () => {
    await focusChart()
    const before = await press('1')
    await page.mouse.move(before.viewport.left + 100, before.viewport.top + 100)
    await page.mouse.wheel(0, 200)
    const after = await settled(before)
    expect(after.top).toBeCloseTo(before.top - 200, 0)
    expect(after.scale).toBe(before.scale)
    expect(await page.evaluate(() => [document.scrollingElement.scrollTop, document.querySelector('.CodeMirror-scroll').scrollTop])).toEqual([0, 0])
  })

  it('pans by dragging, and a drag is no click on the picture while a click is', async () => {
    await focusChart()
    const before = await press('1')
    await page.evaluate(() => {
      window.chartClicks = 0
      document.querySelector('#img > svg').addEventListener('click', () => window.chartClicks++)
    })
    const start = { x: before.viewport.left + 200, y: before.viewport.top + 300 }
    await page.mouse.move(start.x, start.y)
    await page.mouse.down()
    await page.mouse.move(start.x - 60, start.y - 150, { steps: 6 })
    await page.mouse.up()
    const after = await picture()
    expect(after.left).toBeCloseTo(before.left - 60, 0)
    expect(after.top).toBeCloseTo(before.top - 150, 0)
    expect(await page.evaluate(() => window.chartClicks)).toBe(0)
    await page.mouse.click(start.x, start.y)
    expect(await page.evaluate(() => window.chartClicks)).toBe(1)
    expect(await picture()).toEqual(after)
  })

  it('selects no text of the page when a drag leaves the chart over the editor', async () => {
    const { viewport } = await picture()
    const editor = await page.locator('.CodeMirror').boundingBox()
    await page.mouse.move(viewport.left + 100, viewport.top + 200)
    await page.mouse.down()
    await page.mouse.move(editor.x + 20, editor.y + 40, { steps: 10 })
    await page.mouse.up()
    const selected = await page.evaluate(() => ({
      page: window.getSelection().toString(),
      editor: document.querySelector('.CodeMirror').CodeMirror.getSelection(),
      chartFocused: document.activeElement === document.querySelector('.chart-view'),
    }))
    expect(selected).toEqual({ page: '', editor: '', chartFocused: true })
  })

  it('takes +, -, 0 and 1 while the chart has the focus, and leaves the editor its keys', async () => {
    const fittedView = await picture()
    await focusChart()
    const steps = []
    for (const key of ['1', '+', '-', '0']) {
      await page.keyboard.press(key)
      steps.push(await settled(steps.at(-1) ?? fittedView))
    }
    const [actual, closer, back, fit] = steps
    expect(actual.scale).toBeCloseTo(1, 3)
    expect(closer.scale).toBeCloseTo(1.25, 3)
    expect(back.scale).toBeCloseTo(1, 3)
    expect(fit).toEqual(fittedView)

    // The edited texts chart as before, so the chart stays as it is unless a key zooms it.
    await page.evaluate(([texts, dot]) => {
      for (const text of texts) window.standInShell.answers[text] = { ok: true, dot }
      document.querySelector('.CodeMirror').CodeMirror.focus()
    }, [[`${CHAIN}1`, `${CHAIN}1+`], chainDot(60)])
    await page.keyboard.press('End')
    await page.keyboard.type('1+')
    await expect.poll(() => page.evaluate(() => document.querySelector('.CodeMirror').CodeMirror.getValue()), { timeout: 10000 }).toBe(`${CHAIN}1+`)
    await page.waitForTimeout(700)
    expect((await shell()).generated.map((call) => call.code).slice(-1)).toEqual([`${CHAIN}1+`])
    expect(await picture()).toEqual(fittedView)
  })

  it('has buttons at the top right of the chart, clear of the Save button', async () => {
    const fittedView = await picture()
    const buttons = await page.$$eval('.chart-zoom button', (all) => all.map((b) => ({ label: b.getAttribute('aria-label'), ...b.getBoundingClientRect().toJSON() })))
    expect(buttons.map((b) => b.label)).toEqual(['Zoom in', 'Zoom out', 'Fit to the pane', 'Actual size'])
    const save = await page.$eval('.float-btn', (b) => b.getBoundingClientRect().toJSON())
    for (const b of buttons) {
      expect(b.top - fittedView.viewport.top).toBeLessThan(40)
      expect(fittedView.viewport.left + fittedView.viewport.width - b.right).toBeLessThan(160)
      expect(b.bottom < save.top || b.right < save.left).toBe(true)
    }
    await page.click('.chart-zoom-actual')
    const actual = await settled(fittedView)
    expect(actual.scale).toBeCloseTo(1, 3)
    await page.click('.chart-zoom-in')
    expect((await settled(actual)).scale).toBeCloseTo(1.25, 3)
    await page.click('.chart-zoom-out')
    await page.click('.chart-zoom-out')
    expect((await settled(actual)).scale).toBeCloseTo(0.8, 3)
    await page.click('.chart-zoom-fit')
    expect(await settled(actual)).toEqual(fittedView)
  })
})

describe('a big chart seen close up', () => {
  it('renders only the boxes and arrows near the view, and all of them again when shown whole', async () => {
    // 402 boxes (begin and end too) and 401 arrows.
    await showChain('int main() { long chain }', chainDot(400).replace('step(0,', 'start('))
    const counts = () =>
      page.evaluate(() => {
        const view = document.querySelector('.chart-view').getBoundingClientRect()
        const parts = [...document.querySelectorAll('#img > svg > g > g')]
        const rendered = parts.filter((part) => part.style.display !== 'none')
        const inView = rendered.filter((part) => {
          const box = part.getBoundingClientRect()
          return box.bottom > view.top && box.top < view.bottom && box.right > view.left && box.left < view.right
        })
        return { parts: parts.length, rendered: rendered.length, inView: inView.length }
      })
    // Too big to be shown whole at first (see the default view), so zoomed out to that.
    await zoomOutToWhole()
    expect(await counts()).toEqual({ parts: 803, rendered: 803, inView: 803 })
    await press('1')
    const { viewport } = await picture()
    await page.mouse.move(viewport.left + 100, viewport.top + 100)
    for (let i = 0; i < 20; i++) await page.mouse.wheel(0, 2000)
    await expect.poll(async () => (await picture()).top, { timeout: 10000 }).toBeLessThan(-30000)
    const close = await counts()
    expect(close.rendered).toBeLessThan(100)
    expect(close.inView).toBeGreaterThan(3)
    await zoomOutToWhole()
    expect(await counts()).toEqual({ parts: 803, rendered: 803, inView: 803 })
  })
})

describe('new charts', () => {
  it('keep the zoom and place one chose, also across an error; after Fit they are fitted again', async () => {
    await focusChart()
    const before = await press('1')
    await page.mouse.move(before.viewport.left + 100, before.viewport.top + 100)
    await page.mouse.wheel(0, 400)
    const chosen = await settled(before)

    await showChain('int main() { longer }', chainDot(70).replace('step(0,', 'first('))
    const next = await picture()
    expect([next.scale, next.left, next.top]).toEqual([chosen.scale, chosen.left, chosen.top])

    await page.evaluate(() => document.querySelector('.CodeMirror').CodeMirror.setValue('FAIL:broken'))
    await page.waitForSelector('#img', { state: 'detached' })
    await showChain(CHAIN, chainDot(60))
    const back = await picture()
    expect([back.scale, back.left, back.top]).toEqual([chosen.scale, chosen.left, chosen.top])

    // The chart had left the page with the error, and the focus with it.
    await focusChart()
    await press('0')
    await showChain(SAMPLE_PROGRAM, chainDot(62, (i) => `other(${i});`))
    const fitted = await picture()
    expect(fitted.top).toBeGreaterThanOrEqual(await zoomBandBottom())
    expect(fitted.top + fitted.height).toBeCloseTo(fitted.viewport.height, 0)
    expect(fitted.scale).toBeLessThan(0.2)
  })
})
