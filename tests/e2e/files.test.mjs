// The user's own files in the real program: started with a file, its name in the title with a
// mark while edited, the question before edits would be lost (Cancel keeps the window, Save
// writes the file), a second file opened through the native dialog, and a file that is not
// UTF-8 refused with its reason. Real X keyboard, real dialogs, real window closing.
// A C file dropped onto the window opens, after the question.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation TARNWICK_CLOSE_WINDOW=path/to/tarnwick_close_window \
//      TARNWICK_DRAG_FILE_SOURCE=path/to/tarnwick_drag_file_source node --test files.test.mjs
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { readFile, writeFile } from 'node:fs/promises'
import { join } from 'node:path'
import { before, describe, it } from 'node:test'
import { promisify } from 'node:util'
import { answerFileChooser, desktopEnv, dragFileOnto, waitForWindow, xdotool } from './desktop.mjs'
import { Key, waitFor } from './webdriver.mjs'
import { programPerSuite } from './suite.mjs'

const run = promisify(execFile)
const QUESTION = 'Save changes?'
const OPEN_TITLE = 'Open a C or C++ file'
const FIRST = 'int main() {\r\n  int first = 1;\r\n  return first;\r\n}\r\n'
const SECOND = '#include <stdio.h>\nint main(void) {\n  puts("second");\n}\n'
const LATIN1 = Buffer.from('int main() {\n  // caf\xe9\n}\n', 'latin1')

const title = (name, edited = false) => `${edited ? '*' : ''}${name} \u2014 tarnwick`
const pageText = (app) => app.session.execute('return document.body.innerText')
const shown = (display, name) => xdotool(display, 'search', '--onlyvisible', '--name', `^${name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`)

// Asks the window titled `name` to close as a window manager does.
async function closeWindow(app, name) {
  const window = await waitForWindow(app.display, name)
  await run(process.env.TARNWICK_CLOSE_WINDOW, [window], { env: desktopEnv(app.display) })
}

// Answers the question with a key of its own (Return saves, Escape cancels), pressed on the
// keyboard once the question has the keyboard focus.
async function answerQuestion(app, key) {
  const question = await waitForWindow(app.display, QUESTION)
  await waitFor('the question to have the keyboard', async () => {
    await xdotool(app.display, 'windowfocus', '--sync', question)
    return (await xdotool(app.display, 'getwindowfocus')) === question
  })
  await xdotool(app.display, 'key', '--clearmodifiers', key)
  await waitFor('the question to close', async () => !(await shown(app.display, QUESTION)))
}

// Real key presses to the program's window, as from the user's keyboard.
async function pressInWindow(app, name, keys) {
  const window = await waitForWindow(app.display, name)
  await xdotool(app.display, 'windowfocus', '--sync', window)
  await xdotool(app.display, 'key', '--clearmodifiers', keys)
}

