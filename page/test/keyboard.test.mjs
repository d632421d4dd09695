// The page with the keyboard alone, in Debian's Chromium: out of the editor, whose Tab indents,
// and through the chart pane's controls in the order they stand.
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { SAMPLE_PROGRAM, servePage } from './page-harness.mjs'

const served = servePage()
let tab
let page

beforeEach(async () => {
  tab = await served.open()
  page = tab.page
  await page.waitForSelector('#img > svg')
})
afterEach(async () => {
  expect(tab.pageErrors).toEqual([])
  await page.close()
})

// What has the focus: "editor", or the element's aria-label, text or tag and class.
const focused = () =>
  page.evaluate(() => {
    if (document.querySelector('.CodeMirror').CodeMirror.hasFocus()) return 'editor'
    const a = document.activeElement
    return a.getAttribute('aria-label') || a.textContent.trim() || `${a.tagName}.${a.className}`
  })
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
})
