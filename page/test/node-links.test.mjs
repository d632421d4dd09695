// Boxes and statements linked both ways, and errors marked in place, in Debian's Chromium with
// the real Graphviz module: the stand-in shell answers with the chart and its nodes' byte
// ranges as the application gives them.
import { describe, expect, it } from 'vitest'
import { servePage, tabPerTest } from './page-harness.mjs'

const utf8 = (text) => new TextEncoder().encode(text).length

// Lines of CJK, accented and emoji text (surrogate pairs) above the function, enough to scroll.
const PREAMBLE = Array.from({ length: 60 }, (_, i) => `// ${i}: 流程图 café naïve 🙂🚀 한국어\n`).join('')

// A function of `statements` in a row, with the DOT text the library writes for it and each
// node's bytes in the code, as generate_chart answers them.
function chartOf(statements) {
  const code = `${PREAMBLE}int main() {\n${statements.map((s) => `  ${s}\n`).join('')}}\n`
  const ids = statements.map((_, i) => `D${4 + 2 * i}`)
  const escape = (text) => text.replaceAll('"', '\\"')
  const dot = [
    'digraph {',
    'D0 [shape=box, style=rounded, label="begin"];',
    '{rank = sink; D1 [shape=box, style=rounded, label="end"];}',
    ...statements.map((s, i) => `${ids[i]} [shape=box, label="${escape(s)}"];`),
    ...ids.slice(1).map((id, i) => `${ids[i]} -> ${id};`),
    `${ids.at(-1)} -> D1;`,
    `D0 -> ${ids[0]};`,
    '}',
    '',
  ].join('\n')
  const at = (text, from = 0) => ({ offset: utf8(code.slice(0, code.indexOf(text, from))), length: utf8(text) })
  const body = code.indexOf('int main()')
  const nodes = [
    { id: 'D0', ...at('int main()') },
    { id: 'D1', offset: utf8(code) - 2, length: 1 },
    ...statements.map((s, i) => ({ id: ids[i], ...at(s, body) })),
  ]
  return { code, answer: { ok: true, dot, nodes }, ids }
}

const STATEMENTS = Array.from({ length: 40 }, (_, i) => (i % 3 ? `x${i} = f("é${i}", '流');` : `puts("你好 🙂 ${i}");`))
const CHART = chartOf(STATEMENTS)
const idOf = (statement) => CHART.ids[STATEMENTS.indexOf(statement)]

const served = servePage()
let page
tabPerTest(served, async (shown) => {
  page = shown.page
  await page.evaluate(([c, a]) => {
    window.standInShell.answers[c] = a
    document.querySelector('.CodeMirror').CodeMirror.setValue(c)
  }, [CHART.code, CHART.answer])
  await page.waitForFunction((n) => document.querySelectorAll('#img > svg g.node').length === n, STATEMENTS.length + 2)
})

const box = (id) => page.locator(`#img > svg g.node[data-title="${id}"]`)
const classedBoxes = (name) =>
  page.$$eval(`#img > svg g.node.${name}`, (groups) => groups.map((g) => g.getAttribute('data-title')))
// The editor's selection, and whether its first line is scrolled into the editor's view.
const selection = () =>
  page.evaluate(() => {
    const editor = document.querySelector('.CodeMirror').CodeMirror
    const { top, clientHeight } = editor.getScrollInfo()
    const line = editor.heightAtLine(editor.getCursor('from').line, 'local')
    return { text: editor.getSelection(), visible: line >= top && line < top + clientHeight, focused: editor.hasFocus() }
  })
// Whether the box lies wholly inside the chart's viewport.
const inView = (id) =>
  box(id).evaluate((group) => {
    const shape = group.getBoundingClientRect()
    const view = group.closest('.chart-view').getBoundingClientRect()
    return shape.top >= view.top && shape.bottom <= view.bottom && shape.left >= view.left && shape.right <= view.right
  })
// Scrolls the editor to the last occurrence of `text` (the editor draws only the lines in view).
const scrollEditorTo = (text) =>
  page.evaluate((t) => {
    const editor = document.querySelector('.CodeMirror').CodeMirror
    editor.scrollIntoView(editor.posFromIndex(editor.getValue().lastIndexOf(t)), 50)
  }, text)
