// Links the chart's boxes and the editor's text both ways: a click on a box selects its
// statement in the editor; the caret's statement has its box highlighted (and brought into
// view when it moves to another box); hovering a box marks its text, hovering text marks its
// box. The application lists each node with the UTF-8 bytes of the code it shows; the links
// hold only while the editor still holds that code.
import { indicesOfBytes } from '../components/source-position.js'
import { PICTURE_SHOWN } from './svg-picture.js'
import { contains } from './culling.js'
import { ANTIALIAS_PIXELS, grown, strokeReach } from './painted-box.js'
import './node-links.css'

export const CURRENT_CLASS = 'node-link-current'
export const HOVER_CLASS = 'node-link-hover'
export const TEXT_HOVER_CLASS = 'node-link-text-hover'
// Pixels between a box's outline and the edges of the chart's viewport for the box to count as
// in view.
const SHOWN_CLEARANCE = 4

// The nodes' ranges as UTF-16 indexes of `code`: [{ id, from, to }].
export function nodeRanges(code, nodes) {
  const indexes = indicesOfBytes(
    code,
    nodes.flatMap((node) => [node.offset, node.offset + node.length]),
  )
  return nodes.map((node, i) => ({ id: node.id, from: indexes[2 * i], to: indexes[2 * i + 1] }))
}

// The id of the innermost node whose range holds `index` (its ends included), or null: of
// the ranges that hold it, the shortest; of equally short ones, the first.
export function innermostAt(ranges, index) {
  let found = null
  for (const range of ranges) {
    if (range.from > index || index > range.to) continue
    if (!found || range.to - range.from < found.to - found.from) found = range
  }
  return found?.id ?? null
}

// The DOT id of a Graphviz node group: the text of its <title>, kept as its data-title.
const idOf = (group) => group.getAttribute('data-title')

