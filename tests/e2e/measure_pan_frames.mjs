// Measures, in the real tarnwick-gui window under Xvfb, how smoothly a big chart pans at its
// actual size: the chart of a generated main is shown at 100 %, then dragged with real X pointer
// events (one step every 16 ms for 2 s, up and down and sideways) while the page records the
// intervals between its animation frames. Prints their median, 95th percentile and worst, and
// in how many frames the picture moved.
// Usage: node measure_pan_frames.mjs PROGRAM [STATEMENTS...]   (default 1000)
import { cpus } from 'node:os'
import { startApp } from './app_session.mjs'
import { xdotool } from './desktop.mjs'
import { generatedProgram } from './programs.mjs'
import { waitFor } from './webdriver.mjs'

const [program, ...sizeArguments] = process.argv.slice(2)
const sizes = (sizeArguments.length ? sizeArguments : ['1000']).map(Number)
if (!program || !sizes.every((n) => n > 0)) {
  console.error('usage: node measure_pan_frames.mjs PROGRAM [STATEMENTS...]')
  process.exit(2)
}
const STEPS = 125
const STEP_MS = 16

const START_RECORDING = `
  const holder = document.querySelector('#img')
  const record = (window.tarnwickFrames = { times: [], moved: 0, running: true })
  let last = holder.style.transform
  const tick = (time) => {
    record.times.push(time)
    if (holder.style.transform !== last) record.moved += 1
    last = holder.style.transform
    if (record.running) requestAnimationFrame(tick)
  }
  requestAnimationFrame(tick)`

const STOP_RECORDING = `
  const record = window.tarnwickFrames
  record.running = false
  return { times: record.times, moved: record.moved }`

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)]
}

// One drag path: a zigzag of 5 × 25 steps, (±6, ±14) pixels each.
function dragCommands(window, x, y) {
  const commands = ['mousemove', '--window', window, String(x), String(y), 'mousedown', '1']
  for (let i = 0; i < STEPS; i++) {
    const leg = Math.floor(i / 25) % 2 === 0 ? 1 : -1
    commands.push('sleep', String(STEP_MS / 1000), 'mousemove_relative', '--', String(-6 * leg), String(-14 * leg))
  }
  commands.push('mouseup', '1')
  return commands
}

console.log('tarnwick-gui: animation frame intervals while a chart at 100 % is dragged, ms')
console.log(`machine: ${cpus().length} × ${cpus()[0].model}; Xvfb, WebKit painting on the CPU\n`)
const app = await startApp(program)
try {
  await app.waitForNewPicture(null)
  const window = await app.window()
  const rows = []
  for (const target of sizes) {
    const { statements, text } = generatedProgram(target)
    const { picture: previous } = await app.shown()
    await app.setEditorText(text)
    await app.waitForNewPicture(previous, { timeoutMs: 15 * 60 * 1000, intervalMs: 250 })
    const shape = await app.session.execute(`
      const svg = document.querySelector('#img > svg')
      const view = document.querySelector('.chart-view').getBoundingClientRect()
      return { elements: svg.querySelectorAll('*').length, nodes: svg.querySelectorAll('g.node').length,
               width: parseFloat(svg.getAttribute('width')) * 4 / 3, height: parseFloat(svg.getAttribute('height')) * 4 / 3,
               view: { left: view.left, top: view.top, width: view.width, height: view.height } }`)
    // A click gives the chart the focus; 1 shows it at its actual size.
    const centre = { x: Math.round(shape.view.left + shape.view.width / 2), y: Math.round(shape.view.top + shape.view.height / 2) }
    await xdotool(app.display, 'mousemove', '--window', window, '--sync', String(centre.x), String(centre.y), 'click', '1')
    await app.session.pressKeys('1')
    await waitFor('the actual size', async () => {
      const scale = await app.session.execute(`
        const svg = document.querySelector('#img > svg')
        return svg.getBoundingClientRect().width / (parseFloat(svg.getAttribute('width')) * 4 / 3)`)
      if (Math.abs(scale - 1) < 0.001) return true
      throw new Error(`scale ${scale}`)
    })
    await new Promise((resolve) => setTimeout(resolve, 500))
    await app.session.execute(START_RECORDING)
    await xdotool(app.display, ...dragCommands(window, centre.x, centre.y))
    const { times, moved } = await app.session.execute(STOP_RECORDING)
    const intervals = times.slice(1).map((time, i) => time - times[i]).sort((a, b) => a - b)
    const format = (value) => value.toFixed(1)
    rows.push([
      `${statements}`,
      `${shape.nodes} boxes, ${shape.elements} SVG elements, ${Math.round(shape.width)} × ${Math.round(shape.height)} px`,
      String(intervals.length),
      String(moved),
      format(percentile(intervals, 50)),
      format(percentile(intervals, 95)),
      format(intervals.at(-1)),
    ])
    console.error(`measured ${statements} statements`)
  }
  const header = ['statements', 'picture', 'frames', 'frames that moved it', 'median', '95th percentile', 'worst']
  const widths = header.map((title, i) => Math.max(title.length, ...rows.map((row) => row[i].length)))
  for (const row of [header, ...rows]) console.log(row.map((cell, i) => cell.padEnd(widths[i])).join('  '))
} finally {
  await app.stop()
}