const caretOn = (text, after = 2) =>
  page.evaluate(
    ([t, a]) => {
      const editor = document.querySelector('.CodeMirror').CodeMirror
      editor.focus()
      editor.setCursor(editor.posFromIndex(editor.getValue().lastIndexOf(t) + a))
    },
    [text, after],
  )

describe('a click on a box', () => {
  it('selects its statement in the editor, scrolled into view, while the chart keeps the keys', async () => {
    const statement = STATEMENTS[37]
    await page.keyboard.press('Escape')
    await box(idOf(statement)).click()
    expect(await selection()).toEqual({ text: statement, visible: true, focused: false })
    // The chart's zoom keys zoom; none of them replaces the selected statement.
    const scale = () => page.$eval('#img > svg', (svg) => svg.getBoundingClientRect().width)
    const before = await scale()
    await page.keyboard.press('+')
    expect(await scale()).toBeGreaterThan(before)
    expect(await page.evaluate(() => document.querySelector('.CodeMirror').CodeMirror.getValue())).toBe(CHART.code)
    await page.keyboard.press('0')
    await box('D0').click()
    expect((await selection()).text).toBe('int main()')
  })
})

describe('the caret', () => {
  it("highlights its statement's box, and brings the box into view when it moves onto another", async () => {
    // Actual size: the 40 boxes are far taller than the pane.
    await page.locator('.chart-zoom-actual').click()
    await caretOn(STATEMENTS[0])
    expect(await classedBoxes('node-link-current')).toEqual([idOf(STATEMENTS[0])])
    expect(await inView(idOf(STATEMENTS[0]))).toBe(true)
    const last = STATEMENTS.at(-1)
    expect(await inView(idOf(last))).toBe(false)
    await caretOn(last)
    expect(await classedBoxes('node-link-current')).toEqual([idOf(last)])
    await page.waitForFunction(() => true) // one turn for the view's transform
    expect(await inView(idOf(last))).toBe(true)
    const shape = () =>
      box(idOf(last)).evaluate((g) => {
        const style = getComputedStyle(g.querySelector('polygon'))
        return { fill: style.fill, strokeWidth: style.strokeWidth, text: getComputedStyle(g.querySelector('text')).fill }
      })
    expect(await shape()).toEqual({ fill: 'rgb(219, 232, 255)', strokeWidth: '3px', text: 'rgb(0, 0, 0)' })
    // Under the dark preference the picture is inverted as a whole, the highlight with it: its
    // colours stay those of the light picture, under the chart's filter.
    await page.emulateMedia({ colorScheme: 'dark' })
    expect(await shape()).toEqual({ fill: 'rgb(219, 232, 255)', strokeWidth: '3px', text: 'rgb(0, 0, 0)' })
    expect(await page.$eval('#img > svg', (chart) => getComputedStyle(chart).filter)).toBe('invert(0.87) hue-rotate(180deg)')
    await page.emulateMedia({ colorScheme: 'light' })

    // Off the statements (the indentation before one), no box is highlighted.
    await caretOn(last, -1)
    expect(await classedBoxes('node-link-current')).toEqual([])
  })
})

