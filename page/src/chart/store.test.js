import { describe, expect, it, vi } from 'vitest'
import { LayoutAbandoned } from './layout-service.js'
import { createChartStore } from './store.js'

// A layout service whose layouts the test finishes one by one, abandoning the running one on
// a newer request as the real one does.
function controlledLayouts() {
  const jobs = []
  return {
    jobs,
    layout: vi.fn((dot) => {
      jobs.filter((job) => !job.done).forEach((job) => job.fail(new LayoutAbandoned()))
      if (!dot) return Promise.resolve('')
      return new Promise((resolve, reject) => {
        const job = { dot, done: false }
        job.finish = (svg) => ((job.done = true), resolve(svg))
        job.fail = (error) => ((job.done = true), reject(error))
        jobs.push(job)
      })
    }),
    dispose: vi.fn(),
  }
}
const flush = () => new Promise((resolve) => setTimeout(resolve, 0))
const DOT_A = 'digraph {\nD0 [shape=box, label="begin"];\nD4 [shape=box, label="a;"];\n}\n'
const DOT_B = 'digraph {\nD0 [shape=box, label="begin"];\n}\n'

describe('the chart store', () => {
  it('starts with the text, no DOT, nothing to lay out', () => {
    const store = createChartStore({ code: 'int main() {}', layoutService: controlledLayouts() })
    expect(store.state).toMatchObject({
      code: 'int main() {}',
      functionName: 'main',
      dot: '',
      conversionError: null,
      layout: { status: 'idle', boxes: 0, svg: '' },
    })
  })

  it('lays out each new DOT text, counting its boxes while it runs', async () => {
    const layouts = controlledLayouts()
    const store = createChartStore({ layoutService: layouts })
    store.applyConversion({ ok: true, dot: DOT_A }, 'a')
    expect(store.state.layout).toMatchObject({ status: 'running', boxes: 2, svg: '' })
    layouts.jobs[0].finish('<svg>A</svg>')
    await flush()
    expect(store.state.layout).toMatchObject({ status: 'done', svg: '<svg>A</svg>', svgDot: DOT_A, svgFunction: 'main' })

    store.applyConversion({ ok: true, dot: DOT_A }, 'a ')
    expect(layouts.layout).toHaveBeenCalledTimes(1)
  })

  it('keeps the nodes of the last success with their code, also when the DOT text stays', () => {
    const store = createChartStore({ layoutService: controlledLayouts() })
    const nodes = [{ id: 'D4', offset: 13, length: 4 }]
    store.applyConversion({ ok: true, dot: DOT_A, nodes }, 'int main() { a(); }')
    expect(store.state.nodes).toEqual({ code: 'int main() { a(); }', list: nodes })
    const moved = [{ id: 'D4', offset: 14, length: 4 }]
    store.applyConversion({ ok: true, dot: DOT_A, nodes: moved }, 'int main() {  a(); }')
    expect(store.state.nodes).toEqual({ code: 'int main() {  a(); }', list: moved })
    store.applyConversion({ ok: false, message: 'target function not found', span: null }, '')
    expect(store.state.nodes.code).toBe('int main() {  a(); }')
    store.applyConversion({ ok: true, dot: DOT_B }, 'b')
    expect(store.state.nodes).toEqual({ code: 'b', list: [] })
  })

  it('shows only the latest text: an obsolete layout leaves no trace', async () => {
    const layouts = controlledLayouts()
    const store = createChartStore({ layoutService: layouts })
    store.applyConversion({ ok: true, dot: DOT_A }, 'a')
    store.applyConversion({ ok: true, dot: DOT_B }, 'b', 'area')
    await flush()
    expect(store.state.layout).toMatchObject({ status: 'running', boxes: 1, error: '' })
    layouts.jobs[1].finish('<svg>B</svg>')
    await flush()
    expect(store.state.layout).toMatchObject({ status: 'done', svg: '<svg>B</svg>', svgDot: DOT_B, svgFunction: 'area' })
  })

  it('records a failed layout with its reason and keeps the older picture apart from it', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    const layouts = controlledLayouts()
    const store = createChartStore({ layoutService: layouts })
    store.applyConversion({ ok: true, dot: DOT_A }, 'a')
    layouts.jobs[0].finish('<svg>A</svg>')
    await flush()
    store.applyConversion({ ok: true, dot: DOT_B }, 'b')
    layouts.jobs[1].fail(new Error('label: area too large for rtree'))
    await flush()
    expect(store.state.layout).toMatchObject({
      status: 'failed',
      error: 'label: area too large for rtree',
      svg: '<svg>A</svg>',
      svgDot: DOT_A,
    })
    expect(store.state.dot).toBe(DOT_B)
  })

  it('keeps the DOT text and its layout through a failed conversion, with the converted text', async () => {
    const layouts = controlledLayouts()
    const store = createChartStore({ layoutService: layouts })
    store.applyConversion({ ok: true, dot: DOT_A }, 'a')
    store.applyConversion({ ok: false, message: 'target function not found', span: null }, '')
    expect(store.state.conversionError).toEqual({
      message: 'target function not found',
      span: null,
      explanation: null,
      code: '',
    })
    layouts.jobs[0].finish('<svg>A</svg>')
    await flush()
    expect(store.state).toMatchObject({ dot: DOT_A, layout: { status: 'done', svg: '<svg>A</svg>' } })

    const span = { offset: 15, length: 13 }
    store.applyConversion({ ok: false, message: 'label not found: nowhere', span }, 'int main() {\n  goto nowhere;\n}')
    expect(store.state.conversionError.span).toEqual(span)
    store.applyConversion({ ok: true, dot: DOT_A }, 'a')
    expect(store.state.conversionError).toBeNull()
  })

  it('marks the place the explanation names, also where the message names no statement', () => {
    const store = createChartStore({ layoutService: controlledLayouts() })
    const explanation = { headline: "goto to undefined label 'nowhere'", note: '', span: { offset: 13, length: 13 } }
    store.applyConversion({ ok: false, message: 'unexpected outgoing edge: …', span: null, explanation }, 'int main() { goto nowhere; }')
    expect(store.state.conversionError.span).toEqual({ offset: 13, length: 13 })
    expect(store.state.conversionError.explanation).toEqual(explanation)
  })

  it('keeps what each conversion leaves out with the text converted, and nothing after a failure', () => {
    const store = createChartStore({ code: 'x', layoutService: controlledLayouts() })
    expect(store.state.leftOut).toEqual({ entries: [], code: 'x' })
    const entries = [{ kind: 'try_statement', description: 'try statement', offset: 13, length: 20, line: 1, column: 14, chartedOnRequest: true }]
    store.applyConversion({ ok: true, dot: DOT_A, leftOut: entries }, 'int main() { try {} catch (...) {} }')
    expect(store.state.leftOut).toEqual({ entries, code: 'int main() { try {} catch (...) {} }' })
    // The same chart for a newer text: the entries are the newer text's.
    store.applyConversion({ ok: true, dot: DOT_A, leftOut: [] }, 'a')
    expect(store.state.leftOut).toEqual({ entries: [], code: 'a' })
    store.applyConversion({ ok: true, dot: DOT_A, leftOut: entries }, 'b')
    store.applyConversion({ ok: false, message: 'unexpected break', span: null }, 'c')
    expect(store.state.leftOut).toEqual({ entries: [], code: 'c' })
  })

  it('keeps the syntax error of each conversion with the text converted, and none after a failure', () => {
    const store = createChartStore({ code: 'x', layoutService: controlledLayouts() })
    expect(store.state.syntaxError).toEqual({ error: null, code: 'x' })
    const error = { offset: 13, length: 3, line: 1, column: 14 }
    store.applyConversion({ ok: true, dot: DOT_A, leftOut: [], syntaxError: error }, 'int main() { = = ; }')
    expect(store.state.syntaxError).toEqual({ error, code: 'int main() { = = ; }' })
    // The same chart for the mended text: no error any more.
    store.applyConversion({ ok: true, dot: DOT_A, leftOut: [] }, 'int main() { }')
    expect(store.state.syntaxError).toEqual({ error: null, code: 'int main() { }' })
    store.applyConversion({ ok: true, dot: DOT_A, leftOut: [], syntaxError: error }, 'b')
    store.applyConversion({ ok: false, message: 'unexpected break', span: null }, 'c')
    expect(store.state.syntaxError).toEqual({ error: null, code: 'c' })
  })
})
