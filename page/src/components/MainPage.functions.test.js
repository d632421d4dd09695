// The page charting any function: the picker above the chart, following the caret, and the
// list under the message of a text without main.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { defineComponent } from 'vue'
import { generateChart, listFunctions, takeRestoredText } from './bridge.js'
import ChartView from './ChartView.vue'
import MainPage from './MainPage.vue'
import { insideOf, listed } from '../testing/outline.js'
import { CodeEditorStub, namingLayoutService } from '../testing/page-stubs.js'

vi.mock('./bridge.js', () => ({ generateChart: vi.fn(), listFunctions: vi.fn(), takeRestoredText: vi.fn() }))
vi.mock('split.js', () => ({ default: vi.fn(() => ({ destroy: vi.fn() })) }))

// The file bar, which hands the page an opened file's text.
const FileBarStub = defineComponent({ name: 'FileBar', emits: ['load'], template: '<div />' })
const layoutService = namingLayoutService()

const AREA = 'double area() const { return w * h; }'
const GROW = 'void grow(double by) { w *= by; }'
const GROW_INT = 'void grow(int by) { w += by; }'
const MAIN = 'int main() { Shape s; }'
const shapes = (before = '') =>
  `// Formen 🙂\n${before}struct Shape {\n  ${AREA}\n  ${GROW}\n  ${GROW_INT}\n};\n\n${MAIN}\n`
function outlineOf(text) {
  const known = [
    ['int helper() {}', 'helper'],
    [AREA, 'Shape::area'],
    [GROW, 'Shape::grow'],
    [GROW_INT, 'Shape::grow'],
    [MAIN, 'main'],
  ]
  return known.filter(([definition]) => text.includes(definition)).map(([definition, name]) => listed(text, definition, name))
}
// The application's answers: a DOT text naming the function charted and its line.
function chartOf(code, { functionAt } = {}) {
  const list = outlineOf(code)
  const f = functionAt === undefined ? list.find((f) => f.qualifiedName === 'main') : list.find((f) => f.definition.begin === functionAt)
  if (f) return { ok: true, dot: `digraph { "${f.signature} at ${f.line}" }` }
  if (functionAt !== undefined) return { ok: false, message: 'no function definition begins at the given position', span: null }
  return {
    ok: false,
    message: 'target function not found',
    span: null,
    explanation: { headline: "no function 'main' defined in the source", note: 'the chart is drawn for a function defined with its body', span: null },
  }
}

function mountPage() {
  return mount(MainPage, { props: { layoutService }, global: { stubs: { CodeEditor: CodeEditorStub, FileBar: FileBarStub } }, attachTo: document.body })
}
const editor = (wrapper) => wrapper.findComponent(CodeEditorStub)
// A new text, with the caret where the edit left it when `caret` is given.
async function type(wrapper, text, caret) {
  editor(wrapper).vm.$emit('update:code', text)
  if (caret !== undefined) editor(wrapper).vm.$emit('caret', caret)
  await vi.advanceTimersByTimeAsync(1000)
}
async function moveCaret(wrapper, index) {
  editor(wrapper).vm.$emit('caret', index)
  await vi.advanceTimersByTimeAsync(1000)
}
const chartShown = (wrapper) => {
  const view = wrapper.findComponent(ChartView)
  return view.exists() ? view.find('text').text() : null
}
const picker = (wrapper) => wrapper.find('.function-picker input[role="combobox"]')

