// The built page in Debian's Chromium, with a stand-in shell answering the page's calls.
import { describe, expect, it } from 'vitest'
import { SAMPLE_DOT, SAMPLE_PROGRAM, servePage, shownTexts, tabPerTest } from './page-harness.mjs'
const GRIP =
  'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAUAAAAeCAYAAADkftS9AAAAIklEQVQoU2M4c+bMfxAGAgYYmwGrIIiDjrELjpo5aiZeMwF+yNnOs5KSvgAAAABJRU5ErkJggg=='

const served = servePage()
let tab
let page
tabPerTest(served, (shown) => {
  tab = shown
  page = shown.page
}, { selector: '#img', localOnly: true })

const rect = (selector) =>
  page.evaluate((s) => document.querySelector(s).getBoundingClientRect().toJSON(), selector)
const shell = () => page.evaluate(() => window.standInShell)
// Replaces the editor's text the way a paste over a full selection does.
const replaceText = (text) =>
  page.evaluate((t) => document.querySelector('.CodeMirror').CodeMirror.setValue(t), text)
async function dragGutterTo(x) {
  const gutter = await rect('.gutter')
  await page.mouse.move(gutter.x + gutter.width / 2, gutter.y + 100)
  await page.mouse.down()
  await page.mouse.move(x, gutter.y + 100, { steps: 5 })
  await page.mouse.up()
}

describe('the page at start', () => {
  it('shows the sample and its flowchart, laid out by the real Graphviz module', async () => {
    expect(await page.title()).toBe('tarnwick-gui')
    const lineNumbers = await page.locator('.CodeMirror-linenumber').allTextContents()
    expect(lineNumbers.filter((n) => n !== '').slice(-8)).toEqual(['1', '2', '3', '4', '5', '6', '7', '8'])
    expect(await page.evaluate(() => document.querySelector('.CodeMirror').CodeMirror.getValue())).toBe(SAMPLE_PROGRAM)

    expect(await shownTexts(page)).toEqual(expect.arrayContaining(['begin', 'end', 'int a, b;', 'cin >> a >> b;', 'cout << a + b << endl;']))
    const drawn = await rect('#img > svg')
    expect(drawn.width > 0 && drawn.height > 0).toBe(true)

    // The initial fill is not an edit: only the start-up regeneration reached the shell.
    await page.waitForTimeout(700)
    expect((await shell()).generated.map((call) => call.code)).toEqual([SAMPLE_PROGRAM])
  })

  it('configures the editor without fold gutter or active-line highlight, in its own font', async () => {
    expect(await page.locator('.CodeMirror-foldgutter, .CodeMirror-activeline').count()).toBe(0)
    const style = await page.$eval('#split-0', (pane) => {
      const editor = getComputedStyle(pane.querySelector('.CodeMirror'))
      const box = getComputedStyle(pane)
      return {
        classes: pane.className,
        fontFamily: editor.fontFamily,
        fontSize: editor.fontSize,
        border: box.border,
        radius: box.borderRadius,
        mode: pane.querySelector('.CodeMirror').CodeMirror.getOption('mode'),
      }
    })
    expect(style).toEqual({
      classes: 'codemirror-container bordered width-auto editor',
      fontFamily: '"Fira Code", "JetBrains Mono", Consolas, monospace, "Noto Sans Mono CJK SC", "WenQuanYi Micro Hei Mono"',
      fontSize: '14px',
      border: '1px solid rgb(221, 221, 221)',
      radius: '4px',
      mode: 'text/x-c++src',
    })
  })
})

