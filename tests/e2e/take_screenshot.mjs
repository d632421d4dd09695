// Writes a PNG of the real tarnwick-gui window (the automation build, on its own Xvfb display)
// showing the flowchart of a source file, or of the built-in sample when none is given.
// Usage: node take_screenshot.mjs PROGRAM OUTPUT.png [SOURCE.cpp]
import { readFile } from 'node:fs/promises'
import { startApp } from './app_session.mjs'
import { waitFor } from './webdriver.mjs'

const [program, output, source] = process.argv.slice(2)
if (!program || !output) {
  console.error('usage: node take_screenshot.mjs PROGRAM OUTPUT.png [SOURCE.cpp]')
  process.exit(2)
}

const app = await startApp(program)
try {
  const opened = await waitFor('the first flowchart', async () => {
    const shown = await app.shown()
    return shown.picture !== null && shown
  })
  if (source) {
    await app.setEditorText(await readFile(source, 'utf8'))
    await app.waitForNewPicture(opened.picture)
  }
  await app.picturePainted()
  await app.screenshot(output)
  console.log(`wrote ${output}`)
} finally {
  await app.stop()
}
