// The window says which statements its chart leaves out, leads the caret to them, and charts
// them all at the flick of a switch that it keeps for the session, also over a loss of the
// page's process. Real program, real mouse clicks.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test left_out.test.mjs
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'

import { waitFor } from './webdriver.mjs'
import { programPerSuite } from './suite.mjs'

const SOURCE = `int main() {
  int sum = 0;
  for (auto x : v) {
    if (x < 0) break;
    sum += x;
  }
  try {
    check(sum);
  } catch (const std::exception &e) {
    return 1;
  }
  return sum;
}
`
const SOME = ['begin', 'end', 'int sum = 0;', 'return sum;']
const ALL = [
  'begin', 'end', 'int sum = 0;', 'for (auto x : v)?', '(x < 0)?', 'break', 'sum += x;', 'check(sum);',
  'catch (const std::exception &e)?', 'return 1;', 'return sum;', 'Y', 'N', 'Y', 'N', 'Y', 'N',
]
const LISTED = '2 statements not charted: range-based for at line 3, try at line 7'

// The notice's text with white space as shown, the switch's state, and the editor's caret.
const notice = (app) =>
  app.session.execute(`
    const notice = document.querySelector('#split-1 .left-out-notice')
    const summary = notice && notice.querySelector('.left-out-summary')
    const input = notice && notice.querySelector('.left-out-switch input')
    const editor = document.querySelector('.CodeMirror').CodeMirror
    return {
      summary: summary ? summary.innerText.replace(/\\s+/g, ' ').trim() : null,
      switchOn: input ? input.checked : null,
      caret: editor.getCursor(),
      editorFocused: editor.hasFocus(),
    }`)

const waitForNotice = (app, wanted) =>
  waitFor(`the notice ${JSON.stringify(wanted)}`, async () => {
    const now = await notice(app)
    if (now.summary === wanted.summary && now.switchOn === wanted.switchOn) return now
    throw new Error(`notice: ${JSON.stringify(now)}`)
  })

describe('tarnwick-gui and the statements its chart leaves out', { concurrency: false }, () => {
  let app
  programPerSuite(async (started) => {
    app = started.app
    await app.setEditorText(SOURCE)
    await app.waitForPicture(SOME)
  }, { attached: true })

  it('names what the chart leaves out, and a click leads the caret there', async () => {
    await waitForNotice(app, { summary: LISTED, switchOn: false })
    await app.session.click(await app.session.find('.left-out-entry:nth-of-type(2)'))
    const now = await waitFor('the caret at the try', async () => {
      const seen = await notice(app)
      if (seen.editorFocused && seen.caret.line === 6) return seen
      throw new Error(`notice: ${JSON.stringify(seen)}`)
    })
    assert.deepEqual({ line: now.caret.line, ch: now.caret.ch }, { line: 6, ch: 2 })
  })

  it('charts every statement once the switch is on, and keeps the switch to turn it off', async () => {
    await app.session.click(await app.session.find('.left-out-switch input'))
    await app.waitForPicture(ALL)
    await waitForNotice(app, { summary: null, switchOn: true })
  })

  it('keeps the switch on when the page comes back after its process was lost', async () => {
    await app.crashPage()
    await waitFor('the text restored', async () => (await app.shown()).text === SOURCE)
    await app.waitForPicture(ALL)
    await waitForNotice(app, { summary: null, switchOn: true })
  })

  it('charts as before once the switch is off again', async () => {
    await app.session.click(await app.session.find('.left-out-switch input'))
    await app.waitForPicture(SOME)
    await waitForNotice(app, { summary: LISTED, switchOn: false })
  })

  it('offers the switch when such a statement alone as a branch fails the chart, and then charts it', async () => {
    await app.setEditorText('int main() {\n  if (bad) throw 1;\n  return 0;\n}\n')
    await app.waitForError('a statement the chart leaves out stands alone as a body')
    await waitForNotice(app, { summary: null, switchOn: false })
    await app.session.click(await app.session.find('.left-out-switch input'))
    await app.waitForPicture(['begin', 'end', '(bad)?', 'throw 1;', 'return 0;', 'Y', 'N'])
    await waitForNotice(app, { summary: null, switchOn: true })
  })
})
