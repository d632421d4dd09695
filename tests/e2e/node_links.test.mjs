// Boxes and code linked in the real tarnwick-gui, with real X pointer and key events: a click on
// a box selects its statement, the caret's statement has its box highlighted, hovering a box
// marks its text, and a failing statement is marked in the editor with the library's
// explanation; CJK, accented and emoji text stands on the lines before the statements.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test node_links.test.mjs
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { xdotool } from './desktop.mjs'
import { waitFor } from './webdriver.mjs'
import { programPerSuite } from './suite.mjs'

const PREAMBLE = '// 流程图 café naïve 🙂🚀 한국어\n// ünïcödé ✓ 𝄞\n'
const CODE = `${PREAMBLE}int main() {\n  puts("你好 🙂");\n  int n = 1;\n  while (n < 10) {\n    n = n * 2 + 1;\n  }\n  return n;\n}\n`
const TEXTS = ['begin', 'end', 'puts("你好 🙂");', 'int n = 1;', '(n < 10)?', 'n = n * 2 + 1;', 'return n;', 'Y', 'N']

// The centre of the shape of the box that shows `label`, in page pixels (the web view fills the
// window).
const BOX_CENTRE = `
  const group = [...document.querySelectorAll('#img > svg g.node')].find((g) => g.querySelector('text').textContent === arguments[0])
  const box = group.querySelector('polygon, path').getBoundingClientRect()
  return { x: box.left + box.width / 2, y: box.top + box.height / 2 }`
// The labels of the boxes with class arguments[0].
const CLASSED = `return [...document.querySelectorAll('#img > svg g.node.' + arguments[0])].map((g) => g.querySelector('text').textContent)`
const EDITOR = `
  const editor = document.querySelector('.CodeMirror').CodeMirror
  return { selection: editor.getSelection(), focused: editor.hasFocus(), caret: editor.getCursor() }`

describe('boxes and code linked in tarnwick-gui', { concurrency: false }, () => {
  let app
  let window
  programPerSuite(async (started) => {
    app = started.app
    await app.waitForNewPicture(null)
    window = await app.window()
    await app.setEditorText(CODE)
    await app.waitForPicture(TEXTS)
  })

  const pointAt = async (label) => {
    const { x, y } = await app.session.execute(BOX_CENTRE, label)
    await xdotool(app.display, 'mousemove', '--window', window, '--sync', String(Math.round(x)), String(Math.round(y)))
  }
  const classed = (name) => app.session.execute(CLASSED, name)

  it('selects the statement of a clicked box in the editor, while the chart keeps the keys', async () => {
    await pointAt('n = n * 2 + 1;')
    await xdotool(app.display, 'click', '1')
    const shown = await waitFor('the selection', async () => {
      const editor = await app.session.execute(EDITOR)
      if (editor.selection) return editor
      throw new Error(JSON.stringify(editor))
    })
    assert.equal(shown.selection, 'n = n * 2 + 1;')
    assert.equal(shown.focused, false)
    // The statement's own line, counted past the two lines of non-ASCII text.
    assert.equal(shown.caret.line, 6)
  })

  it("highlights the box of the caret's statement as the caret moves with the keys", async () => {
    const current = (labels, what) =>
      waitFor(what, async () => {
        const shown = await classed('node-link-current')
        if (shown.join('\n') === labels.join('\n')) return true
        throw new Error(JSON.stringify(shown))
      })
    await current(['n = n * 2 + 1;'], 'the clicked box highlighted')
    // The click left the keys with the chart; the editor takes them with its selection kept.
    await app.session.execute("document.querySelector('.CodeMirror').CodeMirror.focus()")
    // Up first ends the selection at its start, still in the statement; then line by line, at
    // that column (the fourth character of each line).
    const up = async () => xdotool(app.display, 'key', 'Up')
    await up()
    await current(['n = n * 2 + 1;'], 'the box still highlighted at the start of its statement')
    await up()
    await current([], 'no box on the while keyword, outside the condition')
    await up()
    await current(['int n = 1;'], 'the box of int n = 1;')
    // Onto puts("你好 🙂"): the CJK and emoji of the lines before count right.
    await up()
    await current(['puts("你好 🙂");'], 'the box of the puts')
    assert.deepEqual((await app.session.execute(EDITOR)).caret.line, 3)
  })

  it('marks the text of the box under the pointer', async () => {
    const hovered = () => app.session.execute(`return [...document.querySelectorAll('.node-link-text-hover')].map((m) => m.textContent).join('')`)
    // The pointer still rests on the box clicked before, whose text is marked, and X input reaches
    // the page a little after xdotool returns: it leaves the chart first, so that the next mark
    // seen is the one of the box pointed at.
    await xdotool(app.display, 'mousemove', '--window', window, '--sync', '5', '5')
    await waitFor('the mark to go', async () => {
      if (!(await hovered())) return true
      throw new Error('still marked')
    })
    await pointAt('(n < 10)?')
    const marked = await waitFor('the hovered text', async () => {
      const text = await hovered()
      if (text) return text
      throw new Error('nothing marked')
    })
    assert.equal(marked, '(n < 10)')
    assert.deepEqual(await classed('node-link-hover'), ['(n < 10)?'])
    await xdotool(app.display, 'mousemove', '--window', window, '--sync', '5', '5')
  })

  it("marks a failing statement in the editor, with the library's explanation on hover", async () => {
    await app.setEditorText(`${PREAMBLE}int main() {\n  puts("é");\n  break;\n}\n`)
    await app.waitForError('break statement not within a loop or switch')
    const marked = await app.session.execute(`
      const mark = [...document.querySelectorAll('.chart-error-mark')]
      const marker = document.querySelector('.chart-error-marker')
      const line = marker && marker.closest('.CodeMirror-line, .CodeMirror-gutter-wrapper').parentElement
      return {
        text: mark.map((m) => m.textContent).join(''),
        title: mark[0]?.title,
        underline: mark[0] && getComputedStyle(mark[0]).textDecorationLine,
        marker: marker?.title,
        markerLine: line && line.querySelector('.CodeMirror-line')?.textContent,
      }`)
    assert.equal(marked.text, 'break;')
    assert.match(marked.title, /^break statement not within a loop or switch\n./)
    assert.equal(marked.underline, 'underline')
    assert.equal(marked.marker, marked.title)
    assert.equal(marked.markerLine, '  break;')
  })
})
