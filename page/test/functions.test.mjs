// The function picker and follow-the-caret in Debian's Chromium: real layout, real keys and
// clicks, and the real editor's caret after non-ASCII text.
import { describe, expect, it } from 'vitest'
import { servePage, tabPerTest } from './page-harness.mjs'

const bytes = (text) => Buffer.byteLength(text, 'utf8')

// The application's list of `definitions` ([text, qualified name]) in `text`.
function outline(text, definitions) {
  return definitions.map(([definition, qualifiedName]) => {
    const at = text.indexOf(definition)
    const begin = bytes(text.slice(0, at))
    return {
      name: qualifiedName.split('::').pop(),
      qualified_name: qualifiedName,
      signature: definition.slice(0, definition.indexOf('{')).trim(),
      line: text.slice(0, at).split('\n').length,
      column: 3,
      definition: { begin, end: begin + bytes(definition) },
      body: { begin: begin + bytes(definition.slice(0, definition.indexOf('{'))), end: begin + bytes(definition) },
    }
  })
}
const chartOf = (label) => ({
  ok: true,
  dot: `digraph {\nD0 [shape=box, style=rounded, label="begin"];\n{rank = sink; D1 [shape=box, style=rounded, label="end"];}\nD4 [shape=box, label="${label}"];\nD4 -> D1;\nD0 -> D4;\n}\n`,
})

const AREA = 'double area() const { return w * h; }'
const GROW = 'void grow(double by) { w *= by; }'
const GROW_INT = 'void grow(int by) { w += by; }'
const MAIN = 'int main() { Shape s; }'
const TEXT = `// Formen: größer, 流程图 🙂🚀\nstruct Shape {\n  ${AREA}\n  ${GROW}\n  ${GROW_INT}\n};\n/* 🙂 */ ${MAIN}\n`
const NO_MAIN = TEXT.replace(MAIN, 'int x;')
const DEFINITIONS = [[AREA, 'Shape::area'], [GROW, 'Shape::grow'], [GROW_INT, 'Shape::grow']]
// The one statement of each function's chart, by signature.
const STATEMENT = { 'double area() const': 'return w * h;', 'void grow(double by)': 'w *= by;', 'void grow(int by)': 'w += by;', 'int main()': 'Shape s;' }

const served = servePage()
let page
tabPerTest(served, async (shown) => {
  page = shown.page
  const outlines = { [TEXT]: outline(TEXT, [...DEFINITIONS, [MAIN, 'main']]), [NO_MAIN]: outline(NO_MAIN, DEFINITIONS) }
  const chartsAt = Object.fromEntries(Object.values(outlines).flat().map((f) => [f.definition.begin, chartOf(STATEMENT[f.signature])]))
  await page.evaluate(([o, c, code, main]) => {
    Object.assign(window.standInShell, { outlines: o, chartsAt: c })
    window.standInShell.answers[code] = main
  }, [outlines, chartsAt, TEXT, chartOf('Shape s;')])
}, { selector: '#img' })

async function setText(text) {
  await page.evaluate((t) => document.querySelector('.CodeMirror').CodeMirror.setValue(t), text)
}
// The texts of the chart shown (the picture's SVG), once it holds `label`.
async function waitForChartOf(label) {
  await page.waitForFunction((wanted) => {
    const img = document.querySelector('#img')
    const svg = img?.src ? new TextDecoder().decode(Uint8Array.from(atob(img.src.split(',')[1].trim()), (c) => c.charCodeAt(0))) : document.querySelector('.container svg')?.outerHTML
    return svg?.includes(`>${wanted}<`)
  }, label, { timeout: 10000 })
}
const rect = (selector) => page.evaluate((s) => document.querySelector(s)?.getBoundingClientRect().toJSON() ?? null, selector)
// Clicks into the editor's text at `index` (UTF-16) of its text.
async function clickAt(index) {
  const point = await page.evaluate((i) => {
    const cm = document.querySelector('.CodeMirror').CodeMirror
    const { left, top, bottom } = cm.charCoords(cm.posFromIndex(i), 'window')
    return { x: left + 1, y: (top + bottom) / 2 }
  }, index)
  await page.mouse.click(point.x, point.y)
}

