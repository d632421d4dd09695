// The chart pane's controls together, in Debian's Chromium at a small, a common and a large
// window: the left-out notice and its switch under the chart, and the syntax error notice above
// it, clear of the round Export and Save buttons and inside the window; a notice over none of the controls; the function
// picker's list readable in a narrow pane.
import { beforeEach, describe, expect, it } from 'vitest'
import { SAMPLE_DOT, servePage, shownTexts, tabPerTest } from './page-harness.mjs'

const SIZES = [
  { width: 500, height: 400 },
  { width: 800, height: 600 },
  { width: 1600, height: 1000 },
]

// A text whose chart leaves five statements out, and whose functions have long qualified names.
const CODE = 'int main() { for (auto x : v) f(x); }\nnamespace stats { struct Running { double variance() const; }; }\n'
const LEFT_OUT = [3, 4, 5, 6, 7].map((line) => ({
  kind: line % 2 ? 'for_range_loop' : 'try_statement',
  description: line % 2 ? 'range-based for loop' : 'try statement',
  offset: 13,
  length: 22,
  line,
  column: 14,
  charted_on_request: true,
}))
const NAMES = ['stats::Running::add', 'stats::Running::variance', 'stats::Running::mean', 'stats::first_outlier', 'main']
const OUTLINE = NAMES.map((qualifiedName, i) => ({
  name: qualifiedName.split('::').at(-1),
  qualified_name: qualifiedName,
  signature: `double ${qualifiedName}()`,
  line: 10 + i,
  column: 1,
  // Past the caret, which stays at the text's start: the chart follows it into none of them.
  definition: { begin: 40 + i, end: 41 + i },
  body: { begin: 40 + i, end: 41 + i },
}))

const served = servePage()
let page
tabPerTest(served, async (shown) => {
  page = shown.page
  await page.evaluate(([code, answer, outline]) => {
    window.standInShell.answers[code] = answer
    window.standInShell.outlines[code] = outline
    document.querySelector('.CodeMirror').CodeMirror.setValue(code)
  }, [CODE, { ok: true, dot: SAMPLE_DOT, left_out: LEFT_OUT }, OUTLINE])
  await page.waitForSelector('.left-out-switch')
  await expect.poll(() => page.locator('.function-picker-input').isDisabled()).toBe(false)
  expect(await shownTexts(page)).toContain('cin >> a >> b;')
})

const rects = (css) =>
  page.$$eval(css, (elements) =>
    elements.map((e) => {
      const { left, top, right, bottom } = e.getBoundingClientRect()
      return { left, top, right, bottom }
    }),
  )
// Resolves once two frames have been drawn: the resize handlers and the chart's refit after a
// change of the window or of the pane have then run.
const settled = () => page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))))
const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom

