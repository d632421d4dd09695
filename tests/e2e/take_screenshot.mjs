// Writes a PNG of the real tarnwick-gui window (the automation build, on its own Xvfb display)
// showing the flowchart of a source file, or of the built-in sample when none is given. With a
// FUNCTION (part of its name, as typed into the picker), that function is charted, and the
// picker is photographed open above its chart.
// Usage: node take_screenshot.mjs PROGRAM OUTPUT.png [SOURCE.cpp [FUNCTION]]
import { readFile } from 'node:fs/promises'
import { startApp } from './app_session.mjs'
import { Key, waitFor } from './webdriver.mjs'

const [program, output, source, functionName] = process.argv.slice(2)
if (!program || !output) {
  console.error('usage: node take_screenshot.mjs PROGRAM OUTPUT.png [SOURCE.cpp [FUNCTION]]')
  process.exit(2)
}

const app = await startApp(program)
try {
  const opened = await waitFor('the first flowchart', async () => {
    const shown = await app.shown()
    return shown.picture !== null && shown
  })
  let shown = opened
  if (source) {
    await app.setEditorText(await readFile(source, 'utf8'))
    shown = await app.waitForNewPicture(opened.picture)
  }
  if (functionName) {
    const openPicker = async () => {
      await app.session.click(await app.session.find('.function-picker-input'))
      await waitFor('the list of functions', () => app.session.execute('return !!document.querySelector(".function-picker-options")'))
    }
    await openPicker()
    await app.session.pressKeys(functionName, Key.enter)
    await app.waitForNewPicture(shown.picture)
    await openPicker()
  }
  await app.picturePainted()
  await app.screenshot(output)
  console.log(`wrote ${output}`)
} finally {
  await app.stop()
}