describe('the split layout', () => {
  it('puts the panes at half the width each around a 10-pixel gutter', async () => {
    const [left, gutter, right, split] = await Promise.all(['#split-0', '.gutter', '#split-1', '.split'].map(rect))
    const gutterStyle = await page.$eval('.gutter', (g) => ({
      classes: g.className,
      width: g.style.width,
      image: getComputedStyle(g).backgroundImage,
      cursor: getComputedStyle(g).cursor,
      between: g.previousElementSibling.id === 'split-0' && g.nextElementSibling.id === 'split-1',
    }))
    expect(gutterStyle).toEqual({
      classes: 'gutter gutter-horizontal',
      width: '10px',
      image: `url("${GRIP}")`,
      cursor: 'col-resize',
      between: true,
    })
    expect(await page.$$eval('#split-0, #split-1', (panes) => panes.map((p) => p.style.width))).toEqual([
      'calc(50% - 5px)',
      'calc(50% - 5px)',
    ])
    expect([left.width, gutter.width, right.width]).toEqual([(split.width - 10) / 2, 10, (split.width - 10) / 2])
    expect([gutter.left, right.left]).toEqual([left.right, gutter.right])
  })

  it.each([
    ['the far left', 0, 200],
    ['just within the snap distance', 8 + 5 + 200 + 30, 200],
    ['just past the snap distance', 8 + 5 + 200 + 32, 232],
  ])('leaves the editor its width after a drag to %s', async (_, x, width) => {
    const split = await rect('.split')
    await dragGutterTo(x)
    expect((await rect('#split-0')).width).toBe(width)
    expect((await rect('#split-1')).width).toBe(split.width - 10 - width)
  })

  it('keeps the proportion when the window is resized', async () => {
    await dragGutterTo(8 + 5 + 200)
    const before = (await rect('#split-0')).width / (await rect('.split')).width
    await page.setViewportSize({ width: 1200, height: 600 })
    const after = (await rect('#split-0')).width / (await rect('.split')).width
    expect(after).toBeCloseTo(before, 2)
  })
})

describe('the editor', () => {
  it('indents the line after "int main() {" by 2 spaces and regenerates', async () => {
    await page.evaluate(() => {
      const editor = document.querySelector('.CodeMirror').CodeMirror
      editor.focus()
      editor.setCursor({ line: 2, ch: 'int main() {'.length })
    })
    await page.keyboard.press('Enter')
    const lines = await page.evaluate(() => document.querySelector('.CodeMirror').CodeMirror.getValue().split('\n'))
    expect(lines.slice(2, 5)).toEqual(['int main() {', '  ', '  int a, b;'])
    await page.waitForFunction(() => window.standInShell.generated.length === 2)
    expect((await shell()).generated[1].code).toBe(lines.join('\n'))
  })

  it('reports nothing for an edit that leaves the text as it was', async () => {
    await page.evaluate(() => {
      const editor = document.querySelector('.CodeMirror').CodeMirror
      editor.replaceRange('i', { line: 2, ch: 0 }, { line: 2, ch: 1 })
      editor.setValue(editor.getValue())
    })
    await page.waitForTimeout(700)
    expect((await shell()).generated).toHaveLength(1)
  })

  it('keeps its height at the window height minus 24 pixels, the bar above the text included', async () => {
    for (const height of [600, 400, 700]) {
      await page.setViewportSize({ width: 800, height })
      await page.waitForFunction(
        (h) => document.querySelector('.CodeMirror').offsetHeight + document.querySelector('.editor-bar').offsetHeight === h - 24,
        height,
      )
      expect(await page.$eval('#split-0', (pane) => pane.style.height)).toBe(`${height - 24}px`)
    }
  })

  it('reports a pasted text once, as a whole, and regenerates at once and 500 ms later', async () => {
    const text = `int main() {\n${'  x++;\n'.repeat(2000)}}\n`
    await replaceText(text)
    await page.waitForTimeout(1200)
    const calls = (await shell()).generated.slice(1)
    expect(calls.map((call) => call.code)).toEqual([text, text])
    expect(calls[1].at - calls[0].at).toBeGreaterThanOrEqual(490)
  })
})