describe.each(SIZES)('in a window of $width × $height', (size) => {
  beforeEach(async () => {
    await page.setViewportSize(size)
    await settled()
  })

  it('shows the left-out notice and its switch under the chart, clear of Export and Save, inside the window', async () => {
    const buttons = [...(await rects('.export-btn')), ...(await rects('.float-btn'))]
    expect(buttons).toHaveLength(2)
    const parts = [...(await rects('.left-out-entry')), ...(await rects('.left-out-switch')), ...(await rects('.left-out-summary'))]
    expect(parts).toHaveLength(5)
    for (const part of parts) {
      for (const button of buttons) expect(overlap(part, button), JSON.stringify({ part, button })).toBe(false)
      expect(part.bottom).toBeLessThanOrEqual(size.height)
      expect(part.right).toBeLessThanOrEqual(size.width)
    }
    const [chart] = await rects('.chart-view')
    const [notice] = await rects('.left-out-notice')
    expect(chart.bottom).toBeLessThanOrEqual(notice.top)
    for (const button of buttons) expect(overlap(chart, button)).toBe(false)
    // Nothing of the page lies below the window, where it could only be scrolled to.
    expect(await page.evaluate(() => document.scrollingElement.scrollHeight)).toBeLessThanOrEqual(size.height)
  })

  it("sets the switch off from the list's end on the same line, and at the notice's left edge on a line of its own", async () => {
    const { notice, summaryEnd, box } = await page.evaluate(() => {
      const rect = (r) => ({ left: r.left, top: r.top, right: r.right, bottom: r.bottom })
      const lines = [...document.querySelector('.left-out-summary').getClientRects()]
      return {
        notice: rect(document.querySelector('.left-out-notice').getBoundingClientRect()),
        summaryEnd: rect(lines.at(-1)),
        box: rect(document.querySelector('.left-out-switch input').getBoundingClientRect()),
      }
    })
    // The check box's own margin, which the web engine gives it, is all there is before it then.
    if (box.top >= summaryEnd.bottom - 1) expect(box.left - notice.left, JSON.stringify({ notice, box })).toBeLessThanOrEqual(5)
    else expect(box.left - summaryEnd.right, JSON.stringify({ summaryEnd, box })).toBeGreaterThanOrEqual(8)
  })

  it('shows the syntax error notice under the chart beside the left-out notice, clear of Export and Save, inside the window', async () => {
    const broken = 'int main() { for (auto x : v) f(x); if (a > 1 { } }\n'
    const syntaxError = { offset: 47, length: 0, line: 1, column: 48 }
    await page.evaluate(([code, answer]) => {
      window.standInShell.answers[code] = answer
      document.querySelector('.CodeMirror').CodeMirror.setValue(code)
    }, [broken, { ok: true, dot: SAMPLE_DOT, left_out: LEFT_OUT, syntax_error: syntaxError }])
    await page.waitForSelector('.syntax-error-notice')
    await settled()
    const buttons = [...(await rects('.export-btn')), ...(await rects('.float-btn'))]
    const [notice] = await rects('.syntax-error-notice')
    for (const button of buttons) expect(overlap(notice, button), JSON.stringify({ notice, button })).toBe(false)
    expect(notice.bottom).toBeLessThanOrEqual(size.height)
    expect(notice.right).toBeLessThanOrEqual(size.width)
    const [chart] = await rects('.chart-view')
    const [leftOut] = await rects('.left-out-notice')
    expect(chart.bottom).toBeLessThanOrEqual(notice.top)
    expect(notice.bottom).toBeLessThanOrEqual(leftOut.top)
    expect(await page.evaluate(() => document.scrollingElement.scrollHeight)).toBeLessThanOrEqual(size.height)
  })

  it("shows a failure's notice over none of the pane's controls, with the chart below it", async () => {
    // The stand-in shell has no chart_text: copying the DOT text fails, and its notice stays.
    await page.locator('.export-btn').click()
    await page.locator('[data-export="copy-dot"]').click()
    await page.waitForSelector('.pane-notice-failure')
    await settled()
    const [notice] = await rects('.pane-notice')
    const controls = await rects('.function-picker-input, .function-picker-follow, .chart-zoom button, .export-btn, .float-btn')
    expect(controls).toHaveLength(8)
    for (const control of controls) expect(overlap(notice, control), JSON.stringify({ notice, control })).toBe(false)
    expect(notice.bottom).toBeLessThanOrEqual(size.height)
    const [chart] = await rects('.chart-view')
    expect(chart.top).toBeGreaterThanOrEqual(notice.bottom)
  })

  it('shows an unfolded error listing in the chart pane, many lines at once, no line cut, clear of the controls', async () => {
    const broken = 'int main() {\n  goto nowhere;\n}\n'
    const listing = [
      'unexpected outgoing edge: NodeIncidence { node: 7, successors: [8, 9], expected_successors: 1 }',
      ...Array.from({ length: 400 }, (_, i) => `    ${i} [ label = "Statement ${i} with a label long enough to run past a narrow pane" ]`),
    ].join('\n')
    const explanation = { headline: "goto to undefined label 'nowhere'", note: 'no charted statement carries the label; statements left out of the chart (such as throw or try) take their labels with them' }
    await page.evaluate(([code, answer]) => {
      window.standInShell.answers[code] = answer
      document.querySelector('.CodeMirror').CodeMirror.setValue(code)
    }, [broken, { ok: false, message: listing, span: { offset: 15, length: 13 }, explanation }])
    await page.click('.chart-error-details summary')
    await settled()
    const shown = await page.evaluate(() => {
      const box = document.querySelector('.chart-error')
      const pre = box.querySelector('pre')
      const area = box.getBoundingClientRect()
      const text = pre.getBoundingClientRect()
      const lineHeight = parseFloat(getComputedStyle(pre).lineHeight) || 1.2 * parseFloat(getComputedStyle(pre).fontSize)
      const summary = box.querySelector('summary').getBoundingClientRect()
      return {
        linesInView: (Math.min(area.bottom, text.bottom) - Math.max(area.top, text.top)) / lineHeight,
        summaryInView: summary.top >= area.top && summary.bottom <= area.bottom,
        cutSideways: box.scrollWidth > box.clientWidth || pre.scrollWidth > pre.clientWidth,
      }
    })
    expect(shown.linesInView).toBeGreaterThanOrEqual(10)
    expect(shown.summaryInView).toBe(true)
    expect(shown.cutSideways).toBe(false)
    const [panel] = await rects('.chart-error')
    const controls = await rects('.function-picker-input, .function-picker-follow, .export-btn, .float-btn')
    for (const control of controls) expect(overlap(panel, control), JSON.stringify({ panel, control })).toBe(false)
    expect(panel.bottom).toBeLessThanOrEqual(size.height)
    expect(await page.evaluate(() => document.scrollingElement.scrollHeight)).toBeLessThanOrEqual(size.height)
  })

  it("says that the chosen function is gone on a line of its own, the chart below it, clear of the zoom buttons", async () => {
    await page.locator('.function-picker-input').click()
    await page.keyboard.type('variance')
    await page.keyboard.press('Enter')
    await expect.poll(() => page.inputValue('.function-picker-input')).toBe('stats::Running::variance')
    // The same text without the function's namespace: main is charted, and the picker says why.
    const without = CODE.replace(/namespace stats[^\n]*\n/, '')
    await page.evaluate(([code, answer]) => {
      window.standInShell.answers[code] = answer
      document.querySelector('.CodeMirror').CodeMirror.setValue(code)
    }, [without, { ok: true, dot: SAMPLE_DOT, left_out: LEFT_OUT }])
    await page.waitForSelector('.function-picker-gone')
    await settled()
    const [notice] = await rects('.function-picker-gone')
    const [chart] = await rects('.chart-view')
    const controls = await rects('.function-picker-input, .function-picker-follow, .chart-zoom button, .export-btn, .float-btn')
    expect(controls).toHaveLength(8)
    for (const control of controls) expect(overlap(notice, control), JSON.stringify({ notice, control })).toBe(false)
    expect(chart.top).toBeGreaterThanOrEqual(notice.bottom)
    expect(notice.right).toBeLessThanOrEqual(size.width)
    expect(await page.evaluate(() => document.scrollingElement.scrollHeight)).toBeLessThanOrEqual(size.height)
  })

  it("gives the charted function's name all the picker's box but its line number, and ends a longer one in …", async () => {
    await page.locator('.function-picker-input').click()
    await page.keyboard.type('first')
    await page.keyboard.press('Enter')
    await expect.poll(() => page.inputValue('.function-picker-input')).toBe('stats::first_outlier')
    await settled()
    const box = await page.evaluate(() => {
      const input = document.querySelector('.function-picker-input')
      const line = document.querySelector('.function-picker-line').getBoundingClientRect()
      const style = getComputedStyle(input)
      const rect = input.getBoundingClientRect()
      return {
        textRight: rect.left + input.clientLeft + input.clientWidth - parseFloat(style.paddingRight),
        lineLeft: line.left,
        lineWidth: line.width,
        overflow: style.textOverflow,
      }
    })
    // The name ends before the line number, with no more than a small gap between.
    expect(box.textRight).toBeLessThanOrEqual(box.lineLeft)
    expect(box.lineLeft - box.textRight).toBeLessThanOrEqual(12)
    expect(box.overflow).toBe('ellipsis')
  })

  it("lists each function's whole qualified name in the picker", async () => {
    await page.locator('.function-picker-input').click()
    const names = page.locator('.function-picker-options .function-option-name')
    await expect.poll(() => names.count()).toBe(NAMES.length)
    // Each part of a name up to its "::" on one line: a wrapped name breaks after a "::".
    const linesOf = (node) => {
      const range = document.createRange()
      range.selectNodeContents(node)
      return new Set([...range.getClientRects()].map((r) => Math.round(r.top))).size
    }
    const shown = await names.evaluateAll(
      (elements, lines) => {
        const count = new Function(`return ${lines}`)()
        return elements.map((e) => ({
          text: e.textContent,
          cut: e.scrollWidth > e.clientWidth,
          right: e.getBoundingClientRect().right,
          partsOnOneLine: [...e.childNodes].filter((n) => n.nodeType === Node.TEXT_NODE && n.textContent).every((n) => count(n) === 1),
        }))
      },
      linesOf.toString(),
    )
    expect(shown.map(({ text }) => text)).toEqual(NAMES)
    for (const name of shown) {
      expect(name.cut, name.text).toBe(false)
      expect(name.partsOnOneLine, name.text).toBe(true)
      expect(name.right).toBeLessThanOrEqual(size.width)
    }
  })
})
