// Measures, in the real tarnwick-gui window, with the page's own clock (WebKit gives it whole
// milliseconds):
// 1. key press → updated flowchart, for the built-in sample and generated functions of about
//    200, 1,000, 3,000 and 10,000 statements. Each edit is one real key press (alternately
//    typing "x" into the first statement and deleting it again), made when the page's 500 ms
//    throttle is idle, so it regenerates at once. Timed from the key's keydown event to the
//    page's generate_chart call, to its answer, to the new picture in the document (after the
//    layout in the worker) and to the end of the next frame's rendering.
// 2. key press → character drawn in the editor while a 3,000-statement chart is being laid out:
//    keys typed every 150 ms into a freshly pasted 3,000-statement main, each timed from its
//    keydown event to the first animation frame after the editor's text changed.
// 3. start → first chart: the program started afresh, from its launch (the WebDriver session's
//    request, wall clock) and from the page's navigation start (page clock) to the first picture.
// Usage: node measure_edit_latency.mjs PROGRAM [KEY_PRESSES] [STARTS] [LARGEST]
//        (defaults 20, 5 and 10000: the generated functions up to LARGEST statements; 2. only
//        when LARGEST is 3,000 or more, 3. only when STARTS is above 0, so that "20 0 200"
//        times the edits alone, also of an earlier build)
import { cpus } from 'node:os'
import { startApp } from './app_session.mjs'
import { timeOneKey } from './key_timing.mjs'
import { FIRST_STATEMENT, LAST_STATEMENT, SAMPLE_PROGRAM, generatedProgram } from './programs.mjs'
import { Key, waitFor } from './webdriver.mjs'

const [program, pressesArgument = '20', startsArgument = '5', largestArgument = '10000'] = process.argv.slice(2)
const presses = Number(pressesArgument)
const starts = Number(startsArgument)
const largest = Number(largestArgument)
if (!program || !(presses > 0) || !(starts >= 0) || !(largest > 0)) {
  console.error('usage: node measure_edit_latency.mjs PROGRAM [KEY_PRESSES] [STARTS] [LARGEST]')
  process.exit(2)
}
const BIG_CHART_MS = 15 * 60 * 1000

// The pane's picture, as a value that changes with every new chart: the <svg> element of the
// chart in the document, or the source of the image of it shown first (until the <svg> element
// takes its place), or the image source of earlier builds, which showed an <img>.
const PICTURE_OF = `
  const pictureOf = (container) => {
    const holder = container.querySelector('#img')
    if (!holder) return null
    if (holder.localName === 'img') return holder.getAttribute('src')
    return holder.querySelector(':scope > img')?.getAttribute('src') ?? holder.querySelector('svg')
  }`