describe('tarnwick-gui with the user\'s files', { concurrency: false }, () => {
  let app
  let scratch
  let first
  let second
  before(() => assert.ok(process.env.TARNWICK_CLOSE_WINDOW, 'TARNWICK_CLOSE_WINDOW names the close-window helper'))
  programPerSuite(
    (started) => {
      app = started.app
      scratch = started.scratch
    },
    {
      scratch: 'tarnwick-e2e-files-',
      async args(folder) {
        first = join(folder, 'first.cpp')
        second = join(folder, 'second.c')
        await writeFile(first, FIRST)
        await writeFile(second, SECOND)
        await writeFile(join(folder, 'latin1.c'), LATIN1)
        return [first]
      },
      // The last test ends the program itself.
      mayHaveEnded: true,
    },
  )

  it('opens the file named on the command line, named in the title', async () => {
    await waitForWindow(app.display, title('first.cpp'))
    const picture = await app.waitForPicture(['begin', 'end', 'int first = 1;', 'return first;'])
    assert.equal(picture.text, FIRST.replaceAll('\r\n', '\n'))
  })

  it('refuses a file that is not UTF-8, says why, and changes nothing', async () => {
    await pressInWindow(app, title('first.cpp'), 'ctrl+o')
    await answerFileChooser(app.display, OPEN_TITLE, join(scratch, 'latin1.c'), { open: true })
    const message = 'Could not open latin1.c: it is not UTF-8 text (byte 0xe9 on line 2 is not UTF-8)'
    await waitFor(`the message "${message}"`, async () => (await pageText(app)).includes(message))
    assert.equal((await app.shown()).text, FIRST.replaceAll('\r\n', '\n'))
    assert.ok(await shown(app.display, title('first.cpp')), 'the title is unchanged')
  })

  it('marks the title while there are unsaved edits, and not once they are undone', async () => {
    await app.typeInEditor([Key.control, Key.end], '// edited')
    await waitForWindow(app.display, title('first.cpp', true))
    await app.session.pressKeys([Key.control, 'z'])
    await waitForWindow(app.display, title('first.cpp'))
    assert.equal((await app.shown()).text, FIRST.replaceAll('\r\n', '\n'))
    await app.session.pressKeys('// edited')
    await waitForWindow(app.display, title('first.cpp', true))
  })

  it('opens a second file through the native dialog after saving the first on the question', async () => {
    await app.session.click(await app.session.find('.file-bar button'))
    await answerFileChooser(app.display, OPEN_TITLE, second, { open: true })
    await answerQuestion(app, 'Return')
    await waitForWindow(app.display, title('second.c'))
    const picture = await app.waitForPicture(['begin', 'end', 'puts("second");'])
    assert.equal(picture.text, SECOND)
    // Undo does not go back into the first file.
    await app.typeInEditor([Key.control, 'z'], [Key.control, 'z'])
    await new Promise((resolve) => setTimeout(resolve, 300))
    assert.equal((await app.shown()).text, SECOND)
    assert.ok(await shown(app.display, title('second.c')))
    // Saved in the file's own line breaks.
    assert.equal(await readFile(first, 'utf8'), `${FIRST}// edited`)
  })

  it('asks before closing with unsaved edits: Cancel keeps the window, Save writes the file', async () => {
    await app.typeInEditor([Key.control, Key.end], '// closing')
    await waitForWindow(app.display, title('second.c', true))

    await closeWindow(app, title('second.c', true))
    await answerQuestion(app, 'Escape')
    await new Promise((resolve) => setTimeout(resolve, 500))
    assert.ok(await shown(app.display, title('second.c', true)), 'Cancel kept the window')
    assert.equal((await app.shown()).text, `${SECOND}// closing`)
    assert.equal(await readFile(second, 'utf8'), SECOND)

    await closeWindow(app, title('second.c', true))
    await answerQuestion(app, 'Return')
    await waitFor('the window to close', async () => {
      if (!(await shown(app.display, title('second.c', true)))) return true
      throw new Error(`still open, the page showing: ${await pageText(app).catch(() => '?')}`)
    })
    assert.equal(await readFile(second, 'utf8'), `${SECOND}// closing`)
  })
})

describe('tarnwick-gui with a file dropped onto it', { concurrency: false }, () => {
  let app
  let scratch
  before(() => assert.ok(process.env.TARNWICK_DRAG_FILE_SOURCE, 'TARNWICK_DRAG_FILE_SOURCE names the drag source helper'))
  programPerSuite(async (started) => {
    app = started.app
    scratch = started.scratch
    await app.waitForPicture(['begin', 'end', 'int a, b;', 'cin >> a >> b;', 'cout << a + b << endl;'])
  }, { scratch: 'tarnwick-e2e-drop-' })

  it('opens a dropped C file after asking about the edited text, which Discard lets go', async () => {
    const dropped = join(scratch, 'dropped.c')
    await writeFile(dropped, 'int main() {\n  int dropped = 2;\n}\n')
    await app.setEditorText('int main() {\n  int typed = 1;\n}\n')
    await app.waitForPicture(['begin', 'end', 'int typed = 1;'])
    const drag = dragFileOnto(app.display, process.env.TARNWICK_DRAG_FILE_SOURCE, dropped)
    await answerQuestion(app, 'alt+d')
    assert.deepEqual(await drag, ['ready', 'drag-begin', 'drag-end'], 'the drop was taken')
    await waitForWindow(app.display, title('dropped.c'))
    await app.waitForPicture(['begin', 'end', 'int dropped = 2;'])
  })
})
