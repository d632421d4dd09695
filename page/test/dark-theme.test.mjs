// The page under the desktop's dark preference, in Debian's Chromium with the preference
// emulated: the editor, the panes and the chart go dark and follow a change while the page
// runs; the saved SVG stays black on white.
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { launchBrowser, openPage, pageDist, serve } from './page-harness.mjs'

let dist
let server
let browser
let tab
let page

beforeAll(async () => {
  dist = pageDist()
  server = await serve(dist.dir)
  browser = await launchBrowser()
})
afterAll(async () => {
  await browser?.close()
  await server?.close()
  dist?.remove()
})
beforeEach(async () => {
  tab = await openPage(browser, server.url)
  page = tab.page
})
afterEach(async () => {
  expect(tab.pageErrors).toEqual([])
  await page.close()
})

// What the page's colours are now.
const colours = () =>
  page.evaluate(() => {
    const style = (selector) => getComputedStyle(document.querySelector(selector))
    const editor = document.querySelector('.CodeMirror')
    return {
      editorTheme: [...editor.classList].find((c) => c.startsWith('cm-s-')),
      editor: style('.CodeMirror').backgroundColor,
      gutters: style('.CodeMirror-gutters').backgroundColor,
      page: style('html').backgroundColor,
      text: style('body').color,
      divider: style('.gutter').backgroundColor,
      chart: style('#img > svg g.graph > polygon').fill,
      chartText: style('#img > svg g.node text').fill,
      saveButton: style('.float-btn').backgroundColor,
      zoomButton: style('.chart-zoom button').backgroundColor,
    }
  })

// The colours an SVG in the document gets in place of Graphviz's black and white.
const inlineSvgColours = () =>
  page.evaluate((svg) => {
    const host = document.body.appendChild(document.createElement('div'))
    host.id = 'img'
    host.innerHTML = svg
    const style = (selector) => getComputedStyle(host.querySelector(selector))
    const found = {
      ground: style('g.graph > polygon').fill,
      box: style('g.node polygon').stroke,
      text: style('g.node text').fill,
      coloured: style('g.node polygon.mark').stroke,
    }
    host.remove()
    return found
  }, `<svg viewBox="0 0 100 100"><g class="graph"><polygon fill="white" stroke="none" points="0,0 100,0 100,100"/>
<g class="node"><polygon fill="none" stroke="black" points="1,1 9,1 9,9"/><polygon class="mark" fill="none" stroke="#ff8800" points="1,1 2,2 3,1"/>
<text text-anchor="middle" x="5" y="5" font-family="Times,serif" font-size="14.00">x</text></g></g></svg>`)

describe('the dark theme', () => {
  it('darkens the editor, the panes and the chart, and follows the preference while the page runs', async () => {
    await page.emulateMedia({ colorScheme: 'dark' })
    await page.waitForSelector('#img > svg')
    const dark = await colours()
    expect(dark).toMatchObject({
      editorTheme: 'cm-s-material-darker',
      editor: 'rgb(33, 33, 33)',
      gutters: 'rgb(33, 33, 33)',
      page: 'rgb(24, 24, 24)',
      text: 'rgb(224, 224, 224)',
      divider: 'rgb(42, 42, 42)',
      chart: 'rgb(33, 33, 33)',
      chartText: 'rgb(222, 222, 222)',
    })
    expect(dark.saveButton).toBe('rgb(58, 58, 58)')
    expect(dark.zoomButton).toBe('rgba(50, 50, 50, 0.9)')
    expect(await inlineSvgColours()).toEqual({ ground: 'rgb(33, 33, 33)', box: 'rgb(222, 222, 222)', text: 'rgb(222, 222, 222)', coloured: 'rgb(255, 136, 0)' })

    await page.emulateMedia({ colorScheme: 'light' })
    await expect.poll(() => colours().then((c) => c.editorTheme)).toBe('cm-s-default')
    expect(await colours()).toMatchObject({ editor: 'rgb(255, 255, 255)', page: 'rgba(0, 0, 0, 0)', text: 'rgb(0, 0, 0)', divider: 'rgb(238, 238, 238)', chart: 'rgb(255, 255, 255)', chartText: 'rgb(0, 0, 0)' })
    expect(await inlineSvgColours()).toEqual({ ground: 'rgb(255, 255, 255)', box: 'rgb(0, 0, 0)', text: 'rgb(0, 0, 0)', coloured: 'rgb(255, 136, 0)' })

    await page.emulateMedia({ colorScheme: 'dark' })
    await expect.poll(() => colours().then((c) => c.editorTheme)).toBe('cm-s-material-darker')
  })

  it('saves the chart black on white, as Graphviz drew it', async () => {
    await page.emulateMedia({ colorScheme: 'dark' })
    await page.waitForSelector('#img > svg')
    await page.click('.float-btn')
    await expect.poll(() => page.evaluate(() => window.standInShell.writes.length)).toBe(1)
    const [{ contents: saved }] = await page.evaluate(() => window.standInShell.writes)
    expect(saved).toMatch(/^<\?xml [\s\S]*<\/svg>\n$/)
    expect(saved).toContain('<polygon fill="white" stroke="none"')
    expect(saved).toContain('stroke="black"')
    expect(saved).not.toMatch(/#212121|#dedede|rgb\(/)
  })
})
