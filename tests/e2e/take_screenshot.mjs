// Writes a PNG of the real tarnwick-gui window (the automation build, on its own Xvfb display)
// showing the flowchart of a source file, or of the built-in sample when none is given. With a
// FUNCTION (part of its name, as typed into the picker), that function is charted, and the
// picker is photographed open above its chart.
// Usage: node take_screenshot.mjs PROGRAM OUTPUT.png [SOURCE.cpp [FUNCTION]]
import { execFile } from 'node:child_process'
import { readFile } from 'node:fs/promises'
import { promisify } from 'node:util'
import { startApp } from './app_session.mjs'
import { Key, waitFor } from './webdriver.mjs'

const [program, output, source, functionName] = process.argv.slice(2)
if (!program || !output) {
  console.error('usage: node take_screenshot.mjs PROGRAM OUTPUT.png [SOURCE.cpp [FUNCTION]]')
  process.exit(2)
}

// The window as drawn: the X window may still show a frame of a moment before, even half
// updated (seen on a loaded machine), so it is photographed until two photographs a moment apart
// are alike. The box's blinking caret is hidden, or two might never be.
async function photographSettled(file) {
  await app.session.execute(`document.querySelector('.function-picker-input').style.caretColor = 'transparent'`)
  let before = null
  await waitFor('the window to settle', async () => {
    await app.picturePainted()
    await app.screenshot(file)
    const { stdout: pixels } = await promisify(execFile)('identify', ['-format', '%#', file])
    const settled = pixels === before
    before = pixels
    if (!settled) await new Promise((resolve) => setTimeout(resolve, 300))
    return settled
  })
}

const app = await startApp(program)
try {
  await waitFor('the first flowchart', async () => (await app.shown()).picture !== null)
  // The chart of the source, or of the function picked, may be the one shown already.
  if (source) {
    await app.setEditorText(await readFile(source, 'utf8'))
    // A source without `main` has no chart until its function is picked.
    if (functionName) await app.waitForAnswers()
    else await app.waitForCurrentPicture()
  }
  if (functionName) {
    const openPicker = async () => {
      await app.session.click(await app.session.find('.function-picker-input'))
      await waitFor('the list of functions', () => app.session.execute('return !!document.querySelector(".function-picker-options")'))
    }
    await openPicker()
    await app.session.pressKeys(functionName)
    // The list narrowed to the name, once the picker lists the source's functions.
    await waitFor(`${functionName} in the list`, () =>
      app.session.execute(
        `return [...document.querySelectorAll('.function-option-active .function-option-name')].some((e) => e.textContent.toLowerCase().includes(arguments[0].toLowerCase()))`,
        functionName,
      ),
    )
    await app.session.pressKeys(Key.enter)
    await app.waitForCurrentPicture()
    await openPicker()
  }
  await photographSettled(output)
  console.log(`wrote ${output}`)
} finally {
  await app.stop()
}
