// The whole application end to end: the real tarnwick-gui window with its embedded page, driven
// through WebKitGTK's WebDriver with real key presses and mouse clicks, and its native save
// dialog answered through the X server.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test app.test.mjs
import assert from 'node:assert/strict'
import { readFile } from 'node:fs/promises'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { answerFileChooser } from './desktop.mjs'
import { svgTexts } from './app_session.mjs'
import { Key, waitFor } from './webdriver.mjs'
import { programPerSuite } from './suite.mjs'

const SAMPLE_STATEMENTS = ['int a, b;', 'cin >> a >> b;', 'cout << a + b << endl;']
const TERMINALS = ['begin', 'end']

describe('tarnwick-gui', { concurrency: false }, () => {
  let app
  let scratch
  programPerSuite((started) => ({ app, scratch } = started), { scratch: 'tarnwick-e2e-' })

  let picture
  it('opens with the flowchart of the sample program', async () => {
    picture = await app.waitForPicture([...TERMINALS, ...SAMPLE_STATEMENTS])
  })

  it('saves the picture with the Save button to the file chosen in the native save dialog', async () => {
    const file = join(scratch, 'sample flowchart.svg')
    await app.session.click(await app.session.find('.float-btn'))
    await answerFileChooser(app.display, 'Save your SVG file', file)
    const saved = await waitFor('the saved file', () => readFile(file, 'utf8'))
    // Graphviz's SVG document of the picture shown.
    assert.match(saved, /^<\?xml version="1\.0" encoding="UTF-8" standalone="no"\?>\n<!DOCTYPE svg /)
    assert.deepEqual(svgTexts(saved), picture.texts)
  })

  it('redraws the flowchart as the user types', async () => {
    // To the end of the sample's last statement, then a new line, which smart indent starts
    // with 2 spaces.
    await app.typeInEditor([Key.control, Key.end], Key.up, Key.up, Key.end, Key.enter, 'return a;')
    const shown = await app.waitForPicture([...TERMINALS, ...SAMPLE_STATEMENTS, 'return a;'])
    assert.match(shown.text, /\n {2}cout << a \+ b << endl;\n {2}return a;\n\}\n$/)
  })

  it('explains an empty editor in words, and shows a picture again after the next good edit', async () => {
    await app.clearEditor()
    assert.equal((await app.waitForError("no function 'main' defined in the source")).text, '')

    // The library's message is folded away; the headline names the goto and its label, and the
    // editor marks the goto.
    await app.typeInEditor('int main() {', Key.enter, 'goto nowhere;')
    await app.waitForError("goto to undefined label 'nowhere'")
    const marked = await app.session.execute(`return {
      mark: [...document.querySelectorAll('.chart-error-mark')].map((m) => m.textContent).join(''),
      location: document.querySelector('.chart-error-location')?.textContent,
      details: document.querySelector('.chart-error-details pre')?.textContent,
    }`)
    assert.equal(marked.mark, 'goto nowhere;')
    assert.equal(marked.location, 'Line 2, column 3')
    assert.match(marked.details, /^unexpected outgoing edge: NodeIndex\(4\), neighbors: \[\], graph: digraph \{/)
    await app.clearEditor()

    // Non-ASCII text travels as UTF-8 all the way into the picture.
    await app.typeInEditor('int main() { if (x > 0) puts("流程图 ünï"); }')
    await app.waitForPicture([...TERMINALS, '(x > 0)?', 'puts("流程图 ünï");', 'Y', 'N'])
  })
})