describe('the flowchart pane', () => {
  it('shows an error message with markup as plain text, and the picture after the next success', async () => {
    const message = '<b id="bold">not bold</b><img src="x" onerror="window.injected = true"> &amp;'
    await replaceText(`FAIL:${message}`)
    await page.waitForSelector('#img', { state: 'detached' })
    expect(await page.locator('.container > div').textContent()).toBe(message)
    expect(await page.locator('#bold, .container img').count()).toBe(0)
    expect(await page.evaluate(() => window.injected)).toBeUndefined()

    await replaceText(SAMPLE_PROGRAM)
    await page.waitForSelector('#img')
    expect(await page.locator('.container > .chart-error').count()).toBe(0)
  })

  it('loads the Graphviz module once for all its renderings', async () => {
    const other = SAMPLE_PROGRAM.replace('int a, b;', 'int c;')
    await page.evaluate(([code, dot]) => (window.standInShell.answers[code] = { ok: true, dot }), [other, SAMPLE_DOT.replace('int a, b;', 'int c;')])
    for (const text of ['FAIL:one', other, 'FAIL:two', SAMPLE_PROGRAM]) {
      await replaceText(text)
      await page.waitForSelector('#img', { state: text.startsWith('FAIL') ? 'detached' : 'attached' })
    }
    expect(tab.requests.filter((p) => p === '/graphvizlib.wasm')).toHaveLength(1)
    expect(tab.requests.slice(0, 3)).toEqual(['/', expect.stringMatching(/^\/js\/app\.[0-9a-f]{8}\.js$/),
      expect.stringMatching(/^\/css\/app\.[0-9a-f]{8}\.css$/)])
  })

  it('shows "target function not found" for an empty editor', async () => {
    await replaceText('')
    await page.waitForSelector('#img', { state: 'detached' })
    expect(await page.locator('.container > div').textContent()).toBe('target function not found')
    expect((await shell()).generated.at(-1).code).toBe('')
  })

  it('gives the chart 90 % of the window height, or up to the Save button, and shows a small chart at its own size, centred', async () => {
    const shown = await page.evaluate(() => {
      const box = (element) => element.getBoundingClientRect()
      const [container, view, svg] = ['.container', '.chart-view', '#img > svg'].map((s) => box(document.querySelector(s)))
      // Less the function picker's row above it.
      const fullHeight = Math.min(0.9 * window.innerHeight - 36, window.innerHeight - 124)
      const zoomBottom = Math.max(...[...document.querySelectorAll('.chart-zoom button')].map((b) => box(b).bottom))
      const natural = document.querySelector('#img > svg').height.baseVal
      natural.convertToSpecifiedUnits(SVGLength.SVG_LENGTHTYPE_PX)
      return {
        containerHeight: container.height / fullHeight,
        viewFills: view.height === container.height && view.width === container.width,
        // At its own size, or, a little taller than the room below the zoom buttons, fitted into it.
        ownSize:
          Math.abs(svg.height - natural.valueInSpecifiedUnits) < 0.5 ||
          (svg.height < natural.valueInSpecifiedUnits && svg.height > 0.9 * natural.valueInSpecifiedUnits && svg.top >= zoomBottom && Math.abs(svg.bottom - view.bottom) < 1),
        // Across the pane, and down the room below the zoom buttons (a few pixels under them).
        centred: [Math.abs(svg.left - view.left - (view.right - svg.right)) < 1, Math.abs(svg.top - zoomBottom - (view.bottom - svg.bottom)) < 5],
      }
    })
    expect(shown).toEqual({ containerHeight: 1, viewFills: true, ownSize: true, centred: [true, true] })
  })

  it('keeps the Save button 16 pixels from the bottom right corner', async () => {
    const corner = async () => {
      const button = await rect('.float-btn')
      const view = await page.evaluate(() => [document.documentElement.clientWidth, window.innerHeight])
      return [view[0] - button.right, view[1] - button.bottom, button.width, button.height]
    }
    expect(await page.locator('.float-btn').textContent()).toBe(' Save ')
    expect(await corner()).toEqual([16, 16, 56, 56])
    await dragGutterTo(300)
    await page.setViewportSize({ width: 1000, height: 450 })
    expect(await corner()).toEqual([16, 16, 56, 56])
  })

  it("tells the round Save button from the file bar's: each button sharing its label with another says in its title what it does", async () => {
    const buttons = await page.$$eval('button', (all) => all.map((b) => ({ label: b.textContent.trim(), title: b.title })))
    const shared = buttons.filter((b) => buttons.filter((other) => other.label === b.label).length > 1)
    expect(shared.map((b) => b.label)).toEqual(['Save', 'Save'])
    expect(shared.every((b) => b.title !== '')).toBe(true)
    expect(new Set(shared.map((b) => b.title)).size, JSON.stringify(shared)).toBe(shared.length)
  })

  it("saves Graphviz's SVG text of the shown picture to the chosen file", async () => {
    await page.click('.float-btn')
    await page.waitForFunction(() => window.standInShell.writes.length === 1)
    const { dialogs, writes } = await shell()
    expect(dialogs).toEqual([
      { title: 'Save your SVG file', filters: [{ name: 'SVG Files', extensions: ['svg'] }], name: 'main.svg', kind: 'chart' },
    ])
    expect(writes.map((w) => w.path)).toEqual(['/tmp/flowchart.svg'])
    const saved = writes[0].contents
    expect(saved.startsWith('<?xml version="1.0" encoding="UTF-8" standalone="no"?>')).toBe(true)
    const savedTexts = await page.evaluate((text) => [...new DOMParser().parseFromString(text, 'image/svg+xml').querySelectorAll('text')].map((t) => t.textContent), saved)
    expect(savedTexts).toEqual(await shownTexts(page))
  })
})
