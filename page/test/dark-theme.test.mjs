// The page under the desktop's dark preference, in Debian's Chromium with the preference
// emulated: the editor, the panes and the chart go dark and follow a change while the page
// runs; the saved SVG stays black on white.
import { describe, expect, it } from 'vitest'
import { servePage, tabPerTest } from './page-harness.mjs'

const served = servePage()
let page
// Each test sets the preference before the chart is drawn.
tabPerTest(served, (shown) => (page = shown.page), { selector: null })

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
      chart: style('#img > svg').filter,
      saveButton: style('.float-btn').backgroundColor,
      zoomButton: style('.chart-zoom button').backgroundColor,
      fileButton: style('.file-bar button').backgroundColor,
      exportButton: style('.export-btn').backgroundColor,
    }
  })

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
      chart: 'invert(0.87) hue-rotate(180deg)',
    })
    expect(dark.saveButton).toBe('rgb(58, 58, 58)')
    expect(dark.zoomButton).toBe('rgba(50, 50, 50, 0.9)')
    expect(dark.fileButton).toBe('rgb(51, 51, 51)')
    expect(dark.exportButton).toBe('rgb(58, 58, 58)')

    await page.emulateMedia({ colorScheme: 'light' })
    await expect.poll(() => colours().then((c) => c.editorTheme)).toBe('cm-s-default')
    expect(await colours()).toMatchObject({ editor: 'rgb(255, 255, 255)', page: 'rgba(0, 0, 0, 0)', text: 'rgb(0, 0, 0)', divider: 'rgb(238, 238, 238)', chart: 'none' })

    await page.emulateMedia({ colorScheme: 'dark' })
    await expect.poll(() => colours().then((c) => c.editorTheme)).toBe('cm-s-material-darker')
  })

  it('shows the chart on the ground of the view around it, not as a slab of another shade', async () => {
    await page.emulateMedia({ colorScheme: 'dark' })
    await page.waitForSelector('#img > svg')
    await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))))
    const view = await page.locator('.chart-view').boundingBox()
    const picture = await page.locator('#img > svg').boundingBox()
    // The sample's chart stands in the middle, narrower than the view: a corner of its ground
    // (Graphviz's margin, no stroke there), and the view left of it.
    expect(picture.x).toBeGreaterThan(view.x + 8)
    const png = await page.screenshot({ clip: view })
    const points = [
      [picture.x - view.x + 2, picture.y - view.y + 2],
      [4, view.height / 2],
    ]
    const [ground, around] = await page.evaluate(async ([data, points]) => {
      const image = new Image()
      image.src = `data:image/png;base64,${data}`
      await image.decode()
      const canvas = document.createElement('canvas')
      Object.assign(canvas, { width: image.width, height: image.height })
      const context = canvas.getContext('2d')
      context.drawImage(image, 0, 0)
      return points.map(([x, y]) => [...context.getImageData(Math.round(x), Math.round(y), 1, 1).data.slice(0, 3)])
    }, [png.toString('base64'), points])
    expect(ground).toEqual([33, 33, 33])
    expect(around).toEqual(ground)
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
