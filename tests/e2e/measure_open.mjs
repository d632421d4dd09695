// Measures, in the real tarnwick-gui window, opening a big source file (default 10 MB) through
// the open dialog. With the page's own clock (WebKit gives it whole milliseconds), from the
// moment the dialog has closed (the window has the keyboard again):
// - to the file's text arriving in the page, and to the first frame that shows it in the editor;
// - the longest gap between the page's animation frames from then until a second after;
// and, with the wall clock, the slowest answer of the page to WebDriver calls made every 50 ms
// meanwhile (a call passes through the window's main loop and the page's thread, so it shows
// how long either was busy).
// Usage: node measure_open.mjs PROGRAM [MEGABYTES] [RUNS]   (defaults 10 and 3)
import { mkdtemp, rm, writeFile } from 'node:fs/promises'
import { cpus, tmpdir } from 'node:os'
import { join } from 'node:path'
import { answerFileChooser } from './desktop.mjs'
import { startApp } from './app_session.mjs'
import { waitFor } from './webdriver.mjs'

const [program, megabytesArgument = '10', runsArgument = '3'] = process.argv.slice(2)
const megabytes = Number(megabytesArgument)
const runs = Number(runsArgument)
if (!program || !(megabytes > 0) || !(runs > 0)) {
  console.error('usage: node measure_open.mjs PROGRAM [MEGABYTES] [RUNS]')
  process.exit(2)
}

// A main with a loop, then small functions until the file has `bytes` bytes.
function bigSource(bytes) {
  const parts = ['int main() {\n  int total = 0;\n  for (int i = 0; i < 10; ++i) {\n    total += i;\n  }\n  return total;\n}\n']
  let size = parts[0].length
  for (let n = 0; size < bytes; ++n) {
    const part = `int f${n}(int x) {\n  if (x > ${n % 97}) {\n    x = x * 2 + ${n % 13};\n  }\n  return x;\n}\n`
    parts.push(part)
    size += part.length
  }
  return parts.join('')
}

const ARM = `
  const marks = (window.tarnwickOpen = { focused: null, received: null, shown: null, frames: [] })
  const shell = window.tarnwickShell
  const receive = shell.receive
  shell.receive = function (name, detail) {
    if (name === 'document-opened') marks.received = performance.now()
    const result = receive.call(this, name, detail)
    if (name === 'document-opened') {
      const cm = document.querySelector('.CodeMirror').CodeMirror
      const expected = arguments[1].text.split('\\n').length
      const check = () => (cm.lineCount() === expected ? requestAnimationFrame(() => (marks.shown = performance.now())) : setTimeout(check, 0))
      setTimeout(check, 0)
    }
    return result
  }
  window.addEventListener('focus', () => marks.focused ??= performance.now(), { once: true })
  const frame = (t) => { marks.frames.push(t); if (marks.frames.length < 100000) requestAnimationFrame(frame) }
  requestAnimationFrame(frame)
  return true`

const scratch = await mkdtemp(join(tmpdir(), 'tarnwick-measure-open-'))
const file = join(scratch, 'big.c')
const source = bigSource(megabytes * 1e6)
await writeFile(file, source)
console.log(`file: ${(source.length / 1e6).toFixed(1)} MB, ${source.split('\n').length - 1} lines; ${cpus().length} CPUs`)

const results = []
try {
  for (let run = 0; run < runs; ++run) {
    const app = await startApp(program)
    try {
      await app.session.execute(ARM)
      await app.session.click(await app.session.find('.file-bar button'))
      // Meanwhile: how long the page takes to answer, every 50 ms.
      let polling = true
      let slowest = 0
      const poll = (async () => {
        while (polling) {
          const start = performance.now()
          await app.session.execute('return 1')
          slowest = Math.max(slowest, performance.now() - start)
          await new Promise((resolve) => setTimeout(resolve, 50))
        }
      })()
      await answerFileChooser(app.display, 'Open a C or C++ file', file, { open: true })
      const marks = await waitFor('the text in the editor', async () => {
        const m = await app.session.execute('return window.tarnwickOpen.shown && window.tarnwickOpen')
        return m && m
      }, { timeoutMs: 300000 })
      await new Promise((resolve) => setTimeout(resolve, 1000))
      polling = false
      await poll
      const frames = (await app.session.execute('return window.tarnwickOpen.frames')).filter((t) => t >= marks.focused && t <= marks.shown + 1000)
      let gap = 0
      for (let i = 1; i < frames.length; ++i) gap = Math.max(gap, frames[i] - frames[i - 1])
      const result = {
        received: marks.received - marks.focused,
        shown: marks.shown - marks.focused,
        frameGap: gap,
        slowestCall: slowest,
      }
      results.push(result)
      console.log(`run ${run + 1}: text in the page ${result.received.toFixed(0)} ms, shown in the editor ${result.shown.toFixed(0)} ms after the dialog closed; longest frame gap ${result.frameGap.toFixed(0)} ms; slowest page call ${result.slowestCall.toFixed(0)} ms`)
    } finally {
      await app.stop()
    }
  }
} finally {
  await rm(scratch, { recursive: true, force: true })
}
const median = (key) => {
  const sorted = results.map((r) => r[key]).sort((a, b) => a - b)
  return sorted[Math.floor(sorted.length / 2)].toFixed(0)
}
console.log(`median of ${runs}: text in the page ${median('received')} ms, shown ${median('shown')} ms, longest frame gap ${median('frameGap')} ms, slowest page call ${median('slowestCall')} ms`)