// Arms the page for one key press: notes the keydown time, then the time the new picture is in
// the document and the time its frame has been rendered (an image decoded first; the task
// after the next animation frame, which comes after that frame's style, layout and painting).
const ARM_MEASUREMENT = `${PICTURE_OF}
  const result = (window.tarnwickLatency = { done: false })
  document.addEventListener('keydown', () => { result.keyAt = performance.now() }, { capture: true, once: true })
  const container = document.querySelector('#split-1 .container')
  const before = pictureOf(container)
  const frame = () => new Promise((resolve) => requestAnimationFrame(resolve))
  const afterRendering = () => new Promise((resolve) => {
    const channel = new MessageChannel()
    channel.port1.onmessage = resolve
    requestAnimationFrame(() => channel.port2.postMessage(null))
  })
  const observer = new MutationObserver(async () => {
    const picture = pictureOf(container)
    if (!picture || picture === before || result.keyAt === undefined) return
    observer.disconnect()
    result.srcAt = performance.now()
    try {
      const img = container.querySelector('img#img, #img > img')
      // The image's data URL: base64 in earlier builds, percent-encoded text now.
      const bytes = !img ? new TextEncoder().encode(new XMLSerializer().serializeToString(picture)).length
        : picture.includes(';base64,') ? atob(picture.split(',')[1].trim()).length
        : new TextEncoder().encode(decodeURIComponent(picture.slice(picture.indexOf(',') + 1))).length
      if (img) await img.decode()
      await afterRendering()
      result.paintedAt = performance.now()
      result.svgBytes = bytes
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

// Replaces the editor's text and waits until its chart is shown and no layout runs; light on
// the page (the picture itself is not read back, which for 10,000 statements is megabytes).
async function pasteAndWait(app, text) {
  await app.session.execute(`${PICTURE_OF}
    window.tarnwickBefore = pictureOf(document.querySelector('#split-1 .container'))
    document.querySelector('.CodeMirror').CodeMirror.setValue(arguments[0])`, text)
  const shown = await waitFor('the pasted text\'s chart', async () => {
    const state = await app.session.execute(`${PICTURE_OF}
      const holder = document.querySelector('#img')
      const picture = pictureOf(document.querySelector('#split-1 .container'))
      const track = window.tarnwickRegenerations
      return {
        caughtUp: track.calls.length === track.answered,
        newPicture: !!picture && picture !== window.tarnwickBefore && holder.className === '',
        busy: !!document.querySelector('.layout-progress'),
        failed: document.querySelector('.layout-failure, .chart-error-headline')?.textContent ?? null,
      }`)
    if (state.caughtUp && (state.failed || (state.newPicture && !state.busy))) return state
    throw new Error(`last seen: ${JSON.stringify(state)}`)
  }, { timeoutMs: BIG_CHART_MS, intervalMs: 250 })
  if (shown.failed) throw new Error(`no chart: ${shown.failed}`)
}

async function measureEdit(app, key) {
  await throttleIdle(app)
  await app.session.execute(ARM_MEASUREMENT)
  await app.session.pressKeys(key)
  const result = await waitFor('the new flowchart', async () => {
    const state = await app.session.execute(`
      const result = window.tarnwickLatency
      const call = window.tarnwickRegenerations.calls.find((call) => call.sentAt >= result.keyAt)
      return { ...result, ...call }`)
    if (state.done) return state
    throw new Error(`last seen: ${JSON.stringify(state)}`)
  }, { timeoutMs: BIG_CHART_MS, intervalMs: 100 })
  if (result.failure) throw new Error(`the new picture was not drawn: ${result.failure}`)
  return {
    keyToCall: result.sentAt - result.keyAt,
    conversion: result.answeredAt - result.sentAt,
    keyToSrc: result.srcAt - result.keyAt,
    keyToPainted: result.paintedAt - result.keyAt,
    svgBytes: result.svgBytes,
  }
}

// A real click gives the editor the keyboard focus; then the cursor goes before the ';' of the
// first statement.
async function cursorIntoFirstStatement(app) {
  await app.focusEditor()
  await app.session.execute(`
    const editor = document.querySelector('.CodeMirror').CodeMirror
    const line = editor.getValue().split('\\n').findIndex((line) => line.includes(arguments[0]))
    editor.setCursor({ line, ch: editor.getLine(line).indexOf(arguments[0]) + arguments[0].length - 1 })`, FIRST_STATEMENT)
}

async function measureProgram(app, text, count) {
  if ((await app.session.execute('return document.querySelector(".CodeMirror").CodeMirror.getValue()')) !== text) {
    await pasteAndWait(app, text)
  }
  await cursorIntoFirstStatement(app)
  const results = []
  for (let i = 0; i < count; i++) results.push(await measureEdit(app, i % 2 === 0 ? 'x' : Key.backspace))
  return results
}

// Keys typed during the layout of a freshly pasted `text`. A text the editor holds already (the
// last one timed above when LARGEST is 3,000) has its chart already and starts no layout: its
// last statement is changed, which gives a new chart of as many boxes.
async function measureTypingDuringLayout(app, text, count) {
  const current = await app.session.execute('return document.querySelector(".CodeMirror").CodeMirror.getValue()')
  await app.setEditorText(current === text ? text.replace(LAST_STATEMENT, LAST_STATEMENT.replace('a + b', 'b + a')) : text)
  await waitFor('the layout status', () => app.session.execute(`return !!document.querySelector('.layout-progress')`))
  await cursorIntoFirstStatement(app)
  const results = []
  for (let i = 0; i < count; i++) {
    results.push(await timeOneKey(app, i))
    await new Promise((resolve) => setTimeout(resolve, 150))
  }
  return results
}

async function measureStart() {
  const launched = Date.now()
  const app = await startApp(program)
  try {
    const pageClock = await waitFor('the first chart', async () => {
      const at = await app.session.execute(`${PICTURE_OF}
        return pictureOf(document.querySelector('#split-1 .container')) ? performance.now() : null`)
      if (at !== null) return at
      throw new Error('no chart yet')
    }, { intervalMs: 10 })
    return { wall: Date.now() - launched, page: pageClock }
  } finally {
    await app.stop()
  }
}

function summary(values) {
  const sortedValues = [...values].sort((a, b) => a - b)
  const median = sortedValues[Math.floor((sortedValues.length - 1) / 2)]
  const format = (value) => value.toFixed(0)
  return sortedValues.length === 1 ? format(median) : `${format(median)} (${format(sortedValues[0])}–${format(sortedValues.at(-1))})`
}

function printTable(header, rows) {
  const widths = header.map((title, i) => Math.max(title.length, ...rows.map((row) => row[i].length)))
  for (const row of [header, ...rows]) console.log(row.map((cell, i) => cell.padEnd(widths[i])).join('  '))
  console.log()
}

const sizes = [
  { name: 'sample program', program: { statements: 3, text: SAMPLE_PROGRAM }, presses },
  ...[
    [200, presses],
    [1000, Math.max(3, Math.ceil(presses / 4))],
    [3000, Math.max(2, Math.ceil(presses / 10))],
    [10000, 1],
  ]
    .filter(([target]) => target <= largest)
    .map(([target, count]) => ({ name: 'generated main', program: generatedProgram(target), presses: count })),
]

console.log('tarnwick-gui figures, page clock, ms as median (min–max)')
console.log(`machine: ${cpus().length} × ${cpus()[0].model}; Xvfb, WebKit painting on the CPU\n`)

// Whether the first chart is shown (in this build or an earlier one).
const FIRST_CHART = `${PICTURE_OF}
  return !!pictureOf(document.querySelector('#split-1 .container'))`

const app = await startApp(program)
try {
  await waitFor('the first chart', () => app.session.execute(FIRST_CHART))
  const rows = []
  for (const { name, program: { statements, text }, presses: count } of sizes) {
    const results = await measureProgram(app, text, count)
    const column = (field) => summary(results.map((result) => result[field]))
    rows.push([name, String(statements), String(count), String(results[0].svgBytes), column('keyToCall'), column('conversion'), column('keyToSrc'), column('keyToPainted')])
    console.error(`measured ${name} of ${statements} statements`)
  }
  console.log('1. key press → updated flowchart')
  printTable(['program', 'statements', 'presses', 'SVG bytes', 'key → call', 'call → answer', 'key → new picture', 'key → drawn'], rows)

  if (largest >= 3000) {
    const big = generatedProgram(3000)
    const typing = await measureTypingDuringLayout(app, big.text, presses)
    console.log(`2. key press → character drawn in the editor while a ${big.statements}-statement chart is laid out`)
    const during = typing.filter((result) => result.laying)
    printTable(['key presses', 'while laying out', 'key → drawn'], [[String(typing.length), String(during.length), summary(typing.map((r) => r.latency))]])
  }
} finally {
  await app.stop()
}

if (starts > 0) {
  const startResults = []
  for (let i = 0; i < starts; i++) startResults.push(await measureStart())
  console.log(`3. start → first chart, ${starts} starts`)
  printTable(
    ['from', 'to the first chart'],
    [
      ['launch (wall clock)', summary(startResults.map((r) => r.wall))],
      ['page navigation start (page clock)', summary(startResults.map((r) => r.page))],
    ],
  )
}
