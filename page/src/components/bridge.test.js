import { afterEach, describe, expect, it, vi } from 'vitest'
import { installStandInShell } from '../testing/stand-in-shell.js'
import { generateChart, generateGraphviz, listFunctions, saveSVG, takeRestoredText } from './bridge.js'

const SAVE_REQUEST = { title: 'Save your SVG file', filters: [{ name: 'SVG Files', extensions: ['svg'] }] }

describe('generateGraphviz', () => {
  afterEach(() => vi.restoreAllMocks())

  it('calls generate_graphviz with the code, logs the result and returns it as text', async () => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => {})
    const shell = installStandInShell({ invoke: async () => 'digraph {\n}\n' })
    await expect(generateGraphviz('int main() {}')).resolves.toBe('digraph {\n}\n')
    expect(shell.invoke.postMessage).toHaveBeenCalledWith({ cmd: 'generate_graphviz', args: { code: 'int main() {}' } })
    expect(log).toHaveBeenCalledWith('digraph {\n}\n')
  })

  it.each([
    ['an Error', new Error('target function not found'), 'target function not found'],
    ['a string', 'target function not found', 'target function not found'],
    ['an Error with markup', new Error('<b>x</b> & y'), '<b>x</b> & y'],
    ['something else', 42, '42'],
  ])('rejects with the plain failure text when the shell rejects with %s', async (_, reason, text) => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => {})
    installStandInShell({
      invoke: async () => {
        throw reason
      },
    })
    const failure = await generateGraphviz('').catch((e) => e)
    expect(failure).toBe(text)
    expect(log).not.toHaveBeenCalled()
  })
})

