// Texts inside their boxes in the real window: statements in many scripts and long lines,
// charted by the program's library, laid out by the page and drawn by WebKit; the saved SVG has
// the same boxes.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test text_fit.test.mjs
import assert from 'node:assert/strict'
import { readFile } from 'node:fs/promises'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { answerFileChooser } from './desktop.mjs'
import { waitFor } from './webdriver.mjs'
import { programPerSuite } from './suite.mjs'
import { CONDITIONS, STATEMENTS, program } from '../../page/test/text-fit-programs.mjs'
import { textsOutsideShapesScript } from '../../page/test/texts-outside-shapes.mjs'

// Every node's outline, by node id (edges have titles too), in Graphviz's text or in the page's
// element, which keeps a title as its group's data-title.
const outlines = (svg) =>
  Object.fromEntries(
    [...svg.matchAll(/(?:<title>(D\d+)<\/title>|data-title="(D\d+)"[^>]*>)\s*<(?:polygon|path) [^>]*(?:points|d)="([^"]*)"/g)]
      .map((m) => [m[1] ?? m[2], m[3]]))

describe('texts that fit their boxes in the real window', () => {
  let app
  let scratch
  programPerSuite((started) => ({ app, scratch } = started), { scratch: 'tarnwick-e2e-' })

  // begin, end, the statements (one of two lines), the conditions and ok() once per if.
  const TEXTS = 2 + STATEMENTS.length + 1 + 2 * CONDITIONS.length
  let shownSvg
  it('draws every text inside its shape, as shown and at every zoom', async () => {
    const opened = await waitFor('the first flowchart', async () => {
      const first = await app.shown()
      return first.picture !== null && first
    })
    await app.setEditorText(program())
    const shown = await app.waitForNewPicture(opened.picture)
    assert.equal(shown.texts.filter((t) => t === 'ok();').length, CONDITIONS.length)
    const asShown = await app.session.execute(textsOutsideShapesScript, { selector: '#img > svg' })
    assert.deepEqual(asShown, { texts: TEXTS, outside: [] })
    shownSvg = await app.session.execute('return new XMLSerializer().serializeToString(document.querySelector("#img > svg"))')
    const zoomed = await app.session.execute(textsOutsideShapesScript, { svg: shownSvg })
    assert.deepEqual(zoomed, { texts: TEXTS * 5, outside: [] })
  })

  it('sizes a box again after an edit, when the other boxes are known already', async () => {
    const before = await app.shown()
    const longer = program().replace('你好世界，这是一个测试', '你好世界，这是一个更长更长更长更长的测试')
    await app.setEditorText(longer)
    const shown = await app.waitForNewPicture(before.picture)
    assert.ok(shown.texts.includes('printf("你好世界，这是一个更长更长更长更长的测试");'))
    const asShown = await app.session.execute(textsOutsideShapesScript, { selector: '#img > svg' })
    assert.deepEqual(asShown, { texts: TEXTS, outside: [] })
    // Back to the text whose SVG was saved below.
    await app.setEditorText(program())
    await app.waitForNewPicture(shown.picture)
  })

  it('saves an SVG with the same boxes, its texts inside them too', async () => {
    const file = join(scratch, 'texts.svg')
    await app.session.click(await app.session.find('.float-btn'))
    await answerFileChooser(app.display, 'Save your SVG file', file)
    const saved = await waitFor('the saved file', () => readFile(file, 'utf8'))
    assert.deepEqual(outlines(saved), outlines(shownSvg))
    assert.ok(Object.keys(outlines(saved)).length > STATEMENTS.length)
    const checked = await app.session.execute(textsOutsideShapesScript, { svg: saved })
    assert.deepEqual(checked.outside, [])
  })
})
