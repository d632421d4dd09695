import { beforeEach, describe, expect, it, vi } from 'vitest'
import { LayoutAbandoned, createLayoutService } from './layout-service.js'

// A stand-in for the layout worker: records what it was sent; the test answers for it.
class FakeWorker {
  static started = []
  constructor() {
    this.sent = []
    this.terminated = false
    FakeWorker.started.push(this)
  }
  postMessage(message) {
    this.sent.push(message)
  }
  terminate() {
    this.terminated = true
  }
  answer(reply) {
    const { id } = this.sent.at(-1)
    this.onmessage({ data: { id, ...reply } })
  }
}
const COMPILED = { compiled: 'module' }

function service({ loadModule = vi.fn(async () => COMPILED) } = {}) {
  return { loadModule, layouts: createLayoutService({ startWorker: () => new FakeWorker(), loadModule }) }
}
// A service whose worker has laid out one text and waits for the next.
async function serviceWithIdleWorker() {
  const { layouts } = service()
  const first = layouts.layout('digraph { a }')
  await flush()
  const [worker] = FakeWorker.started
  worker.answer({ svg: '<svg>a</svg>' })
  await first
  return { layouts, worker }
}
const settled = (promise) => promise.then((svg) => ({ svg }), (error) => ({ error }))
const flush = () => new Promise((resolve) => setTimeout(resolve, 0))

describe('the layout service', () => {
  beforeEach(() => (FakeWorker.started = []))

  it('lays the text out in a worker that gets the module compiled once', async () => {
    const { layouts, loadModule } = service()
    const first = layouts.layout('digraph { a }')
    await flush()
    const [worker] = FakeWorker.started
    expect(worker.sent).toEqual([{ id: expect.any(Number), module: COMPILED, dot: 'digraph { a }' }])
    worker.answer({ svg: '<svg>a</svg>' })
    await expect(first).resolves.toBe('<svg>a</svg>')

    const second = layouts.layout('digraph { b }')
    await flush()
    worker.answer({ svg: '<svg>b</svg>' })
    await expect(second).resolves.toBe('<svg>b</svg>')
    expect(FakeWorker.started).toHaveLength(1)
    expect(loadModule).toHaveBeenCalledTimes(1)
    // The worker keeps the module; later jobs carry the text alone.
    expect(worker.sent[1]).toEqual({ id: expect.any(Number), dot: 'digraph { b }' })
  })

  it('posts a job within the call once the module is loaded, before work the page queued first', async () => {
    const { layouts, worker } = await serviceWithIdleWorker()
    let sentWhenQueuedWorkRan = null
    queueMicrotask(() => (sentWhenQueuedWorkRan = worker.sent.length))
    const second = layouts.layout('digraph { b }')
    expect(worker.sent.at(-1)).toEqual({ id: expect.any(Number), dot: 'digraph { b }' })
    await flush()
    expect(sentWhenQueuedWorkRan).toBe(2)
    worker.answer({ svg: '<svg>b</svg>' })
    await expect(second).resolves.toBe('<svg>b</svg>')
  })

  it('abandons a running layout for a newer text: its worker ends and a fresh one takes the new text', async () => {
    const { layouts, loadModule } = service()
    const old = settled(layouts.layout('digraph { old }'))
    await flush()
    const latest = layouts.layout('digraph { new }')
    expect((await old).error).toBeInstanceOf(LayoutAbandoned)
    await flush()
    const [first, fresh] = FakeWorker.started
    expect(first.terminated).toBe(true)
    expect(fresh.sent.map((m) => [m.dot, m.module])).toEqual([['digraph { new }', COMPILED]])
    // A late answer of the ended worker changes nothing.
    first.onmessage({ data: { id: first.sent[0].id, svg: '<svg>old</svg>' } })
    fresh.answer({ svg: '<svg>new</svg>' })
    await expect(latest).resolves.toBe('<svg>new</svg>')
    expect(loadModule).toHaveBeenCalledTimes(1)
  })

  it('abandons a layout still waiting for the module', async () => {
    const { layouts } = service()
    const old = settled(layouts.layout('digraph { old }'))
    const latest = layouts.layout('digraph { new }')
    expect((await old).error).toBeInstanceOf(LayoutAbandoned)
    await flush()
    expect(FakeWorker.started).toHaveLength(1)
    expect(FakeWorker.started[0].sent.map((m) => m.dot)).toEqual(['digraph { new }'])
    FakeWorker.started[0].answer({ svg: '<svg/>' })
    await expect(latest).resolves.toBe('<svg/>')
  })

  it("rejects with Graphviz's message and lays the next text out in a fresh worker", async () => {
    const { layouts } = service()
    const failing = settled(layouts.layout('digraph {'))
    await flush()
    FakeWorker.started[0].answer({ error: 'syntax error in line 1' })
    expect((await failing).error.message).toBe('syntax error in line 1')
    expect(FakeWorker.started[0].terminated).toBe(true)
    const next = layouts.layout('digraph { a }')
    await flush()
    FakeWorker.started[1].answer({ svg: '<svg/>' })
    await expect(next).resolves.toBe('<svg/>')
  })

  it('rejects when the worker itself fails', async () => {
    const { layouts } = service()
    const failing = settled(layouts.layout('digraph { a }'))
    await flush()
    FakeWorker.started[0].onerror({ message: 'out of memory', preventDefault() {} })
    expect((await failing).error.message).toBe('out of memory')
  })

  it('rejects the job running when the worker fails, not only the one that started the worker', async () => {
    const { layouts, worker } = await serviceWithIdleWorker()
    const later = settled(layouts.layout('digraph { b }'))
    await flush()
    worker.onerror({ message: 'out of memory', preventDefault() {} })
    expect((await later).error.message).toBe('out of memory')
    expect(worker.terminated).toBe(true)
  })

  it('answers empty text with empty SVG at once, without a worker or the module', async () => {
    const { layouts, loadModule } = service()
    await expect(layouts.layout('')).resolves.toBe('')
    expect(FakeWorker.started).toHaveLength(0)
    expect(loadModule).not.toHaveBeenCalled()
  })

  it('rejects when the module cannot be loaded, and tries to load it again for the next text', async () => {
    const loadModule = vi.fn().mockRejectedValueOnce(new Error('no module')).mockResolvedValue(COMPILED)
    const { layouts } = service({ loadModule })
    await expect(layouts.layout('digraph { a }')).rejects.toThrow('no module')
    const next = layouts.layout('digraph { a }')
    await flush()
    FakeWorker.started[0].answer({ svg: '<svg/>' })
    await expect(next).resolves.toBe('<svg/>')
  })
})
