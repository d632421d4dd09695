// Lays DOT text out as SVG in a worker thread, so the page's own thread stays free for typing.
// One layout runs at a time: a newer request makes the running one obsolete, so its worker is
// ended at once and a fresh one takes the new text.

export class LayoutAbandoned extends Error {
  constructor() {
    super('a newer text replaced this layout')
    this.name = 'LayoutAbandoned'
  }
}

// The Graphviz module, compiled once per page from its stream (or from the whole file when the
// stream cannot be compiled), shared by every worker.
export function compileGraphvizModule(url = '/graphvizlib.wasm') {
  const fetchModule = () => fetch(url, { credentials: 'same-origin' })
  return WebAssembly.compileStreaming(fetchModule()).catch(async () => {
    const response = await fetchModule()
    if (!response.ok) throw new Error(`the Graphviz module could not be loaded (${response.status})`)
    return WebAssembly.compile(await response.arrayBuffer())
  })
}

export function startLayoutWorker() {
  return new Worker(new URL('./layout.worker.js', import.meta.url), { type: 'module' })
}

// startWorker: () => a Worker speaking layout.worker.js's messages; loadModule: () => a promise
// of the compiled module (called once, on the first layout).
export function createLayoutService({ startWorker = startLayoutWorker, loadModule = compileGraphvizModule } = {}) {
  let module = null
  // The module once compiled: a job is then posted within the call that asks for it, before
  // the page's own updates for the same conversion answer (queued first) have run.
  let compiled = null
  let worker = null
  let running = null // { id, resolve, reject }
  let nextId = 1

  function endWorker() {
    worker?.terminate()
    worker = null
  }

  function settle(outcome) {
    const job = running
    running = null
    outcome(job)
  }

  function workerFor() {
    if (worker) return worker
    worker = startWorker()
    worker.onmessage = ({ data }) => {
      if (running?.id !== data.id) return
      if ('svg' in data) return settle((done) => done.resolve(data.svg))
      // A failed Graphviz may be left in a broken state; the next layout gets a fresh one.
      endWorker()
      settle((done) => done.reject(new Error(data.error)))
    }
    worker.onerror = (event) => {
      event.preventDefault?.()
      endWorker()
      // Whichever job the worker was running fails with it, not only the one that started it.
      if (running) settle((done) => done.reject(new Error(event.message || 'the layout thread failed')))
    }
    return worker
  }

  // Resolves with the SVG of `dot`; rejects with Graphviz's error, or with LayoutAbandoned when
  // a newer layout was asked for first. Empty text gives empty SVG at once.
  function layout(dot) {
    if (running) {
      endWorker()
      settle((job) => job.reject(new LayoutAbandoned()))
    }
    if (!dot) return Promise.resolve('')
    return new Promise((resolve, reject) => {
      const job = { id: nextId++, resolve, reject }
      running = job
      const post = () => {
        if (running !== job) return
        // A worker keeps the module it was given first; later jobs send the text alone.
        const fresh = !worker
        const target = workerFor()
        target.postMessage(fresh ? { id: job.id, module: compiled, dot } : { id: job.id, dot })
      }
      if (compiled) return post()
      module ??= loadModule()
      module.then(
        (loaded) => {
          compiled = loaded
          post()
        },
        (failure) => {
          module = null
          if (running === job) settle((done) => done.reject(failure))
        },
      )
    })
  }

  function dispose() {
    endWorker()
    if (running) settle((job) => job.reject(new LayoutAbandoned()))
  }

  return { layout, dispose }
}
