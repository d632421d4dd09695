// The Graphviz layout thread. The page compiles the WebAssembly module once and sends it with
// every job ({ module, dot, id }); the first job instantiates it, later jobs reuse the instance.
// Answers { id, svg } or { id, error }. Between jobs it warms its Graphviz up (warm-up.js).
import { graphviz } from '@hpcc-js/wasm'
import { boxCount, isAreaFailure, layoutAttempts, literalAmpersands } from './graphviz-options.js'
import { canvasMeasure, createBoxSizer, drawnAsMeasured, nodeStatements, sizingGraph, withWidths } from './text-fit.js'
import { createWarmUp } from './warm-up.js'

// The Graphviz loader only takes the module's bytes (wasmBinary) and compiles them itself. It
// is given an empty marker buffer instead, and its one WebAssembly.instantiate call of those
// bytes is answered with an instance of the module the page compiled.
const MARKER = new ArrayBuffer(0)
let compiled = null
const instantiate = WebAssembly.instantiate.bind(WebAssembly)
WebAssembly.instantiate = (source, imports) => {
  if (compiled && ArrayBuffer.isView(source) && source.byteLength === 0) {
    return instantiate(compiled, imports).then((instance) => ({ module: compiled, instance }))
  }
  return instantiate(source, imports)
}

const run = (text, engine) => graphviz.layout(text, 'svg', engine, { wasmFolder: '/', wasmBinary: MARKER })
let nodesToWiden = null

// Boxes too narrow for their texts as drawn are widened, sized from the same text the layout
// gets; a failure to size them leaves the layout itself to report what is wrong with the text.
async function boxesToWiden(dot) {
  try {
    nodesToWiden ??= createBoxSizer({ size: (nodes) => run(nodes, 'nop2'), measure: canvasMeasure() })
    return await nodesToWiden(literalAmpersands(dot))
  } catch {
    return []
  }
}

async function layout(dot) {
  const widened = await boxesToWiden(dot)
  let failure = null
  for (const text of layoutAttempts(dot)) {
    try {
      return drawnAsMeasured(await run(withWidths(text, widened), 'dot'))
    } catch (error) {
      failure = error
      if (!isAreaFailure(error?.message)) break
    }
  }
  throw failure
}

// One layout of a chart as a job makes it, every box sized (see warm-up.js).
async function rehearse(dot) {
  const text = literalAmpersands(dot)
  await run(sizingGraph(nodeStatements(text).map((node) => node.attributes)), 'nop2')
  await run(layoutAttempts(dot)[0], 'dot')
}
const warmUp = createWarmUp({ rehearse })

// The loader writes a deprecation warning on every call; it says nothing about this page.
console.warn = () => {}

self.onmessage = async ({ data: { id, module, dot } }) => {
  compiled ??= module
  warmUp.interrupt()
  const started = performance.now()
  try {
    self.postMessage({ id, svg: await layout(dot) })
  } catch (error) {
    self.postMessage({ id, error: String(error?.message ?? error).trim() || 'Graphviz failed' })
    return
  }
  warmUp.answered(dot, boxCount(dot), performance.now() - started)
}
