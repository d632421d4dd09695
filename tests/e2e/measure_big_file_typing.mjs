// Measures, in the real tarnwick-gui window, with the page's own clock, how long a typed key
// takes to show in the editor: keys typed every INTERVAL ms (alternately "x" and Backspace)
// into a function in the middle of the text, each timed from its keydown event to the first
// animation frame after the editor's lines changed; for a 200-line main and a generated file
// of about MEGABYTES MB (functions of 16 lines with multi-byte characters in comments), which
// the application lists and charts as it does any text (the chart follows the caret).
// Usage: node measure_big_file_typing.mjs PROGRAM [KEY_PRESSES] [MEGABYTES] [INTERVAL]
//        (defaults 20, 13 and 200)
import { cpus } from 'node:os'
import { startApp } from './app_session.mjs'
import { timeOneKey } from './key_timing.mjs'
import { generatedProgram, manyFunctionsFile } from './programs.mjs'
import { waitFor } from './webdriver.mjs'

const [program, pressesArgument = '20', megabytesArgument = '13', intervalArgument = '200'] = process.argv.slice(2)
const presses = Number(pressesArgument)
const megabytes = Number(megabytesArgument)
const interval = Number(intervalArgument)
if (!program || !(presses > 0) || !(megabytes > 0) || !(interval >= 0)) {
  console.error('usage: node measure_big_file_typing.mjs PROGRAM [KEY_PRESSES] [MEGABYTES] [INTERVAL]')
  process.exit(2)
}
const LONG_MS = 10 * 60 * 1000

// Waits until the page's conversion calls have caught up and none came for a second.
async function settled(app) {
  await waitFor('the conversions to settle', async () => {
    const quiet = await app.session.execute(`
      const track = window.tarnwickRegenerations
      const last = track.calls[track.calls.length - 1]
      return track.answered === track.calls.length && (!last || performance.now() - last.answeredAt > 1000)`)
    if (quiet) return true
    throw new Error('conversions still running')
  }, { timeoutMs: LONG_MS, intervalMs: 250 })
}

async function measure(app, text) {
  await app.setEditorText(text)
  await settled(app)
  await app.focusEditor()
  await app.session.execute(`
    const editor = document.querySelector('.CodeMirror').CodeMirror
    const lines = editor.lineCount()
    let line = Math.floor(lines / 2)
    while (line < lines && !editor.getLine(line).includes('int sum = 0;')) line++
    if (line === lines) line = 3
    editor.setCursor({ line, ch: editor.getLine(line).length - 1 })`)
  await settled(app)
  const latencies = []
  for (let i = 0; i < presses; i++) {
    latencies.push((await timeOneKey(app, i, { timeoutMs: LONG_MS })).latency)
    await new Promise((resolve) => setTimeout(resolve, interval))
  }
  return latencies
}

const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b)
  return `median ${sorted[Math.floor((sorted.length - 1) / 2)].toFixed(0)} ms (${sorted[0].toFixed(0)}–${sorted.at(-1).toFixed(0)})`
}

console.log(`tarnwick-gui, key → character drawn, page clock; ${presses} keys every ${interval} ms`)
console.log(`machine: ${cpus().length} × ${cpus()[0].model}; Xvfb, WebKit painting on the CPU\n`)
const app = await startApp(program)
try {
  for (const [name, text] of [
    ['200-line main', generatedProgram(120).text],
    [`generated file of ${megabytes} MB`, manyFunctionsFile(megabytes * 1e6).text],
  ]) {
    const lines = text.split('\n').length - 1
    console.log(`${name} (${(Buffer.byteLength(text) / 1e6).toFixed(2)} MB, ${lines} lines): ${summary(await measure(app, text))}`)
  }
} finally {
  await app.stop()
}
