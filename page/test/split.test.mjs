// The divider between the editor and the chart dragged with the mouse in Debian's Chromium.
import { describe, expect, it } from 'vitest'
import { servePage, tabPerTest } from './page-harness.mjs'

const served = servePage()
let page
tabPerTest(served, (shown) => (page = shown.page))

// Drags the divider to `x` (page pixels) in steps, as a hand does.
async function dragDividerTo(x) {
  const gutter = await page.$eval('.gutter', (g) => g.getBoundingClientRect().toJSON())
  const y = gutter.top + gutter.height / 2
  await page.mouse.move(gutter.left + gutter.width / 2, y)
  await page.mouse.down()
  await page.mouse.move(x, y, { steps: 10 })
  await page.mouse.up()
}

describe('the divider', () => {
  // [window width, where the divider is dragged to]
  it.each([
    ['800 × 600, to the right edge', 800, 795],
    ['500 × 400, to the right edge', 500, 495],
  ])('at %s leaves the chart pane room for its controls, inside the window', async (_, width, to) => {
    await page.setViewportSize({ width, height: width === 800 ? 600 : 400 })
    await dragDividerTo(to)
    const shown = await page.evaluate(() => {
      const rect = (selector) => document.querySelector(selector).getBoundingClientRect().toJSON()
      return {
        pageWidth: document.scrollingElement.scrollWidth,
        pane: rect('#split-1'),
        follow: rect('.function-picker-follow'),
        zoom: [...document.querySelectorAll('.chart-zoom button')].map((b) => b.getBoundingClientRect().toJSON()),
      }
    })
    expect(shown.pageWidth).toBeLessThanOrEqual(width)
    // The Follow caret toggle inside the window, the zoom buttons inside the pane and below it.
    expect(shown.follow.right).toBeLessThanOrEqual(width)
    for (const button of shown.zoom) {
      expect(button.left).toBeGreaterThanOrEqual(shown.pane.left)
      expect(button.top).toBeGreaterThanOrEqual(shown.follow.bottom)
    }
  })

  it.each([
    ['800 × 600', 800, 600],
    ['500 × 400', 500, 400],
  ])('at %s leaves the editor room for its file buttons, on one line', async (_, width, height) => {
    await page.setViewportSize({ width, height })
    await dragDividerTo(5)
    const shown = await page.evaluate(() => ({
      pane: document.querySelector('#split-0').getBoundingClientRect().toJSON(),
      buttons: [...document.querySelectorAll('.editor-bar button')].map((b) => ({ text: b.textContent.trim(), ...b.getBoundingClientRect().toJSON() })),
    }))
    expect(shown.buttons.map((b) => b.text)).toEqual(['Open', 'Save', 'Save As'])
    for (const button of shown.buttons) {
      expect(button.left, button.text).toBeGreaterThanOrEqual(shown.pane.left)
      expect(button.right, button.text).toBeLessThanOrEqual(shown.pane.right)
      expect(button.height, button.text).toBeCloseTo(shown.buttons[0].height, 0)
    }
  })
})
