import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import CodeMirror from 'codemirror'
import { CURRENT_CLASS, HOVER_CLASS, TEXT_HOVER_CLASS, createNodeLinks, innermostAt, nodeRanges } from './node-links.js'
import { PICTURE_SHOWN } from './svg-picture.js'

const utf8 = (text) => new TextEncoder().encode(text).length
// The node `id` showing the first occurrence of `shown` in `code`, in UTF-8 bytes as the
// application gives it.
const nodeOf = (code, id, shown) => ({ id, offset: utf8(code.slice(0, code.indexOf(shown))), length: utf8(shown) })

// CJK, accented and emoji text (surrogate pairs) on the lines before the statements and on
// their own lines.
const CODE = '// 流程图 café 🙂🙂\n/* 한국어 */ int main() {\n  x = "é🚀";  if (a) {\n    y++;\n  }\n}\n'
const NODES = [
  nodeOf(CODE, 'D0', 'int main()'),
  { id: 'D1', offset: utf8(CODE) - 2, length: 1 },
  nodeOf(CODE, 'D4', 'x = "é🚀";'),
  nodeOf(CODE, 'D5', '(a)'),
  nodeOf(CODE, 'D7', 'y++;'),
]

describe('nodeRanges', () => {
  it('turns the byte ranges into the indexes of the same text, whatever comes before', () => {
    const shown = nodeRanges(CODE, NODES).map(({ id, from, to }) => [id, CODE.slice(from, to)])
    expect(shown).toEqual([['D0', 'int main()'], ['D1', '}'], ['D4', 'x = "é🚀";'], ['D5', '(a)'], ['D7', 'y++;']])
  })
})

describe('innermostAt', () => {
  const ranges = [
    { id: 'outer', from: 0, to: 20 },
    { id: 'inner', from: 5, to: 10 },
    { id: 'twin', from: 5, to: 10 },
    { id: 'apart', from: 30, to: 31 },
  ]
  it.each([
    [0, 'outer'],
    [4, 'outer'],
    [5, 'inner'], // both ends count; of equal ones the first
    [10, 'inner'],
    [11, 'outer'],
    [25, null],
    [31, 'apart'],
  ])('at %i finds %s', (index, id) => expect(innermostAt(ranges, index)).toBe(id))
})

// A picture as the page shows Graphviz's: per node a group with its title (as data-title), a
// shape and a text.
function picture(ids) {
  const svg = document.createElementNS('http://www.w3.org/2000/svg', 'svg')
  svg.innerHTML = ids
    .map((id) => `<g id="node_${id}" class="node" data-title="${id}"><polygon fill="none" points="0,0 1,1"/><text>${id}</text></g>`)
    .join('')
  return svg
}

