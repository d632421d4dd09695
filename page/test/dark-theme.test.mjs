// The page under the desktop's dark preference, in Debian's Chromium with the preference
// emulated: the editor, the panes and the chart go dark and follow a change while the page
// runs; the saved SVG stays black on white.
import { describe, expect, it } from 'vitest'
import { SAMPLE_DOT, servePage, tabPerTest } from './page-harness.mjs'
import { pageColours } from './page-colours.mjs'

const served = servePage()
let page
// Each test sets the preference before the chart is drawn.
tabPerTest(served, (shown) => (page = shown.page), { selector: null })

// What the page's colours are now.
const colours = () => page.evaluate(pageColours)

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

  // The contrast of each text of the selectors named with the ground it is drawn on (its own
  // background and its ancestors', blended), as WCAG reckons it: { selector, text, ratio }.
  const contrasts = (selectors) =>
    page.evaluate((selectors) => {
      const rgba = (colour) => {
        const [r, g, b, a = 1] = colour.match(/[\d.]+/g).map(Number)
        return { r, g, b, a }
      }
      const over = (top, bottom) => ({
        r: top.r * top.a + bottom.r * (1 - top.a),
        g: top.g * top.a + bottom.g * (1 - top.a),
        b: top.b * top.a + bottom.b * (1 - top.a),
        a: 1,
      })
      const ground = (element) => {
        const layers = []
        for (let e = element; e; e = e.parentElement) layers.push(rgba(getComputedStyle(e).backgroundColor))
        return layers.reduceRight((below, layer) => over(layer, below), { r: 255, g: 255, b: 255, a: 1 })
      }
      const luminance = ({ r, g, b }) => {
        const [lr, lg, lb] = [r, g, b].map((c) => (c / 255 <= 0.03928 ? c / 255 / 12.92 : ((c / 255 + 0.055) / 1.055) ** 2.4))
        return 0.2126 * lr + 0.7152 * lg + 0.0722 * lb
      }
      return selectors.flatMap((selector) =>
        [...document.querySelectorAll(selector)].map((element) => {
          const back = ground(element)
          const text = over(rgba(getComputedStyle(element).color), back)
          const [light, dark] = [luminance(text), luminance(back)].sort((a, b) => b - a)
          return { selector, text: element.textContent.trim().slice(0, 40), ratio: Math.round(((light + 0.05) / (dark + 0.05)) * 100) / 100 }
        }),
      )
    }, selectors)

  const CHART_TEXTS = [
    '.file-bar button', '.function-picker-input', '.function-picker-line', '.function-picker-follow', '.chart-zoom button',
    '.syntax-error-notice', '.syntax-error-place', '.left-out-notice', '.left-out-entry', '.pane-notice span', '.export-btn', '.float-btn',
    '.CodeMirror .cm-comment',
  ]
  const LIST_TEXTS = ['.function-option-name', '.function-option-line']
  // Under the pointer: the rows of the picker's list and of the export menu take another ground.
  const HOVERED_TEXTS = ['.function-option:hover', '.export-list button:hover']
  const ERROR_TEXTS = ['.chart-error-headline', '.chart-error-location', '.chart-error-note', '.chart-error-details summary']

  it.each(['light', 'dark'])('keeps every text of the panes readable on its ground in the %s theme', async (colorScheme) => {
    await page.emulateMedia({ colorScheme })
    await page.waitForSelector('#img > svg')
    // A comment after the function, which moves none of the offsets below.
    const code = 'int main() {\n  if (a > 1 {\n  }\n  for (auto x : v) f(x);\n}\n// read a and b\n'
    const leftOut = [{ kind: 'for_range_loop', description: 'range-based for loop', offset: 33, length: 22, line: 4, column: 3, charted_on_request: true }]
    const outline = [{ name: 'main', qualified_name: 'main', signature: 'int main()', line: 1, column: 1, definition: { begin: 0, end: 58 }, body: { begin: 11, end: 58 } }]
    await page.evaluate(([code, answer, outline]) => {
      window.standInShell.answers[code] = answer
      window.standInShell.outlines[code] = outline
      document.querySelector('.CodeMirror').CodeMirror.setValue(code)
    }, [code, { ok: true, dot: SAMPLE_DOT, left_out: leftOut, syntax_error: { offset: 24, length: 0, line: 2, column: 12 } }, outline])
    await page.waitForSelector('.function-picker-line')
    await page.waitForSelector('.syntax-error-notice')
    await page.waitForSelector('.left-out-entry')
    // A failure's notice: the stand-in shell has no chart_text, so copying the DOT text fails.
    await page.locator('.export-btn').click()
    await page.locator('[data-export="copy-dot"]').click()
    await page.waitForSelector('.pane-notice-failure')
    const shown = await contrasts(CHART_TEXTS)
    await page.click('.function-picker-input')
    await page.waitForSelector('.function-option-active')
    shown.push(...(await contrasts(LIST_TEXTS)))
    await page.hover('.function-option')
    shown.push(...(await contrasts([HOVERED_TEXTS[0]])))
    await page.keyboard.press('Escape')
    await page.locator('.export-btn').click()
    await page.hover('[data-export="pdf"]')
    shown.push(...(await contrasts([HOVERED_TEXTS[1]])))
    await page.keyboard.press('Escape')
    const explanation = { headline: "goto to undefined label 'nowhere'", note: 'no charted statement carries the label' }
    await page.evaluate(([code, answer]) => {
      window.standInShell.answers[code] = answer
      document.querySelector('.CodeMirror').CodeMirror.setValue(code)
    }, ['int main() {\n  goto nowhere;\n}\n', { ok: false, message: 'unexpected outgoing edge\n  0 -> 1', span: { offset: 15, length: 13 }, explanation }])
    await page.waitForSelector('.chart-error')
    shown.push(...(await contrasts(ERROR_TEXTS)))
    expect(new Set(shown.map(({ selector }) => selector))).toEqual(new Set([...CHART_TEXTS, ...LIST_TEXTS, ...HOVERED_TEXTS, ...ERROR_TEXTS]))
    expect(shown.filter(({ ratio }) => ratio < 4.5)).toEqual([])
  })

  it("draws the keyboard's focus ring on every button and field in a colour seen on the dark ground", async () => {
    await page.emulateMedia({ colorScheme: 'dark' })
    await page.waitForSelector('#img > svg')
    // A text whose function is listed: the picker takes the focus too.
    const code = 'int main() {\n  f();\n}\n'
    const outline = [{ name: 'main', qualified_name: 'main', signature: 'int main()', line: 1, column: 1, definition: { begin: 0, end: 21 }, body: { begin: 11, end: 21 } }]
    await page.evaluate(([code, outline]) => {
      window.standInShell.outlines[code] = outline
      document.querySelector('.CodeMirror').CodeMirror.setValue(code)
    }, [code, outline])
    await page.waitForSelector('.function-picker-line')
    await page.click('.CodeMirror-code')
    await page.keyboard.press('Escape')
    const rings = []
    // Round the page once: the picker to the file bar's last button, the page itself between.
    for (let i = 0; i < 13; i++) {
      await page.keyboard.press('Tab')
      rings.push(
        await page.evaluate(() => {
          const focused = document.activeElement
          const style = getComputedStyle(focused)
          return { control: `${focused.localName}.${focused.className} ${focused.textContent.trim()}`, style: style.outlineStyle, colour: style.outlineColor, width: style.outlineWidth }
        }),
      )
    }
    const controls = rings.filter(({ control }) => /^(button|input)\./.test(control))
    // Open, Save, Save As, the picker, Follow caret, the four zoom buttons, Export and Save.
    expect(new Set(controls.map(({ control }) => control)), JSON.stringify(rings)).toHaveProperty('size', 11)
    for (const ring of controls) expect(ring, ring.control).toMatchObject({ style: 'solid', colour: 'rgb(122, 167, 224)', width: '2px' })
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