describe('generateChart', () => {
  afterEach(() => vi.restoreAllMocks())
  const answering = (answer) =>
    installStandInShell({ invoke: async () => (answer instanceof Error ? Promise.reject(answer) : answer) })

  it('calls generate_chart with the code and answers the DOT text, logged', async () => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => {})
    const shell = answering(JSON.stringify({ ok: true, dot: 'digraph {\n}\n' }))
    await expect(generateChart('int main() {}')).resolves.toEqual({ ok: true, dot: 'digraph {\n}\n', leftOut: [], nodes: [] })
    expect(shell.invoke.postMessage).toHaveBeenCalledWith({ cmd: 'generate_chart', args: { code: 'int main() {}' } })
    expect(log).toHaveBeenCalledWith('digraph {\n}\n')
  })

  it('passes the nodes and their byte ranges through, leaving damaged entries out', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {})
    const nodes = [
      { id: 'D0', offset: 0, length: 10 },
      { id: 'D4', offset: 13, length: 15, extra: true },
      { id: 4, offset: 1, length: 1 },
      { id: 'D5', offset: -1, length: 1 },
      { id: 'D6', offset: 2 },
      null,
    ]
    answering(JSON.stringify({ ok: true, dot: 'digraph {\n}\n', nodes }))
    await expect(generateChart('x')).resolves.toEqual({
      ok: true,
      dot: 'digraph {\n}\n',
      leftOut: [],
      nodes: [
        { id: 'D0', offset: 0, length: 10 },
        { id: 'D4', offset: 13, length: 15 },
      ],
    })
    answering(JSON.stringify({ ok: true, dot: 'digraph {\n}\n', nodes: 'D0' }))
    await expect(generateChart('x')).resolves.toMatchObject({ nodes: [] })
  })

  it.each([
    ['with a span', { offset: 15, length: 13 }, { offset: 15, length: 13 }],
    ['without a span', null, null],
    ['with a damaged span', { offset: -1, length: 'x' }, null],
  ])('answers a failure %s', async (_, span, expected) => {
    answering(JSON.stringify({ ok: false, message: 'label not found: nowhere', span, headline: 'ignored' }))
    await expect(generateChart('x')).resolves.toEqual({
      ok: false,
      message: 'label not found: nowhere',
      span: expected,
      explanation: null,
    })
  })

  it.each([
    ['whole', { headline: 'goto to undefined label', note: 'n', span: { offset: 1, length: 2 } },
      { headline: 'goto to undefined label', note: 'n', span: { offset: 1, length: 2 } }],
    ['without a place', { headline: 'h', note: '', span: null }, { headline: 'h', note: '', span: null }],
    ['without a headline', { note: 'n' }, null],
  ])('answers a failure with an explanation %s', async (_, explanation, expected) => {
    answering(JSON.stringify({ ok: false, message: 'm', span: null, explanation }))
    await expect(generateChart('x')).resolves.toMatchObject({ explanation: expected })
  })

  it('asks for every statement when told to, and passes on what the chart leaves out', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {})
    const range = { kind: 'for_range_loop', description: 'range-based for loop', offset: 26, length: 22, line: 2, column: 12 }
    const shell = answering(
      JSON.stringify({
        ok: true,
        dot: 'digraph {}',
        left_out: [
          { ...range, charted_on_request: true },
          { ...range, kind: 'case_statement', offset: 81, line: 4, charted_on_request: false },
          { ...range, line: 0 },
          { ...range, offset: '26' },
          null,
        ],
      }),
    )
    for (const allStatements of [true, false]) {
      await expect(generateChart('int main() {}', { allStatements })).resolves.toEqual({
        ok: true,
        dot: 'digraph {}',
        leftOut: [
          { ...range, chartedOnRequest: true },
          { ...range, kind: 'case_statement', offset: 81, line: 4, chartedOnRequest: false },
        ],
        nodes: [],
      })
      expect(shell.invoke.postMessage).toHaveBeenLastCalledWith({
        cmd: 'generate_chart',
        args: { code: 'int main() {}', all_statements: allStatements },
      })
    }
    answering(JSON.stringify({ ok: true, dot: 'digraph {}', left_out: { length: 1 } }))
    await expect(generateChart('x')).resolves.toMatchObject({ leftOut: [] })
  })

  it('passes on the charted function\'s syntax error, and none when it is absent or damaged', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {})
    const syntaxError = { offset: 22, length: 0, line: 1, column: 23 }
    answering(JSON.stringify({ ok: true, dot: 'digraph {}', left_out: [], syntax_error: syntaxError }))
    await expect(generateChart('int main() { if (a > 1 { } }')).resolves.toEqual({ ok: true, dot: 'digraph {}', leftOut: [], nodes: [], syntaxError })
    for (const damaged of [undefined, null, { ...syntaxError, line: 0 }, 'line 1']) {
      answering(JSON.stringify({ ok: true, dot: 'digraph {}', syntax_error: damaged }))
      const answer = await generateChart('x')
      expect(answer.ok).toBe(true)
      expect(answer).not.toHaveProperty('syntaxError')
    }
  })

  it.each([
    ['an offset', { functionAt: 12 }, { code: 'x', function_at: 12 }],
    ['offset 0', { functionAt: 0 }, { code: 'x', function_at: 0 }],
    ['no offset', { functionAt: null }, { code: 'x' }],
    ['no options', undefined, { code: 'x' }],
  ])('charts the function at %s', async (_, options, args) => {
    vi.spyOn(console, 'log').mockImplementation(() => {})
    const shell = answering(JSON.stringify({ ok: true, dot: 'digraph {}' }))
    await generateChart('x', options)
    expect(shell.invoke.postMessage).toHaveBeenCalledWith({ cmd: 'generate_chart', args })
  })

  it('turns a refused call into a failure with its text', async () => {
    answering(new Error('command generate_chart not found'))
    await expect(generateChart('x')).resolves.toEqual({ ok: false, message: 'command generate_chart not found', span: null })
  })
})

