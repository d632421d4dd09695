// The flowchart's state: the editor's text, the function charted, the DOT text of the last
// successful conversion, the failure of the last conversion, and the layout of that DOT text.
import { reactive, readonly } from 'vue'
import { boxCount } from './graphviz-options.js'
import { LayoutAbandoned } from './layout-service.js'

// layout.status: 'idle' (nothing to lay out), 'running', 'done' (svg belongs to dot) or
// 'failed' (layout.error says why; svg still holds the last good picture, of other code).
export function createChartStore({ code = '', layoutService }) {
  const state = reactive({
    code,
    // The name of the function charted last (as written, without its scope: "area").
    functionName: 'main',
    dot: '',
    // The last conversion's failure: { message, span: { offset, length } | null, explanation:
    // { headline, note, span } | null, code: the text converted }, or null. The explanation's
    // span is where the fault is, also for errors whose message names no statement.
    conversionError: null,
    // What the last conversion left out of its chart ({ entries: see left-out-answer.js, code:
    // the text converted }); no entries after a failure.
    leftOut: { entries: [], code },
    // The last successful conversion's first syntax error in the charted function ({ error:
    // { offset, length, line, column } | null, code: the text converted }); null after a failure.
    syntaxError: { error: null, code },
    // svgFunction: the name of the function svg is the chart of.
    layout: { status: 'idle', boxes: 0, svg: '', svgDot: '', svgFunction: '', error: '' },
    // The nodes of the last successful conversion with the UTF-8 bytes of `code` each shows:
    // { code, list: [{ id, offset, length }] }.
    nodes: { code: '', list: [] },
  })

  async function layOut(dot, functionName) {
    const { layout } = state
    layout.status = dot ? 'running' : 'idle'
    layout.boxes = boxCount(dot)
    layout.error = ''
    try {
      const svg = await layoutService.layout(dot)
      if (state.dot !== dot) return
      if (dot) Object.assign(layout, { svg, svgDot: dot, svgFunction: functionName })
      layout.status = dot ? 'done' : 'idle'
    } catch (failure) {
      if (failure instanceof LayoutAbandoned || state.dot !== dot) return
      console.error(failure)
      layout.status = 'failed'
      layout.error = String(failure?.message ?? failure)
    }
  }

  return {
    state: readonly(state),
    setCode(text) {
      state.code = text
    },
    // Applies one conversion answer ({ ok, dot, leftOut, nodes } or { ok: false, message, span,
    // explanation }) for the text `code`, a chart of the function `functionName` (its name as
    // written); a new DOT text starts its layout, which makes any running one obsolete.
    applyConversion(answer, code, functionName = 'main') {
      state.leftOut = { entries: answer.ok ? answer.leftOut ?? [] : [], code }
      state.syntaxError = { error: answer.ok ? answer.syntaxError ?? null : null, code }
      if (!answer.ok) {
        const explanation = answer.explanation ?? null
        state.conversionError = {
          message: answer.message,
          span: explanation?.span ?? answer.span ?? null,
          explanation,
          code,
        }
        return
      }
      state.conversionError = null
      state.functionName = functionName
      // Also for the same DOT text: the code, and so where each statement stands, may differ.
      state.nodes = { code, list: answer.nodes ?? [] }
      if (answer.dot === state.dot) return
      state.dot = answer.dot
      layOut(answer.dot, functionName)
    },
  }
}
