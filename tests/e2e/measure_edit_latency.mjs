// Measures, in the real tarnwick-gui window, the time from a key press in the editor to the
// updated flowchart, for the built-in sample and for a function of about 200 statements.
// Each edit is one real key press (alternately typing "x" into the first statement and
// deleting it again), made when the page's 500 ms throttle is idle, so it regenerates at once.
// Times come from the page's own clock (WebKit gives it whole milliseconds), from the key's
// keydown event: to the page's generate_chart call, to its answer, to the new image source
// (after Graphviz's layout), and to the next animation frame after the image has been decoded.
// Usage: node measure_edit_latency.mjs PROGRAM [EDITS_PER_PROGRAM]
import { cpus } from 'node:os'
import { startApp } from './app_session.mjs'
import { Key, waitFor } from './webdriver.mjs'

const [program, editsArgument = '10'] = process.argv.slice(2)
const edits = Number(editsArgument)
if (!program || !(edits > 0)) {
  console.error('usage: node measure_edit_latency.mjs PROGRAM [EDITS_PER_PROGRAM]')
  process.exit(2)
}

const SAMPLE = '#include <iostream>\nusing namespace std;\nint main() {\n  int a, b;\n  cin >> a >> b;\n  cout << a + b << endl;\n}\n'
// The statement every edit changes; both programs begin with it.
const EDITED_STATEMENT = 'int a, b;'

// A main of about `target` statements mixing plain statements, if/else, for, while and switch
// (each control statement and each statement inside it counts as one).
function generatedProgram(target) {
  const lines = [EDITED_STATEMENT, 'cin >> a >> b;']
  let statements = 2
  const shapes = [
    (i) => [[`a += ${i};`], 1],
    (i) => [[`if (a > ${i}) {`, `  b = a - ${i};`, '} else {', `  b = a + ${i};`, '}'], 3],
    (i) => [[`for (int i${i} = 0; i${i} < b; i${i}++) {`, `  a += i${i};`, '}'], 2],
    (i) => [[`while (b > ${i}) {`, '  b /= 2;', '}'], 2],
    (i) => [['switch (a % 3) {', 'case 0:', '  a++;', '  break;', `case ${i % 2 + 1}:`, '  b--;', 'default:', '  b++;', '}'], 5],
  ]
  for (let i = 0; statements < target - 1; i++) {
    const [shapeLines, count] = shapes[i % shapes.length](i)
    lines.push(...shapeLines)
    statements += count
  }
  lines.push('cout << a + b << endl;')
  statements += 1
  return { statements, text: `int main() {\n${lines.map((line) => `  ${line}`).join('\n')}\n}\n` }
}

// Arms the page for one key press: notes the keydown time, then the time the image source
// changes and the time of the first frame after the new image is decoded.
const ARM_MEASUREMENT = `
  const result = (window.tarnwickLatency = { done: false })
  document.addEventListener('keydown', () => { result.keyAt = performance.now() }, { capture: true, once: true })
  const container = document.querySelector('#split-1 .container')
  const before = container.querySelector('#img')?.getAttribute('src')
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve))
  const observer = new MutationObserver(async () => {
    const img = container.querySelector('#img')
    if (!img || img.getAttribute('src') === before || result.keyAt === undefined) return
    observer.disconnect()
    result.srcAt = performance.now()
    try {
      await img.decode()
      await frame()
      result.paintedAt = performance.now()
      result.svgBytes = atob(img.getAttribute('src').split(',')[1].trim()).length
    } catch (failure) {
      result.failure = String(failure)
    }
    result.done = true
  })
  observer.observe(container, { subtree: true, childList: true, attributes: true, attributeFilter: ['src'] })`

// Waits until no regeneration is pending and the throttle last fired over 600 ms ago, so the
// next change regenerates at once rather than on the throttle's timer.
async function throttleIdle(app) {
  await waitFor('an idle throttle', () =>
    app.session.execute(`
      const track = window.tarnwickRegenerations
      const last = track.calls[track.calls.length - 1]
      return track.answered === track.calls.length && (!last || performance.now() - last.sentAt > 600)`))
}

async function measureEdit(app, key) {
  await throttleIdle(app)
  await app.session.execute(ARM_MEASUREMENT)
  await app.session.pressKeys(key)
  const result = await waitFor('the new flowchart', async () => {
    const state = await app.session.execute(`
      const editor = document.querySelector('.CodeMirror').CodeMirror
      const result = window.tarnwickLatency
      const call = window.tarnwickRegenerations.calls.find((call) => call.sentAt >= result.keyAt)
      return { ...result, ...call, line: editor.getLine(editor.getCursor().line) }`)
    if (state.done) return state
    throw new Error(`last seen: ${JSON.stringify(state)}`)
  })
  if (result.failure) throw new Error(`the new image did not decode: ${result.failure}`)
  return {
    keyToCall: result.sentAt - result.keyAt,
    conversion: result.answeredAt - result.sentAt,
    keyToSrc: result.srcAt - result.keyAt,
    keyToPainted: result.paintedAt - result.keyAt,
    svgBytes: result.svgBytes,
  }
}

async function measureProgram(app, text) {
  const before = await app.shown()
  if (before.text !== text) {
    await app.setEditorText(text)
    await app.waitForNewPicture(before.src)
  }
  // A real click gives the editor the keyboard focus; then the cursor goes before the ';' of
  // the edited statement.
  await app.focusEditor()
  await app.session.execute(`
    const editor = document.querySelector('.CodeMirror').CodeMirror
    const line = editor.getValue().split('\\n').findIndex((line) => line.includes(arguments[0]))
    editor.setCursor({ line, ch: editor.getLine(line).indexOf(arguments[0]) + arguments[0].length - 1 })`, EDITED_STATEMENT)
  const results = []
  for (let i = 0; i < edits; i++) results.push(await measureEdit(app, i % 2 === 0 ? 'x' : Key.backspace))
  return results
}

function summary(values) {
  const sortedValues = [...values].sort((a, b) => a - b)
  const median = sortedValues[Math.floor((sortedValues.length - 1) / 2)]
  return `${median.toFixed(0)} (${sortedValues[0].toFixed(0)}–${sortedValues.at(-1).toFixed(0)})`
}

const generated = generatedProgram(200)
const programs = [
  { name: 'sample program', statements: 3, text: SAMPLE },
  { name: 'generated main', statements: generated.statements, text: generated.text },
]

const app = await startApp(program)
try {
  await app.waitForNewPicture(null)
  console.log(`tarnwick-gui edit-to-picture latency: ${edits} key presses per program, page clock, ms as median (min–max)`)
  console.log(`machine: ${cpus().length} × ${cpus()[0].model}; Xvfb, WebKit painting on the CPU\n`)
  const rows = []
  for (const { name, statements, text } of programs) {
    const results = await measureProgram(app, text)
    const column = (field) => summary(results.map((result) => result[field]))
    rows.push([
      name,
      String(statements),
      String(text.split('\n').length - 1),
      String(results[0].svgBytes),
      column('keyToCall'),
      column('conversion'),
      column('keyToSrc'),
      column('keyToPainted'),
    ])
  }
  const header = ['program', 'statements', 'lines', 'SVG bytes', 'key → call', 'call → answer', 'key → new image', 'key → drawn']
  const widths = header.map((title, i) => Math.max(title.length, ...rows.map((row) => row[i].length)))
  for (const row of [header, ...rows]) console.log(row.map((cell, i) => cell.padEnd(widths[i])).join('  '))
} finally {
  await app.stop()
}