describe('charting any function', () => {
  beforeEach(() => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date', 'performance'] })
    generateChart.mockReset().mockImplementation(async (code, options) => chartOf(code, options))
    listFunctions.mockReset().mockImplementation(async (code) => outlineOf(code))
    takeRestoredText.mockReset().mockResolvedValue(null)
  })
  afterEach(() => {
    vi.useRealTimers()
    document.body.innerHTML = ''
  })

  it('charts a method picked above the chart, and keeps charting it while the text changes', async () => {
    const wrapper = mountPage()
    await type(wrapper, shapes())
    expect(chartShown(wrapper)).toBe('int main() at 8')
    expect(picker(wrapper).element.value).toBe('main')

    await picker(wrapper).trigger('focus')
    await picker(wrapper).setValue('grow')
    await picker(wrapper).trigger('keydown', { key: 'ArrowDown' })
    await picker(wrapper).trigger('keydown', { key: 'Enter' })
    await vi.advanceTimersByTimeAsync(0)
    // The second overload, charted by where it begins.
    expect(generateChart).toHaveBeenLastCalledWith(shapes(), { functionAt: outlineOf(shapes())[2].definition.begin, allStatements: false })
    expect(chartShown(wrapper)).toBe('void grow(int by) at 5')
    expect(picker(wrapper).element.value).toBe('Shape::grow')

    // A function added above moves it down; the chart stays with it.
    const edited = shapes('int helper() {}\n')
    await type(wrapper, edited)
    expect(generateChart).toHaveBeenLastCalledWith(edited, { functionAt: outlineOf(edited)[3].definition.begin, allStatements: false })
    expect(chartShown(wrapper)).toBe('void grow(int by) at 6')
    expect(wrapper.find('.function-picker-line').text()).toBe('line 6')
  })

  // How a function is picked, and the definition the editor then shows (null: it just takes
  // the keys back).
  it.each([
    ['with the keys in the picker', 'picker', async (wrapper) => {
      await picker(wrapper).setValue('grow')
      await picker(wrapper).trigger('keydown', { key: 'ArrowDown' })
      await picker(wrapper).trigger('keydown', { key: 'Enter' })
    }, GROW_INT],
    ['with the mouse in the picker', 'picker', (wrapper) => wrapper.findAll('.function-picker [role="option"]')[0].trigger('click'), AREA],
    ['not at all: Escape', 'picker', (wrapper) => picker(wrapper).trigger('keydown', { key: 'Escape' }), null],
    ['in the list of a text without main', 'fallback', (wrapper) => wrapper.findAll('.function-fallback [role="option"]')[1].trigger('click'), GROW],
  ])('shows the function picked %s in the editor', async (_, where, pickIt, definition) => {
    const wrapper = mountPage()
    const text = where === 'fallback' ? shapes().replace(MAIN, '') : shapes()
    await type(wrapper, text)
    if (where === 'picker') await picker(wrapper).trigger('focus')
    await pickIt(wrapper)
    const { showRange, focus } = editor(wrapper).vm.$.exposed
    const at = definition && text.indexOf(definition)
    expect(showRange.mock.calls).toEqual(definition ? [[at, at + definition.length]] : [])
    expect(focus).toHaveBeenCalledTimes(definition ? 0 : 1)
  })

  it('follows the caret into another function, and stays when the caret leaves every function', async () => {
    const wrapper = mountPage()
    await type(wrapper, shapes())
    await moveCaret(wrapper, insideOf(shapes(), AREA))
    expect(chartShown(wrapper)).toBe('double area() const at 3')
    expect(picker(wrapper).element.value).toBe('Shape::area')

    const calls = generateChart.mock.calls.length
    await moveCaret(wrapper, shapes().indexOf('\n\n') + 1)
    await moveCaret(wrapper, insideOf(shapes(), AREA) + 4)
    expect(generateChart.mock.calls.length).toBe(calls)
    expect(chartShown(wrapper)).toBe('double area() const at 3')

    await moveCaret(wrapper, insideOf(shapes(), MAIN))
    expect(chartShown(wrapper)).toBe('int main() at 8')
  })

  it('shows the message of a text without main when the charted function is gone too, with the functions left', async () => {
    const wrapper = mountPage()
    const text = shapes().replace(MAIN, '')
    await type(wrapper, text)
    await moveCaret(wrapper, insideOf(text, GROW))
    expect(chartShown(wrapper)).toBe('void grow(double by) at 4')
    const without = text.replace(`  ${GROW}\n`, '')
    await type(wrapper, without, without.indexOf(GROW_INT) - 2)
    expect(wrapper.find('.chart-error-headline').text()).toBe("no function 'main' defined in the source")
    expect(wrapper.find('.function-picker-gone').text()).toBe('Shape::grow is no longer in the text.')
    expect(wrapper.findAll('.function-fallback .function-option-name').map((o) => o.text())).toEqual(['Shape::area', 'Shape::grow'])
  })

  it('lists the functions under the message of a text without main, and charts the one clicked', async () => {
    const wrapper = mountPage()
    const text = shapes().replace(MAIN, '')
    await type(wrapper, text)
    expect(wrapper.find('.chart-error-headline').text()).toBe("no function 'main' defined in the source")
    const offered = wrapper.findAll('.function-fallback [role="option"]')
    expect(offered.map((o) => o.findAll('span').map((s) => s.text()).join(' '))).toEqual(['Shape::area line 3', 'Shape::grow line 4', 'Shape::grow line 5'])

    await offered[0].trigger('click')
    await vi.advanceTimersByTimeAsync(0)
    expect(wrapper.find('.chart-error-headline').exists()).toBe(false)
    expect(wrapper.find('.function-fallback').exists()).toBe(false)
    expect(chartShown(wrapper)).toBe('double area() const at 3')
  })

  it('says so when the charted function is gone, charting main meanwhile, and charts it again when it is back', async () => {
    const wrapper = mountPage()
    await type(wrapper, shapes())
    await moveCaret(wrapper, insideOf(shapes(), AREA))
    // Its line deleted, the caret at the start of the next line, outside every function.
    const without = shapes().replace(`  ${AREA}\n`, '')
    await type(wrapper, without, without.indexOf(GROW) - 2)
    expect(wrapper.find('.function-picker-gone').text()).toBe('Shape::area is no longer in the text.')
    expect(chartShown(wrapper)).toBe('int main() at 7')
    expect(picker(wrapper).element.value).toBe('main')
    await type(wrapper, shapes(), insideOf(shapes(), AREA))
    expect(wrapper.find('.function-picker-gone').exists()).toBe(false)
    expect(chartShown(wrapper)).toBe('double area() const at 3')
    expect(generateChart).toHaveBeenLastCalledWith(shapes(), { functionAt: outlineOf(shapes())[0].definition.begin, allStatements: false })
  })

  it('starts an opened file with main, forgetting the function charted in the text before', async () => {
    const wrapper = mountPage()
    await type(wrapper, shapes())
    await moveCaret(wrapper, insideOf(shapes(), AREA))
    expect(chartShown(wrapper)).toBe('double area() const at 3')
    const opened = `// another file\n${MAIN}\n`
    wrapper.findComponent(FileBarStub).vm.$emit('load', opened)
    await vi.advanceTimersByTimeAsync(1000)
    expect(chartShown(wrapper)).toBe('int main() at 2')
    expect(wrapper.find('.function-picker-gone').exists()).toBe(false)
    expect(picker(wrapper).element.value).toBe('main')
  })

  it('names the charted function in the chart state, for the files it is saved to', async () => {
    const wrapper = mountPage()
    await flushPromises()
    await type(wrapper, shapes())
    await moveCaret(wrapper, insideOf(shapes(), GROW))
    // The Save button's suggested name comes from here; the function's name as written.
    expect(wrapper.vm.$.setupState.chart.state.functionName).toBe('grow')
  })
})
