// The page's calls to the desktop application.
import { documentRequest, invoke, saveDialog, writeTextFile } from '../shell.js'
import { validLeftOut } from './left-out-answer.js'
import { validSyntaxError } from './syntax-error-answer.js'

export { onShellEvent, provideAnswer } from '../shell.js'

// The code of the latest chart call posted. The application keeps it, and a listing of the same
// text refers to it rather than posting it once more (WebKit took 40–60 ms to post a 13 MB text,
// on the page's thread). The calls are handled in the order they are posted, so the text the
// application holds when it lists is this one.
let lastChartCode = null

function invokeChart(cmd, args) {
  lastChartCode = args.code
  return invoke(cmd, args)
}

// Resolves with the DOT text of the flowchart of `main` in `code`; rejects with the error text.
export async function generateGraphviz(code) {
  const result = await invokeChart('generate_graphviz', { code })
  console.log(result)
  return String(result)
}

// Resolves with the conversion of `code`: { ok: true, dot, leftOut, nodes, syntaxError? } or { ok: false,
// message, span, explanation }, span being the failing statement's UTF-8 byte range ({ offset,
// length }) or null, explanation the error in the user's terms ({ headline, note, span }) or
// null, leftOut the statements the chart leaves out (left-out-answer.js), nodes the chart's
// nodes with the bytes of `code` each shows ([{ id: 'D4', offset, length }], damaged entries
// left out), syntaxError, only when the charted function has one, its first syntax error
// (syntax-error-answer.js). options.functionAt: the UTF-8 byte offset where a listed function's definition
// begins, to chart that function rather than `main`; options.allStatements (a boolean) asks for
// every statement. A refused call (an application without the command, say) is a failure with
// its text and no span.
export async function generateChart(code, options = {}) {
  let answer
  try {
    answer = JSON.parse(await invokeChart('generate_chart', chartArgs(code, options)))
  } catch (failure) {
    return { ok: false, message: String(failure), span: null }
  }
  if (answer.ok) {
    console.log(answer.dot)
    const syntaxError = validSyntaxError(answer.syntax_error)
    return {
      ok: true,
      dot: String(answer.dot),
      leftOut: validLeftOut(answer.left_out),
      nodes: validNodes(answer.nodes),
      ...(syntaxError && { syntaxError }),
    }
  }
  return {
    ok: false,
    message: String(answer.message),
    span: validSpan(answer.span),
    explanation: validExplanation(answer.explanation),
  }
}

// Resolves with the functions defined in `code`, in source order: [{ name, qualifiedName,
// signature, line, column, definition: { begin, end }, body: { begin, end } }], offsets in
// UTF-8 bytes, line and column from 1. Anything else the application answers, a refused call
// included, is an empty list. The text of the chart asked for last is not sent again.
export async function listFunctions(code) {
  let answer
  try {
    const list = (args) => invoke('list_functions', args)
    // Should the application not have that text, the listing asks again with it.
    const text = code === lastChartCode ? list({ code_of_last_chart: true }).catch(() => list({ code })) : list({ code })
    answer = JSON.parse(await text)
  } catch {
    return []
  }
  return Array.isArray(answer) ? answer.map(validFunction).filter(Boolean) : []
}

function validFunction(f) {
  const range = (r) => (Number.isInteger(r?.begin) && Number.isInteger(r?.end) && 0 <= r.begin && r.begin <= r.end ? { begin: r.begin, end: r.end } : null)
  const definition = range(f?.definition)
  const body = range(f?.body)
  if (!definition || !body || typeof f.name !== 'string' || typeof f.qualified_name !== 'string') return null
  return {
    name: f.name,
    qualifiedName: f.qualified_name,
    signature: String(f.signature ?? ''),
    line: Number.isInteger(f.line) ? f.line : 0,
    column: Number.isInteger(f.column) ? f.column : 0,
    definition,
    body,
  }
}

function validExplanation(explanation) {
  if (typeof explanation?.headline !== 'string' || !explanation.headline) return null
  return { headline: explanation.headline, note: String(explanation.note ?? ''), span: validSpan(explanation.span) }
}

function validNodes(nodes) {
  if (!Array.isArray(nodes)) return []
  return nodes.flatMap((node) => {
    const span = validSpan(node)
    return typeof node?.id === 'string' && span ? [{ id: node.id, ...span }] : []
  })
}

function validSpan(span) {
  return Number.isInteger(span?.offset) && Number.isInteger(span?.length) && span.offset >= 0 && span.length >= 0
    ? { offset: span.offset, length: span.length }
    : null
}

// The arguments of a chart command for `code` and the options of generateChart.
function chartArgs(code, options) {
  const args = { code }
  if (Number.isInteger(options.functionAt)) args.function_at = options.functionAt
  if (typeof options.allStatements === 'boolean') args.all_statements = options.allStatements
  return args
}

// Resolves with the chart of `code` for generateChart's `options` (the function chosen, all
// statements) as the library writes it in `format` ('dot', 'tikz' or 'mermaid'); rejects with
// the conversion's failure text.
export async function chartText({ code, options = {} }, format) {
  return String(await invoke('chart_text', { ...chartArgs(code, options), format }))
}

// Resolves with the text the application kept from before its page had to be restarted, as
// { code, notice }, once; null otherwise (also when the application cannot tell).
export async function takeRestoredText() {
  try {
    const restored = JSON.parse(await invoke('take_restored_text', {}))
    return typeof restored?.code === 'string' ? { code: restored.code, notice: String(restored.notice ?? '') } : null
  } catch {
    return null
  }
}

// Asks the user for a file, suggesting `name` (e.g. "main.svg") where the last chart went, and
// writes `svg` there. Resolves with true when written, false when the dialog was cancelled;
// rejects with the application's failure text.
export async function saveSVG(svg, name) {
  const path = await saveDialog({
    title: 'Save your SVG file',
    filters: [{ name: 'SVG Files', extensions: ['svg'] }],
    name,
    kind: 'chart',
  })
  if (!path) return false
  await writeTextFile(path, svg)
  return true
}

// The application's source file. Each resolves once the application is done: openFile after the
// open dialog (and the question, if any); saveFile and saveFileAs with true when `code` was
// written, false when not (a failure reaches the page as a notice). fileReady tells that the
// page, showing `code`, can take a file; fileEdited whether the editor holds unsaved edits; quit
// closes the window (after the question). The chosen file comes as the event "document-opened";
// a page loaded again is told the text as last opened or saved ("document-saved").
async function fileRequest(action, args = {}) {
  return JSON.parse(await documentRequest(action, args))
}
export const fileReady = (code) => fileRequest('ready', { text: code })
export const fileEdited = (modified) => fileRequest('edited', { modified })
export const openFile = () => fileRequest('open')
export const saveFile = (code) => fileRequest('save', { contents: code })
export const saveFileAs = (code) => fileRequest('save_as', { contents: code })
export const quit = () => fileRequest('quit')
