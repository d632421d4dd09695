// What fitting the boxes to their texts costs against the layout itself, for generated main
// functions: the layout (Graphviz's dot, as the page's worker runs it) and the sizing of the
// nodes alone (nop2) with the same WebAssembly Graphviz under Node.js, for a first chart and
// after an edit of one statement (the others known), and the measuring of every text line with
// a canvas in the real window's WebKit. Prints the figures.
// Usage: node measure_text_fit.mjs PROGRAM TARNWICK [STATEMENTS...]   (default 200 1000 3000)
//        PROGRAM: the automation build of tarnwick-gui; TARNWICK: the tarnwick command
import { execFileSync } from 'node:child_process'
// The page's own Graphviz package, in its Node.js build.
import { graphviz } from '../../page/node_modules/@hpcc-js/wasm/dist/index.node.es6.mjs'
import { startApp } from './app_session.mjs'
import { FIRST_STATEMENT, generatedProgram } from './programs.mjs'
import { layoutAttempts, literalAmpersands } from '../../page/src/chart/graphviz-options.js'
import { createBoxSizer, nodeStatements, sizingGraph, svgNodes } from '../../page/src/chart/text-fit.js'

const [program, tarnwick, ...sizes] = process.argv.slice(2)
if (!program || !tarnwick) {
  console.error('usage: node measure_text_fit.mjs PROGRAM TARNWICK [STATEMENTS...]')
  process.exit(2)
}
const RUNS = 5
console.warn = () => {}

const median = (values) => [...values].sort((a, b) => a - b)[values.length >> 1]
async function timed(work) {
  const times = []
  let result
  for (let i = 0; i < RUNS; i++) {
    const start = performance.now()
    result = await work()
    times.push(performance.now() - start)
  }
  return { ms: median(times), result }
}
const layOut = async (dot) => {
  for (const text of layoutAttempts(dot)) {
    try {
      return await graphviz.layout(text, 'svg', 'dot')
    } catch {}
  }
  throw new Error('no layout')
}

const app = await startApp(program)
const rows = []
try {
  for (const target of (sizes.length ? sizes : ['200', '1000', '3000']).map(Number)) {
    const { statements, text } = generatedProgram(target)
    const chart = (code) => literalAmpersands(execFileSync(tarnwick, [], { input: code, maxBuffer: 1 << 28 }).toString())
    const dot = chart(text)
    const edited = chart(text.replace(FIRST_STATEMENT, 'int a, b, edited;'))
    const layout = await timed(() => layOut(dot))
    const size = (graph) => graphviz.layout(graph, 'svg', 'nop2')
    const sizer = () => createBoxSizer({ size, measure: (line) => line.length * 7 })
    const sizing = await timed(() => sizer()(dot))
    const primed = []
    for (let i = 0; i < RUNS; i++) {
      const nodesToWiden = sizer()
      await nodesToWiden(dot)
      primed.push(nodesToWiden)
    }
    const afterEdit = await timed(() => primed.pop()(edited))
    const nodes = svgNodes(await size(sizingGraph(nodeStatements(dot).map((n) => n.attributes))))
    const lines = nodes.flatMap((node) => node.lines)
    const measuring = await app.session.execute(`
      const lines = arguments[0]
      const context = new OffscreenCanvas(1, 1).getContext('2d')
      const times = []
      for (let run = 0; run < ${RUNS}; run++) {
        const start = performance.now()
        for (const line of lines) {
          if (context.font !== line.font) context.font = line.font
          context.measureText(line.text)
        }
        times.push(performance.now() - start)
      }
      return times.sort((a, b) => a - b)[times.length >> 1]`, lines)
    const cost = sizing.ms + measuring
    rows.push([statements, nodes.length, lines.length, layout.ms, sizing.ms, measuring, cost, (100 * cost) / layout.ms, afterEdit.ms].map((v, i) => (i < 3 ? v.toLocaleString('en-US') : i === 7 ? `${v.toFixed(1)} %` : v.toFixed(0))))
    console.error(`measured ${statements} statements`)
  }
} finally {
  await app.stop()
}

const header = ['statements', 'nodes', 'text lines', 'layout (ms)', 'sizing, Graphviz nop2 (ms)', 'measuring, WebKit canvas (ms)', 'sizing in all (ms)', 'of the layout', 'sizing after an edit (ms)']
const widths = header.map((title, i) => Math.max(title.length, ...rows.map((row) => row[i].length)))
console.log(`medians of ${RUNS} runs; Graphviz under Node.js ${process.version}, the measuring in the real window`)
for (const row of [header, ...rows]) console.log(row.map((cell, i) => cell.padEnd(widths[i])).join('  '))
