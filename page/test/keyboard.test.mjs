// The page with the keyboard alone, in Debian's Chromium: out of the editor, whose Tab indents,
// and through the chart pane's controls in the order they stand.
import { inflateSync } from 'node:zlib'
import { describe, expect, it } from 'vitest'
import { SAMPLE_PROGRAM, servePage, tabPerTest } from './page-harness.mjs'

const served = servePage()
let page
tabPerTest(served, (shown) => (page = shown.page))

// What has the focus: "editor", or the element's aria-label, text or tag and class.
const focused = () =>
  page.evaluate(() => {
    if (document.querySelector('.CodeMirror').CodeMirror.hasFocus()) return 'editor'
    const a = document.activeElement
    return a.getAttribute('aria-label') || a.textContent.trim() || `${a.tagName}.${a.className}`
  })
// The colour [r, g, b] of the page's pixel at (x, y), from a PNG of that one pixel (its one row
// then reads as it is whatever its filter).
async function pixelAt(x, y) {
  const png = await page.screenshot({ clip: { x, y, width: 1, height: 1 } })
  const data = []
  for (let at = 8; at < png.length; ) {
    const length = png.readUInt32BE(at)
    if (png.toString('latin1', at + 4, at + 8) === 'IDAT') data.push(png.subarray(at + 8, at + 8 + length))
    at += 12 + length
  }
  return [...inflateSync(Buffer.concat(data)).subarray(1, 4)]
}
const editorText = () => page.evaluate(() => document.querySelector('.CodeMirror').CodeMirror.getValue())

describe('the keyboard alone', () => {
  // [keys pressed in the editor, where the focus is then, whether the text changed]
  it.each([
    ['Tab', ['Tab'], 'editor', true],
    ['Shift+Tab', ['Shift+Tab'], 'editor', false],
    // The picker's field, or its Follow caret box while there is no function to pick.
    ['Escape, Tab', ['Escape', 'Tab'], 'INPUT.', false],
    ['Escape, Shift+Tab', ['Escape', 'Shift+Tab'], 'Save As', false],
    ['Escape, a key, Tab', ['Escape', 'ArrowDown', 'Tab'], 'editor', true],
  ])('after %s in the editor', async (_, keys, where, changed) => {
    await page.click('.CodeMirror-code')
    await page.evaluate(() => document.querySelector('.CodeMirror').CodeMirror.setCursor({ line: 3, ch: 2 }))
    for (const key of keys) await page.keyboard.press(key)
    expect(await focused()).toContain(where)
    expect((await editorText()) !== SAMPLE_PROGRAM).toBe(changed)
  })

  it('takes Tab back for the indentation once the editor has been left', async () => {
    await page.click('.CodeMirror-code')
    await page.keyboard.press('Escape')
    await page.keyboard.press('Tab')
    await page.click('.CodeMirror-code')
    await page.keyboard.press('Tab')
    expect(await focused()).toBe('editor')
    expect(await editorText()).not.toBe(SAMPLE_PROGRAM)
  })

  it('goes through the round buttons left to right, as they stand', async () => {
    await page.focus('.chart-zoom-actual')
    const order = []
    for (let i = 0; i < 2; i++) {
      await page.keyboard.press('Tab')
      order.push(await page.evaluate(() => ({ text: document.activeElement.textContent.trim(), left: document.activeElement.getBoundingClientRect().left })))
    }
    expect(order.map((b) => b.text)).toEqual(['Export', 'Save'])
    expect(order[0].left).toBeLessThan(order[1].left)
  })

  it('works the export menu with the keys: Enter opens it at its first entry, the arrows move, Escape closes it', async () => {
    await page.focus('.export-btn')
    const seen = []
    for (const key of ['Enter', 'ArrowDown', 'ArrowUp', 'ArrowUp', 'End', 'Home']) {
      await page.keyboard.press(key)
      seen.push(await focused())
    }
    expect(seen).toEqual(['SVG…', 'PNG 1×…', 'SVG…', 'Copy Mermaid', 'Copy Mermaid', 'SVG…'])
    await page.keyboard.press('Escape')
    expect(await page.$('.export-list')).toBeNull()
    expect(await focused()).toBe('Export')
  })

  // A copy opens no dialog: the keys stay at the button the menu came from, not with the page's body.
  it.each(['Copy picture', 'Copy Mermaid'])('gives the Export button the focus again once %s is chosen with the keys', async (entry) => {
    await page.focus('.export-btn')
    await page.keyboard.press('Enter')
    while ((await focused()) !== entry) await page.keyboard.press('ArrowUp')
    await page.keyboard.press('Enter')
    await page.waitForSelector('.pane-notice')
    expect(await page.$('.export-list')).toBeNull()
    expect(await focused()).toBe('Export')
  })

  it('draws the focus ring of the chart all round, also where the picture reaches the edge', async () => {
    // A chain of 60 boxes, fitted: the picture stands from the buttons to the pane's bottom.
    await page.evaluate(() => {
      const dot = ['digraph {', 'D0 [shape=box, style=rounded, label="begin"];', '{rank = sink; D1 [shape=box, style=rounded, label="end"];}']
      for (let i = 2; i < 62; i++) dot.push(`D${i} [shape=box, label="step(${i});"];`, `D${i - 1 === 1 ? 0 : i - 1} -> D${i};`)
      dot.push('D61 -> D1;', '}', '')
      window.standInShell.answers['int main() { chain }'] = { ok: true, dot: dot.join('\n') }
      document.querySelector('.CodeMirror').CodeMirror.setValue('int main() { chain }')
    })
    await page.waitForFunction(() => document.querySelectorAll('#img > svg g.node').length === 62, null, { timeout: 30000 })
    await page.focus('.chart-view')
    await page.keyboard.press('Shift+Tab')
    await page.keyboard.press('Tab')
    const view = await page.$eval('.chart-view', (v) => v.getBoundingClientRect().toJSON())
    const picture = await page.$eval('#img > svg', (svg) => svg.getBoundingClientRect().toJSON())
    expect(picture.bottom).toBeGreaterThan(view.bottom - 1)
    const ring = [122, 167, 224]
    for (const [x, y] of [[view.left + view.width / 2, view.bottom - 1], [view.left + 1, view.top + view.height / 2]]) {
      const seen = await pixelAt(Math.floor(x), Math.floor(y))
      expect(seen.every((value, i) => Math.abs(value - ring[i]) < 30), `${seen} at ${x}, ${y}`).toBe(true)
    }
  })
})