describe('the function picker', () => {
  it('stands above the chart, which ends above the Save button, and drops its list over the chart', async () => {
    await setText(TEXT)
    await waitForChartOf('Shape s;')
    const [picker, container, save] = [await rect('.function-picker'), await rect('.container'), await rect('.float-btn')]
    expect(picker.bottom).toBeLessThanOrEqual(container.top)
    expect(container.bottom).toBeLessThanOrEqual(save.top)
    expect(picker.top).toBeGreaterThanOrEqual(0)

    await page.click('.function-picker-input')
    const list = await rect('.function-picker-options')
    expect(list.top).toBeGreaterThanOrEqual(picker.top)
    expect(list.top).toBeLessThan(container.top + 10)
    expect(list.bottom).toBeLessThan(600)
    // Drawn over the chart: the element at the list's middle is one of its own.
    const over = await page.evaluate(({ x, y }) => !!document.elementFromPoint(x, y)?.closest('.function-picker-options'), {
      x: list.x + list.width / 2,
      y: list.y + list.height / 2,
    })
    expect(over).toBe(true)
    expect(await page.locator('.function-picker-options [role="option"]').allTextContents()).toEqual([
      'Shape::arealine 3',
      'Shape::growline 4',
      'Shape::growline 5',
      'mainline 7',
    ])
  })

  it('charts the overload chosen by typing part of its name and pressing keys', async () => {
    await setText(TEXT)
    await waitForChartOf('Shape s;')
    await page.click('.function-picker-input')
    await page.keyboard.type('GRO')
    await page.keyboard.press('ArrowDown')
    await page.keyboard.press('Enter')
    await waitForChartOf('w += by;')
    expect(await page.inputValue('.function-picker-input')).toBe('Shape::grow')
    expect(await page.textContent('.function-picker-line')).toBe('line 5')
    const call = (await page.evaluate(() => window.standInShell.generated)).at(-1)
    expect(call.functionAt).toBe(outline(TEXT, [[GROW_INT, 'Shape::grow']])[0].definition.begin)

    // Escape closes the list and leaves the choice as it was.
    await page.click('.function-picker-input')
    await page.keyboard.type('area')
    await page.keyboard.press('Escape')
    expect(await page.locator('.function-picker-options').count()).toBe(0)
    expect(await page.inputValue('.function-picker-input')).toBe('Shape::grow')
  })

  // The caret in main: a function picked has it at its start, one it is in already keeps it.
  it.each([
    ['keys', async () => {
      await page.keyboard.type('area')
      await page.keyboard.press('Enter')
    }, AREA],
    ['a click', () => page.click('.function-picker-options [role="option"]:nth-child(1)'), AREA],
    ['a click on the function the caret is in', () => page.click('.function-picker-options [role="option"]:nth-child(4)'), 'Shape s;'],
    ['Escape', () => page.keyboard.press('Escape'), 'Shape s;'],
  ])('gives the editor the keys back after leaving the picker with %s', async (_, leave, typedBefore) => {
    await setText(TEXT)
    await waitForChartOf('Shape s;')
    await clickAt(TEXT.indexOf('Shape s;'))
    await page.click('.function-picker-input')
    await leave()
    await page.keyboard.type('z')
    expect(await page.evaluate(() => document.activeElement.closest('.CodeMirror') !== null)).toBe(true)
    expect(await page.evaluate(() => document.querySelector('.CodeMirror').CodeMirror.getValue())).toBe(TEXT.replace(typedBefore, `z${typedBefore}`))
    expect(await page.inputValue('.function-picker-input')).not.toContain('z')
  })

  it('follows the caret clicked into a function after emoji and CJK text, and stays put outside', async () => {
    await setText(TEXT)
    await waitForChartOf('Shape s;')
    await clickAt(TEXT.indexOf('w *= by'))
    await waitForChartOf('w *= by;')
    expect(await page.inputValue('.function-picker-input')).toBe('Shape::grow')

    // The first column of the line of `};`: outside every function.
    const calls = (await page.evaluate(() => window.standInShell.generated)).length
    await clickAt(TEXT.indexOf('};'))
    await page.waitForTimeout(700)
    expect((await page.evaluate(() => window.standInShell.generated)).length).toBe(calls)

    await clickAt(TEXT.indexOf('Shape s;'))
    await waitForChartOf('Shape s;')
    // Off, the caret moves the chart no more.
    await page.click('.function-picker-follow input')
    await clickAt(TEXT.indexOf('w * h'))
    await page.waitForTimeout(700)
    expect(await page.inputValue('.function-picker-input')).toBe('main')
  })

  it('lists the functions under the message of a text without main; a click charts one', async () => {
    await setText(NO_MAIN)
    await page.waitForSelector('.function-fallback')
    expect(await page.textContent('.chart-error-headline')).toBe('target function not found')
    const [message, list] = [await rect('.chart-error'), await rect('.function-fallback')]
    expect(list.top).toBeGreaterThanOrEqual(message.bottom)
    await page.click('.function-fallback [role="option"]:nth-child(1)')
    await waitForChartOf('return w * h;')
    expect(await page.locator('.function-fallback').count()).toBe(0)
  })
})
