// The application keeps what the user has: after a crash of the page's process the page comes
// back with the text it had; a save that fails says so and leaves the old file whole; after
// saving, the keys typed go to the editor again. Real program, real X keyboard, real dialog.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test recovery.test.mjs
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { chmod, mkdir, readFile, readdir, writeFile } from 'node:fs/promises'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { promisify } from 'node:util'
import { answerFileChooser, childrenNamed, xdotool } from './desktop.mjs'
import { waitFor } from './webdriver.mjs'
import { programPerSuite } from './suite.mjs'
import { NOTICE_MS } from '../../page/src/components/notice-time.js'

const run = promisify(execFile)
const SAMPLE_PICTURE = ['begin', 'end', 'int a, b;', 'cin >> a >> b;', 'cout << a + b << endl;']
const RESTORED_NOTICE = "The editor's page stopped unexpectedly; your text was restored."
const SAVE_TITLE = 'Save your SVG file'

// Makes `dir` a folder the test's user may not write to: immutable for root, whom permissions
// do not stop; read-only for anyone else. Resolves with the reason a write there fails with.
async function lockFolder(dir) {
  if (process.getuid() === 0) {
    await run('chattr', ['+i', dir])
    return 'operation not permitted'
  }
  await chmod(dir, 0o555)
  return 'permission denied'
}

async function unlockFolder(dir) {
  if (process.getuid() === 0) await run('chattr', ['-i', dir])
  else await chmod(dir, 0o755)
}

const pageText = (app) => app.session.execute('return document.body.innerText')

// Records how the shell answers the page's writeTextFile calls, in window.tarnwickWrites: the
// rejection text, or null for a write that succeeded.
const TRACK_WRITES = `
  const handlers = Object.getPrototypeOf(window.webkit.messageHandlers.writeTextFile)
  const post = handlers.postMessage
  const writes = (window.tarnwickWrites = [])
  handlers.postMessage = function (message) {
    const answer = post.call(this, message)
    if (message && typeof message.path === 'string' && 'contents' in message)
      answer.then(() => writes.push(null), (e) => writes.push(e && e.message !== undefined ? e.message : String(e)))
    return answer
  }`

describe('tarnwick-gui keeps what the user has', { concurrency: false }, () => {
  let app
  let scratch
  programPerSuite(async (started) => {
    app = started.app
    scratch = started.scratch
    await app.waitForPicture(SAMPLE_PICTURE)
  }, { scratch: 'tarnwick-e2e-recovery-' })

  it('gives the keyboard back to the editor once the save dialog has closed', async () => {
    const file = join(scratch, 'focus.svg')
    await app.session.click(await app.session.find('.float-btn'))
    await answerFileChooser(app.display, SAVE_TITLE, file)
    await waitFor('the saved file', () => readFile(file, 'utf8'))
    // Real key presses to whatever has the X keyboard focus, as a user's would go.
    const before = (await app.shown()).text
    await xdotool(app.display, 'type', '--delay', '20', 'qz')
    const shown = await waitFor('the typed keys in the editor', async () => {
      const now = await app.shown()
      if (now.text.replace('qz', '') === before && now.text !== before) return now
      throw new Error(`editor text: ${JSON.stringify(now.text)}`)
    })
    assert.ok(shown.text.includes('qz'))
    await app.setEditorText(before)
    await app.waitForPicture(SAMPLE_PICTURE)
  })

  it('says why a save failed and leaves the old file whole', async () => {
    const dir = join(scratch, 'locked')
    await mkdir(dir)
    const file = join(dir, 'chart.svg')
    const old = '<svg><!-- the old picture --></svg>\n'
    await writeFile(file, old)
    const reason = await lockFolder(dir)
    try {
      await app.session.execute(TRACK_WRITES)
      await app.session.click(await app.session.find('.float-btn'))
      await answerFileChooser(app.display, SAVE_TITLE, file, { replace: true })
      const message = `Could not save chart.svg: ${reason}`
      const writes = await waitFor('the write', async () => {
        const seen = await app.session.execute('return window.tarnwickWrites')
        return seen.length > 0 && seen
      })
      assert.deepEqual(writes, [message], 'the shell refuses the write with the sentence for the user')
      assert.equal(await readFile(file, 'utf8'), old)
      assert.deepEqual(await readdir(dir), ['chart.svg'])
      await waitFor(`the message "${message}" on the page`, async () => (await pageText(app)).includes(message))
    } finally {
      await unlockFolder(dir)
    }
  })
})

// How long the page has run by its own clock, and whether it shows the notice.
const LOOK = `return { at: performance.now(), notice: document.body.innerText.includes(arguments[0]) }`

// Kills the page's process and follows the page back with `text`, looking for the notice
// until it is seen or its time is past. The page shows the notice for NOTICE_MS from a moment
// between its start and the look that finds the text back: looks less than that apart by the
// page's clock, from its start until that long after that look, see the notice if it is
// shown. Looks further apart (a machine that stalled the test) may miss it, which says nothing
// about the program: then the page is crashed once more, twice at most (the program brings a
// lost page back three times a minute). Resolves with { shown, webProcess, noticed, widestGap }.
async function crashAndLook(app, text) {
  for (let crash = 1; ; crash++) {
    const webProcess = await app.crashPage()
    const looks = []
    const look = async () => {
      looks.push(await app.session.execute(LOOK, RESTORED_NOTICE))
      return looks.at(-1)
    }
    const shown = await waitFor('the page back with the text', async () => {
      const now = await app.shown()
      await look()
      if (now.text === text && now.picture !== null) return now
      throw new Error(`editor text: ${JSON.stringify(now.text)}`)
    })
    const textAt = looks.at(-1).at
    const noticed = () => looks.some((seen) => seen.notice)
    await waitFor('the notice or the end of its time', async () => noticed() || (await look()).at > textAt + NOTICE_MS)
    const ages = [0, ...looks.map((seen) => seen.at)]
    const widestGap = Math.max(...ages.slice(1).map((at, i) => at - ages[i]))
    if (noticed() || widestGap < NOTICE_MS || crash === 3) return { shown, webProcess, noticed: noticed(), widestGap }
  }
}

describe('tarnwick-gui after its page\'s process was lost', { concurrency: false }, () => {
  let app
  programPerSuite(async (started) => {
    app = started.app
    await app.waitForPicture(SAMPLE_PICTURE)
  }, { attached: true })

  it('brings the page back with the text it had and says what happened', async () => {
    const text = 'int main() {\n  int restored = 1;\n  return restored;\n}\n'
    await app.setEditorText(text)
    await app.waitForPicture(['begin', 'end', 'int restored = 1;', 'return restored;'])

    const { shown, webProcess, noticed, widestGap } = await crashAndLook(app, text)
    assert.deepEqual(shown.texts.sort(), ['begin', 'end', 'int restored = 1;', 'return restored;'].sort())
    assert.ok(noticed, `the notice, looked for at most ${Math.round(widestGap)} ms apart by the page's clock`)
    assert.equal((await childrenNamed(app.pid, 'WebKitWebProcess')).includes(webProcess), false)
  })
})
