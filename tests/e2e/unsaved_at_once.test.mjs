// The question before unsaved edits are lost does not wait for the page's report of them: a key
// typed and the window closed in the same instant (the window manager's close, Ctrl+Q) is asked
// about; the text as opened closes without a question; and after a crash of the page's process
// the file's own text, brought back, is not marked as edited. Real program, real X keyboard.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation TARNWICK_CLOSE_WINDOW=path/to/tarnwick_close_window \
//      node --test unsaved_at_once.test.mjs
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { readFile } from 'node:fs/promises'
import { join } from 'node:path'
import { before, describe, it } from 'node:test'
import { promisify } from 'node:util'
import { desktopEnv, waitForWindow, xdotool } from './desktop.mjs'
import { Key, waitFor } from './webdriver.mjs'
import { programPerSuite } from './suite.mjs'

const run = promisify(execFile)
const QUESTION = 'Save changes?'
const TEXT = 'int main() {\n  int kept = 1;\n  return kept;\n}\n'
const PICTURE = ['begin', 'end', 'int kept = 1;', 'return kept;']

const title = (edited = false) => `${edited ? '*' : ''}kept.c \u2014 tarnwick`
const shown = (display, name) => xdotool(display, 'search', '--onlyvisible', '--name', `^${name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`)
const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

// Types `key` on the X keyboard into the focused window `window` and closes it at once, in one
// shell with nothing waited for between: as the window manager does ('close'), or with Ctrl+Q.
async function typeAndClose(display, window, key, how) {
  await xdotool(display, 'windowfocus', '--sync', window)
  const script =
    how === 'close'
      ? 'xdotool key --clearmodifiers "$1" && "$CLOSE_WINDOW" "$2"'
      : 'xdotool key --clearmodifiers "$1" ctrl+q'
  await run('sh', ['-c', script, 'sh', key, window], {
    env: { ...desktopEnv(display), CLOSE_WINDOW: process.env.TARNWICK_CLOSE_WINDOW },
  })
}

describe('tarnwick-gui closed right after a key', { concurrency: false }, () => {
  let app
  let scratch
  let file
  before(() => assert.ok(process.env.TARNWICK_CLOSE_WINDOW, 'TARNWICK_CLOSE_WINDOW names the close-window helper'))
  programPerSuite(
    async (started) => {
      app = started.app
      scratch = started.scratch
      file = join(scratch, 'kept.c')
      await waitForWindow(app.display, title())
      await app.waitForPicture(PICTURE)
    },
    {
      scratch: 'tarnwick-e2e-unsaved-',
      opens: ['kept.c', TEXT],
      attached: true,
      // The last test ends the program itself.
      mayHaveEnded: true,
    },
  )

  for (const how of ['close', 'ctrl+q']) {
    it(`asks about a key typed just before the window is closed (${how})`, async () => {
      await app.typeInEditor([Key.control, Key.end])
      const window = await waitForWindow(app.display, title())
      await typeAndClose(app.display, window, 'x', how)
      const question = await waitForWindow(app.display, QUESTION)
      await xdotool(app.display, 'windowfocus', '--sync', question)
      await xdotool(app.display, 'key', '--clearmodifiers', 'Escape')
      await waitFor('the question to close', async () => !(await shown(app.display, QUESTION)))
      await pause(300)
      assert.ok(await shown(app.display, title(true)), 'Cancel kept the window')
      assert.equal((await app.shown()).text, `${TEXT}x`)
      await app.typeInEditor([Key.control, Key.end], Key.backspace)
      await waitForWindow(app.display, title())
      assert.equal(await readFile(file, 'utf8'), TEXT)
    })
  }

  it('does not mark the file\'s own text as edited once the crashed page is back with it', async () => {
    // The text kept over the crash is the one charted last.
    await app.waitForPicture(PICTURE)
    await app.crashPage()
    await waitFor('the page back with the text', async () => {
      const now = await app.shown()
      if (now.text === TEXT && now.picture !== null) return true
      throw new Error(`editor text: ${JSON.stringify(now.text)}`)
    })
    await waitForWindow(app.display, title())
    await pause(500)
    assert.ok(await shown(app.display, title()), 'the title has no mark')
    await app.typeInEditor([Key.control, Key.end], '// more')
    await waitForWindow(app.display, title(true))
    await app.typeInEditor([Key.control, Key.end], Key.backspace.repeat(7))
    await waitForWindow(app.display, title())
  })

  it('closes without a question when the text is the one opened', async () => {
    await app.typeInEditor([Key.control, Key.end])
    const window = await waitForWindow(app.display, title())
    await typeAndClose(app.display, window, 'shift', 'close')
    await waitFor('the window to close', async () => {
      if (await shown(app.display, QUESTION)) throw new Error('the question was asked')
      return !(await shown(app.display, title()))
    })
    assert.equal(await readFile(file, 'utf8'), TEXT)
  })
})