// The links of one page. attachEditor(codeMirror) and attachChart(root, view, current) say
// where the two sides are: `root` an element holding the chart (events on its node groups are
// heard there), `view` a function answering the chart view ({ svgElement(), bringIntoView() })
// or null, `current` a function telling whether the picture shown is that of the nodes given
// last (not an older one still shown while the newer is laid out). setNodes(code, nodes) gives
// the nodes of the chart of `code`; chartChanged() tells that the picture, or whether it is
// current, changed. dispose() undoes it all. currentCode(): the editor's text, by default
// joined from its lines; the page gives the text it keeps (a join of a long text takes long).
export function createNodeLinks({ currentCode = null } = {}) {
  let editor = null
  const textNow = () => (currentCode ? currentCode() : editor.getValue())
  let chartRoot = null
  let chartView = () => null
  let pictureCurrent = () => true
  let ranges = []
  let rangesCode = null
  // Edits since the editor last held rangesCode; the ranges hold while it is 0.
  let edits = 1
  let groups = new Map()
  let groupsOf = null
  const state = { current: null, boxHovered: null, textHovered: null }
  // The box last brought into view for the caret, and the groups that carry a class of ours.
  let revealed = null
  let painted = []
  let textMark = null
  const removers = []

  function chartChanged() {
    paintBoxes()
    if (state.current && state.current !== revealed && editor?.hasFocus()) reveal(state.current)
  }

  const linked = () => editor !== null && edits === 0 && ranges.length > 0
  const rangeOf = (id) => ranges.find((range) => range.id === id) ?? null

  // The node groups of the picture shown, by id, found again once the picture changed.
  function nodeGroups() {
    const svg = chartView()?.svgElement?.() ?? null
    if (svg !== groupsOf) {
      groupsOf = svg
      groups = new Map()
      for (const group of svg?.querySelectorAll('g.node') ?? []) groups.set(idOf(group), group)
    }
    return groups
  }

  // Puts the classes on the boxes the state names, and takes them off the others.
  function paintBoxes() {
    for (const group of painted) group.classList.remove(CURRENT_CLASS, HOVER_CLASS)
    painted = []
    if (!linked() || !pictureCurrent()) return
    const found = nodeGroups()
    const paint = (id, name) => {
      const group = id && found.get(id)
      if (!group) return
      group.classList.add(name)
      painted.push(group)
    }
    paint(state.current, CURRENT_CLASS)
    paint(state.boxHovered, HOVER_CLASS)
    paint(state.textHovered, HOVER_CLASS)
  }

  // Brings the box into view when some of its outline, as painted, lies outside the chart's
  // viewport or within SHOWN_CLEARANCE of its edges; one in view stays where it is, and so does
  // the view.
  function reveal(id) {
    const group = linked() && pictureCurrent() ? nodeGroups().get(id) : null
    if (!group) return
    revealed = id
    const pixelsPerPoint = group.getScreenCTM?.()?.a ?? 1
    const box = grown(group.getBoundingClientRect(), strokeReach(group) * pixelsPerPoint + ANTIALIAS_PIXELS)
    const room = grown((group.closest('.chart-view') ?? chartRoot).getBoundingClientRect(), -SHOWN_CLEARANCE)
    if (!contains(room, box)) chartView()?.bringIntoView(group)
  }

  function editorRange(id) {
    const range = linked() ? rangeOf(id) : null
    return range && { from: editor.posFromIndex(range.from), to: editor.posFromIndex(range.to) }
  }

  function markText(id) {
    textMark?.clear()
    textMark = null
    const range = editorRange(id)
    if (range) textMark = editor.markText(range.from, range.to, { className: TEXT_HOVER_CLASS })
  }

  // The caret's box; brought into view when the caret moved onto another box.
  function followCaret({ moved }) {
    const next = linked() ? innermostAt(ranges, editor.indexFromPos(editor.getCursor('head'))) : null
    const changed = next !== state.current
    state.current = next
    paintBoxes()
    if (moved && changed && next) reveal(next)
  }

  // The chart keeps the keyboard: its zoom keys (+, -, 0, 1) typed into the editor would
  // replace the statement just selected there.
  function select(id) {
    const range = editorRange(id)
    if (!range) return
    editor.setSelection(range.from, range.to, { scroll: false })
    editor.scrollIntoView({ from: range.from, to: range.to }, 40)
  }

  function listen(target, type, handler) {
    target.addEventListener(type, handler)
    removers.push(() => target.removeEventListener(type, handler))
  }
  const groupAt = (event) => {
    const group = event.target.closest?.('g.node')
    return group && chartRoot.contains(group) ? group : null
  }

  // Text hover: where the pointer is in the text, at most once a frame.
  let hoverFrame = 0
  let pointer = null
  function hoverText() {
    hoverFrame = 0
    let id = null
    if (pointer && linked()) {
      const position = editor.coordsChar({ left: pointer.x, top: pointer.y }, 'window')
      // Above or below the text, or right of a line's end, is no text.
      const lineEnd = position.ch === editor.getLine(position.line).length
      const pastEnd = lineEnd && pointer.x > editor.charCoords(position, 'window').left + 2
      if (!position.outside && !pastEnd) id = innermostAt(ranges, editor.indexFromPos(position))
    }
    if (id === state.textHovered) return
    state.textHovered = id
    paintBoxes()
  }

  return {
    attachEditor(codeMirror) {
      editor = codeMirror
      edits = textNow() === rangesCode ? 0 : 1
      const onChange = () => {
        edits++
        textMark?.clear()
      }
      const onCaret = () => followCaret({ moved: true })
      editor.on('change', onChange)
      editor.on('cursorActivity', onCaret)
      removers.push(() => {
        editor.off('change', onChange)
        editor.off('cursorActivity', onCaret)
      })
      const wrapper = editor.getWrapperElement()
      listen(wrapper, 'mousemove', (event) => {
        pointer = { x: event.clientX, y: event.clientY }
        hoverFrame ||= requestAnimationFrame(hoverText)
      })
      listen(wrapper, 'mouseleave', () => {
        pointer = null
        hoverFrame ||= requestAnimationFrame(hoverText)
      })
      followCaret({ moved: false })
    },
    attachChart(root, view, current = () => true) {
      chartRoot = root
      chartView = view
      pictureCurrent = current
      // The chart view's SVG comes some time after its text (see ChartView.vue).
      listen(root, PICTURE_SHOWN, chartChanged)
      listen(root, 'click', (event) => {
        const group = groupAt(event)
        if (group) select(idOf(group))
      })
      listen(root, 'mouseover', (event) => {
        // A drag pans the chart: the boxes it passes over are not hovered.
        if (event.buttons) return
        const group = groupAt(event)
        const id = group ? idOf(group) : null
        if (id === state.boxHovered) return
        state.boxHovered = id
        markText(id)
        paintBoxes()
      })
      listen(root, 'mouseleave', () => {
        state.boxHovered = null
        markText(null)
        paintBoxes()
      })
      paintBoxes()
    },
    setNodes(code, nodes) {
      ranges = nodeRanges(code, nodes)
      rangesCode = code
      edits = editor && textNow() === code ? 0 : 1
      followCaret({ moved: false })
    },
    // Where typing made the caret's statement another box, the new picture shows it.
    chartChanged,
    dispose() {
      cancelAnimationFrame(hoverFrame)
      textMark?.clear()
      for (const remove of removers.splice(0)) remove()
    },
    // For tests and the page's own checks: the ids linked now.
    state: () => ({ ...state, linked: linked() }),
  }
}