describe('createNodeLinks', () => {
  let editor
  let root
  let view
  let pictureCurrent
  let inView
  let links
  const group = (id) => root.querySelector(`#node_${id}`)
  const classed = (name) => [...root.querySelectorAll(`g.node.${name}`)].map((g) => g.id.slice(5))
  const textMarks = () =>
    editor
      .getAllMarks()
      .filter((mark) => mark.className === TEXT_HOVER_CLASS)
      .map((mark) => {
        const { from, to } = mark.find()
        return editor.getRange(from, to)
      })
  const caretOn = (text, after = 1) => editor.setCursor(editor.posFromIndex(CODE.indexOf(text) + after))

  beforeAll(() => {
    // CodeMirror measures text; a document without layout has no sizes to give.
    Range.prototype.getBoundingClientRect ??= () => new DOMRect()
    Range.prototype.getClientRects ??= () => []
  })
  beforeEach(() => {
    vi.spyOn(window, 'focus').mockImplementation(() => {}) // jsdom has none
    const host = document.createElement('div')
    document.body.append(host)
    editor = CodeMirror(host, { value: CODE })
    root = document.createElement('div')
    root.className = 'chart-view'
    root.append(picture(['D0', 'D1', 'D4', 'D5', 'D7']))
    document.body.append(root)
    view = { bringIntoView: vi.fn(), svgElement: () => root.querySelector('svg') }
    // The chart's viewport at (0, 0) 100 × 100; the boxes outside it unless a test moves them in.
    inView = new Set()
    vi.spyOn(Element.prototype, 'getBoundingClientRect').mockImplementation(function () {
      if (this === root) return new DOMRect(0, 0, 100, 100)
      return inView.has(this.id) ? new DOMRect(10, 10, 20, 10) : new DOMRect(10, 500, 20, 10)
    })
    pictureCurrent = true
    links = createNodeLinks()
    links.attachEditor(editor)
    links.attachChart(root, () => view, () => pictureCurrent)
    links.setNodes(CODE, NODES)
  })
  afterEach(() => {
    vi.restoreAllMocks()
    links.dispose()
    document.body.innerHTML = ''
  })

  it('selects the statement of a clicked box, its shape or its text', () => {
    group('D7').querySelector('polygon').dispatchEvent(new MouseEvent('click', { bubbles: true }))
    expect(editor.getSelection()).toBe('y++;')
    expect(editor.hasFocus()).toBe(false) // the chart keeps the keys
    group('D4').querySelector('text').dispatchEvent(new MouseEvent('click', { bubbles: true }))
    expect(editor.getSelection()).toBe('x = "é🚀";')
    root.dispatchEvent(new MouseEvent('click', { bubbles: true }))
    expect(editor.getSelection()).toBe('x = "é🚀";')
  })

  it('highlights the box under the caret, innermost first, and brings it into view when it changes', () => {
    caretOn('y++;')
    expect(classed(CURRENT_CLASS)).toEqual(['D7'])
    expect(view.bringIntoView).toHaveBeenLastCalledWith(group('D7'))
    caretOn('y++;', 3)
    expect(view.bringIntoView).toHaveBeenCalledTimes(1)
    caretOn('main')
    expect(classed(CURRENT_CLASS)).toEqual(['D0'])
    expect(view.bringIntoView).toHaveBeenCalledTimes(2)
    caretOn('{\n    y', 0) // between statements: no box
    expect(classed(CURRENT_CLASS)).toEqual([])
    // A box already in view stays where it is.
    inView.add('node_D4')
    caretOn('x = "é🚀";')
    expect(classed(CURRENT_CLASS)).toEqual(['D4'])
    expect(view.bringIntoView).toHaveBeenCalledTimes(2)
  })

  it('marks the text of a hovered box, and the box of hovered text', () => {
    group('D5').querySelector('polygon').dispatchEvent(new MouseEvent('mouseover', { bubbles: true }))
    expect(textMarks()).toEqual(['(a)'])
    expect(classed(HOVER_CLASS)).toEqual(['D5'])
    root.dispatchEvent(new MouseEvent('mouseover', { bubbles: true }))
    expect(textMarks()).toEqual([])
    expect(classed(HOVER_CLASS)).toEqual([])
    // A drag that pans the chart passes over boxes without hovering them.
    group('D4').querySelector('polygon').dispatchEvent(new MouseEvent('mouseover', { bubbles: true, buttons: 1 }))
    expect(textMarks()).toEqual([])

    const frames = []
    vi.spyOn(window, 'requestAnimationFrame').mockImplementation((f) => frames.push(f))
    editor.coordsChar = () => editor.posFromIndex(CODE.indexOf('é🚀'))
    editor.getWrapperElement().dispatchEvent(new MouseEvent('mousemove', { clientX: 5, clientY: 5 }))
    frames.shift()()
    expect(classed(HOVER_CLASS)).toEqual(['D4'])
    editor.getWrapperElement().dispatchEvent(new MouseEvent('mouseleave'))
    frames.shift()()
    expect(classed(HOVER_CLASS)).toEqual([])
  })

  it('links nothing once the text changed, until the nodes of the new text arrive', () => {
    caretOn('y++;')
    editor.replaceRange('// 注释\n', { line: 0, ch: 0 })
    expect(classed(CURRENT_CLASS)).toEqual([])
    group('D7').dispatchEvent(new MouseEvent('click', { bubbles: true }))
    expect(editor.getSelection()).toBe('')
    const code = editor.getValue()
    links.setNodes(code, [nodeOf(code, 'D7', 'y++;')])
    expect(classed(CURRENT_CLASS)).toEqual(['D7'])
    group('D7').dispatchEvent(new MouseEvent('click', { bubbles: true }))
    expect(editor.getSelection()).toBe('y++;')
  })

  it('highlights the caret box again in a new picture, and none in an older one', () => {
    caretOn('(a)')
    root.replaceChildren(picture(['D0', 'D1', 'D5']))
    links.chartChanged()
    expect(classed(CURRENT_CLASS)).toEqual(['D5'])
    // The picture of an older text, still shown while the newer one is laid out.
    pictureCurrent = false
    links.chartChanged()
    expect(classed(CURRENT_CLASS)).toEqual([])
    pictureCurrent = true
    links.chartChanged()
    expect(classed(CURRENT_CLASS)).toEqual(['D5'])
    // The chart view says so itself when the SVG element of a new picture is in.
    root.replaceChildren(picture(['D1', 'D5']))
    root.firstChild.dispatchEvent(new CustomEvent(PICTURE_SHOWN, { bubbles: true }))
    expect(classed(CURRENT_CLASS)).toEqual(['D5'])
  })

  it("brings the box of the statement being typed into the new picture's view", () => {
    caretOn('y++;')
    expect(view.bringIntoView).toHaveBeenCalledTimes(1)
    vi.spyOn(editor, 'hasFocus').mockReturnValue(true)
    // A statement typed after y++; gets a box of its own, with the caret in it.
    caretOn('y++;', 4)
    editor.replaceSelection('\n    z--;')
    const code = editor.getValue()
    pictureCurrent = false
    links.setNodes(code, [nodeOf(code, 'D7', 'y++;'), nodeOf(code, 'D9', 'z--;')])
    expect(view.bringIntoView).toHaveBeenCalledTimes(1)
    root.replaceChildren(picture(['D0', 'D1', 'D7', 'D9']))
    pictureCurrent = true
    links.chartChanged()
    expect(classed(CURRENT_CLASS)).toEqual(['D9'])
    expect(view.bringIntoView).toHaveBeenLastCalledWith(group('D9'))
    links.chartChanged()
    expect(view.bringIntoView).toHaveBeenCalledTimes(2)
  })
})