describe('a box brought into view', () => {
  // The box's outline as painted (half its stroke lies outside its shape's geometry), and how
  // far each of its sides stands inside the chart's viewport.
  const clearance = (id) =>
    box(id).evaluate((group) => {
      const shape = group.querySelector('polygon')
      const half = (parseFloat(getComputedStyle(shape).strokeWidth) * shape.getScreenCTM().a) / 2
      const drawn = shape.getBoundingClientRect()
      const view = group.closest('.chart-view').getBoundingClientRect()
      return Math.min(drawn.top - half - view.top, view.bottom - drawn.bottom - half, drawn.left - half - view.left, view.right - drawn.right - half)
    })
  // Moves the chart by whole pixels with the wheel, so that the shape of box `id` ends `inside`
  // pixels inside the viewport's edge `edge`.
  async function placeAtEdge(id, edge, inside) {
    const [shape, view] = await box(id).evaluate((group) => [group.querySelector('polygon').getBoundingClientRect().toJSON(), group.closest('.chart-view').getBoundingClientRect().toJSON()])
    await page.mouse.move(view.left + 10, view.top + view.height / 2)
    await page.mouse.wheel(0, edge === 'bottom' ? shape.bottom - view.bottom + inside : shape.top - view.top - inside)
    await expect.poll(() => box(id).evaluate((group, e) => {
      const drawn = group.querySelector('polygon').getBoundingClientRect()
      const v = group.closest('.chart-view').getBoundingClientRect()
      return Math.round(e === 'bottom' ? v.bottom - drawn.bottom : drawn.top - v.top)
    }, edge)).toBe(inside)
  }

  it.each([
    ['its shape at the bottom edge', 25, 'bottom', 0],
    ['its shape a pixel above the bottom edge', 25, 'bottom', 1],
    ['its shape at the top edge', 15, 'top', 0],
    ['its shape 2 pixels below the top edge', 15, 'top', 2],
  ])('shows its whole outline, highlighted, with a margin: %s', async (_, index, edge, inside) => {
    await page.locator('.chart-zoom-actual').click()
    const id = idOf(STATEMENTS[index])
    await placeAtEdge(id, edge, inside)
    await caretOn(STATEMENTS[index])
    expect(await classedBoxes('node-link-current')).toEqual([id])
    await expect.poll(() => clearance(id)).toBeGreaterThanOrEqual(4)
  })
})

describe('hovering', () => {
  it('marks the text of the box under the pointer, and the box of the text under it', async () => {
    const statement = STATEMENTS[2]
    await scrollEditorTo(statement)
    await box(idOf(statement)).hover()
    expect(await page.$$eval('.node-link-text-hover', (marks) => marks.map((m) => m.textContent).join(''))).toBe(statement)
    expect(await classedBoxes('node-link-hover')).toEqual([idOf(statement)])

    const target = await page.evaluate((t) => {
      const editor = document.querySelector('.CodeMirror').CodeMirror
      const at = editor.posFromIndex(editor.getValue().lastIndexOf(t) + 5)
      editor.scrollIntoView(at, 50)
      return editor.charCoords(at, 'window')
    }, STATEMENTS[6])
    await page.mouse.move(target.left + 1, (target.top + target.bottom) / 2)
    await page.waitForFunction((id) => document.querySelector('#img > svg g.node.node-link-hover')?.getAttribute('data-title') === id, idOf(STATEMENTS[6]))
    expect(await page.locator('.node-link-text-hover').count()).toBe(0)

    // Right of the line's end is no text: the statement's box is no longer marked.
    const editorBox = await page.locator('.CodeMirror').boundingBox()
    await page.mouse.move(editorBox.x + editorBox.width - 30, (target.top + target.bottom) / 2)
    await page.waitForFunction(() => !document.querySelector('#img > svg g.node.node-link-hover'))
  })
})

describe('an error', () => {
  it('is marked in place: the statement underlined, a marker in the gutter, the explanation on hover', async () => {
    const code = `${PREAMBLE}int main() {\n  x++;\n  break;\n}\n`
    const span = { offset: utf8(code.slice(0, code.indexOf('break;'))), length: 6 }
    const explanation = { headline: 'break statement not within a loop or switch', note: 'a break leaves the innermost loop or switch', span }
    await page.evaluate(([c, a]) => {
      window.standInShell.answers[c] = a
      document.querySelector('.CodeMirror').CodeMirror.setValue(c)
    }, [code, { ok: false, message: 'unexpected break', span, explanation }])
    await page.locator('.chart-error-headline').waitFor()
    await scrollEditorTo('break;')
    const mark = page.locator('.chart-error-mark')
    await mark.first().waitFor()
    expect((await mark.allTextContents()).join('')).toBe('break;') // in the highlighter's spans
    const title = `${explanation.headline}\n${explanation.note}`
    expect(await mark.first().getAttribute('title')).toBe(title)
    expect(await mark.first().evaluate((m) => getComputedStyle(m).textDecorationLine)).toBe('underline')
    const marker = page.locator('.chart-error-marker')
    expect(await marker.getAttribute('title')).toBe(title)
    // Beside the line of the statement.
    const [markerBox, markBox] = [await marker.boundingBox(), await mark.first().boundingBox()]
    expect(Math.abs(markerBox.y + markerBox.height / 2 - (markBox.y + markBox.height / 2))).toBeLessThan(4)
    expect(markerBox.x).toBeLessThan(markBox.x)
  })
})