describe('listFunctions', () => {
  const answering = (answer) =>
    installStandInShell({ invoke: async () => (answer instanceof Error ? Promise.reject(answer) : answer) })
  const area = {
    name: 'area',
    qualified_name: 'geo::Shape::area',
    signature: 'double area() const',
    line: 3,
    column: 3,
    definition: { begin: 40, end: 80 },
    body: { begin: 60, end: 80 },
  }
  const areaEntry = {
    name: 'area',
    qualifiedName: 'geo::Shape::area',
    signature: 'double area() const',
    line: 3,
    column: 3,
    definition: { begin: 40, end: 80 },
    body: { begin: 60, end: 80 },
  }

  it('asks list_functions for the functions of the code', async () => {
    const shell = answering(JSON.stringify([area]))
    await expect(listFunctions('int main() {}')).resolves.toEqual([areaEntry])
    expect(shell.invoke.postMessage).toHaveBeenCalledWith({ cmd: 'list_functions', args: { code: 'int main() {}' } })
  })

  it('sends no text it sent for charting last, and the text when the application lacks it', async () => {
    const code = 'int f() {}\nint main() {}'
    const shell = installStandInShell({
      invoke: async ({ cmd }) => JSON.stringify(cmd === 'generate_chart' ? { ok: true, dot: 'digraph {}' } : [area]),
    })
    vi.spyOn(console, 'log').mockImplementation(() => {})
    const listings = () => shell.invoke.postMessage.mock.calls.map(([m]) => m).filter((m) => m.cmd === 'list_functions')
    await generateChart(code, { functionAt: 4 })
    await expect(listFunctions(code)).resolves.toEqual([areaEntry])
    expect(listings()).toEqual([{ cmd: 'list_functions', args: { code_of_last_chart: true } }])
    // Another text than the chart's is sent.
    await listFunctions('int g() {}')
    expect(listings().at(-1)).toEqual({ cmd: 'list_functions', args: { code: 'int g() {}' } })
    // Refused, the listing is asked for again with the text.
    await generateChart('int h() {}')
    shell.invoke.postMessage.mockClear()
    shell.invoke.postMessage.mockImplementationOnce(async () => Promise.reject(new Error('no chart was asked for yet')))
    await expect(listFunctions('int h() {}')).resolves.toEqual([areaEntry])
    expect(listings().map(({ args }) => args)).toEqual([{ code_of_last_chart: true }, { code: 'int h() {}' }])
  })

  it.each([
    ['a refused call', new Error('command list_functions not found')],
    ['no JSON', 'nonsense'],
    ['no list', JSON.stringify({ name: 'f' })],
  ])('answers an empty list for %s', async (_, answer) => {
    answering(answer)
    await expect(listFunctions('x')).resolves.toEqual([])
  })

  it('leaves out entries it cannot use', async () => {
    answering(JSON.stringify([
      area,
      { ...area, definition: { begin: 9, end: 3 } },
      { ...area, body: null },
      { ...area, qualified_name: 7 },
      null,
    ]))
    await expect(listFunctions('x')).resolves.toEqual([areaEntry])
  })
})

describe('takeRestoredText', () => {
  it.each([
    ['nothing to restore', 'null', null],
    ['a restored text', JSON.stringify({ code: 'int main() {}', notice: 'restored' }), { code: 'int main() {}', notice: 'restored' }],
    ['a refused call', new Error('command take_restored_text not found'), null],
  ])('answers %s', async (_, answer, expected) => {
    const shell = installStandInShell({ invoke: async () => (answer instanceof Error ? Promise.reject(answer) : answer) })
    await expect(takeRestoredText()).resolves.toEqual(expected)
    expect(shell.invoke.postMessage).toHaveBeenCalledWith({ cmd: 'take_restored_text', args: {} })
  })
})

describe('saveSVG', () => {
  it('writes the SVG to the path the dialog answered', async () => {
    const shell = installStandInShell({ saveDialog: async () => '/home/user/chart.svg' })
    await expect(saveSVG('<svg>流程</svg>')).resolves.toBe(true)
    expect(shell.saveDialog.postMessage).toHaveBeenCalledWith(SAVE_REQUEST)
    expect(shell.writeTextFile.postMessage).toHaveBeenCalledWith({ path: '/home/user/chart.svg', contents: '<svg>流程</svg>' })
  })

  it.each([null, undefined])('writes nothing when the dialog answers %s', async (answer) => {
    const shell = installStandInShell({ saveDialog: async () => answer })
    await expect(saveSVG('<svg/>')).resolves.toBe(false)
    expect(shell.writeTextFile.postMessage).not.toHaveBeenCalled()
  })

  it('rejects with the text of a refused write', async () => {
    installStandInShell({
      saveDialog: async () => '/tmp/a.svg',
      writeTextFile: async () => {
        throw new Error('permission denied')
      },
    })
    await expect(saveSVG('<svg/>')).rejects.toBe('permission denied')
  })
})
