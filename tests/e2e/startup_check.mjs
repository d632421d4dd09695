// One start of tarnwick-gui checked the way a user sees it: the sample's text is drawn inside
// the editor pane (each line's text is the topmost element at its own position), and a typed
// key appears there too.
import { startApp } from './app_session.mjs'
import { waitFor } from './webdriver.mjs'

// Runs in the page: where the editor's lines are and what is drawn on top of them.
const EDITOR_GEOMETRY = `
  const pane = document.querySelector('#split-0').getBoundingClientRect()
  const editor = document.querySelector('.CodeMirror').CodeMirror
  const lines = [...document.querySelectorAll('#split-0 .CodeMirror-line')].map((line) => {
    const text = line.firstElementChild
    const box = text.getBoundingClientRect()
    const x = box.left + Math.min(4, box.width / 2)
    const y = box.top + box.height / 2
    const top = document.elementFromPoint(x, y)
    return {
      text: line.textContent,
      inPane: box.width === 0 || (box.left >= pane.left && box.right <= pane.right + 1 && x < pane.right),
      onTop: box.width === 0 || (top !== null && line.contains(top)),
    }
  })
  return {
    gutterWidth: document.querySelector('#split-0 .CodeMirror-gutters').getBoundingClientRect().width,
    paneWidth: pane.width,
    value: editor.getValue(),
    lines,
  }`

// Resolves with a list of what was wrong at this start (empty when all was well).
export async function checkOneStart(program, expectedText, typed = 'Q') {
  const app = await startApp(program)
  const faults = []
  try {
    const shown = await waitFor('the sample in the editor', async () => {
      const geometry = await app.session.execute(EDITOR_GEOMETRY)
      if (geometry.value === expectedText && geometry.lines.length > 0) return geometry
      throw new Error(`editor holds ${JSON.stringify(geometry.value)}`)
    })
    const drawn = shown.lines.filter((line) => line.inPane && line.onTop).map((line) => line.text)
    const expectedLines = expectedText.split('\n').filter((line) => line.trim() !== '')
    const missing = expectedLines.filter((line) => !drawn.includes(line.replaceAll('\t', '    ')) && !drawn.includes(line))
    if (missing.length > 0) {
      faults.push(`not drawn in the pane: ${JSON.stringify(missing)} (gutter ${shown.gutterWidth}px of ${shown.paneWidth}px)`)
    }
    // A real click and a real key press: the character must reach the editor and be drawn.
    await app.typeInEditor(typed)
    const after = await waitFor('the typed key', async () => {
      const geometry = await app.session.execute(EDITOR_GEOMETRY)
      if (geometry.value.includes(typed)) return geometry
      throw new Error('the key did not reach the editor')
    }).catch((failure) => {
      faults.push(String(failure.message ?? failure))
      return null
    })
    if (after && !after.lines.some((line) => line.text.includes(typed) && line.inPane && line.onTop)) {
      faults.push(`the typed ${JSON.stringify(typed)} is not drawn in the pane (gutter ${after.gutterWidth}px)`)
    }
  } catch (failure) {
    faults.push(String(failure.message ?? failure))
  } finally {
    await app.stop()
  }
  return faults
}
