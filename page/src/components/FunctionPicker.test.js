import { describe, expect, it } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import FunctionPicker from './FunctionPicker.vue'
import { createFunctionChoice } from '../chart/function-choice.js'
import { insideOf, listed } from '../testing/outline.js'

const AREA = 'double area() const { return w * h; }'
const SCALE = 'void scale(double by) { w *= by; }'
const SCALE2 = 'void scale(int by) { w *= by; }'
const MAIN = 'int main() { Shape s; }'
const TEXT = `// größer 🙂\nnamespace geo {\nstruct Shape {\n  ${AREA}\n  ${SCALE}\n  ${SCALE2}\n};\n}\n${MAIN}\n`
const OUTLINE = [
  listed(TEXT, AREA, 'geo::Shape::area'),
  listed(TEXT, SCALE, 'geo::Shape::scale'),
  listed(TEXT, SCALE2, 'geo::Shape::scale'),
  listed(TEXT, MAIN, 'main'),
]

async function mountPicker({ text = TEXT, outline = OUTLINE } = {}) {
  const editor = { code: text }
  const choice = createFunctionChoice({ listFunctions: async (code) => (code === text ? outline : []), currentCode: () => editor.code, retarget: () => {} })
  await choice.regenerate(text, async () => ({}))
  const wrapper = mount(FunctionPicker, { props: { choice }, attachTo: document.body })
  await flushPromises()
  return { wrapper, choice, editor, input: wrapper.find('input[role="combobox"]') }
}
const options = (wrapper) =>
  wrapper.findAll('[role="option"]').map((o) => `${o.find('.function-option-name').text()} ${o.find('.function-option-line').text()}`)
const activeOption = (wrapper) => {
  const id = wrapper.find('input[role="combobox"]').attributes('aria-activedescendant')
  return id ? wrapper.find(`#${id} .function-option-name`).text() + ' ' + wrapper.find(`#${id} .function-option-line`).text() : null
}
// A click on the Follow caret box, by the mouse when `count` (the click's detail) is not 0.
const toggleClicked = (wrapper, count) =>
  wrapper.find('.function-picker-follow input').element.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, detail: count }))
const chosen = (choice) => choice.state.chosen && `${choice.state.chosen.qualifiedName} line ${choice.state.chosen.line}`

describe('FunctionPicker', () => {
  it('names main while nothing is chosen, and lists every function with its line when focused', async () => {
    const { wrapper, input } = await mountPicker()
    expect(input.element.value).toBe('main')
    expect(wrapper.find('.function-picker-line').text()).toBe('line 9')
    expect(input.attributes('aria-expanded')).toBe('false')
    expect(wrapper.find('[role="listbox"]').exists()).toBe(false)

    await input.trigger('focus')
    expect(input.attributes('aria-expanded')).toBe('true')
    expect(input.element.value).toBe('')
    expect(options(wrapper)).toEqual(['geo::Shape::area line 4', 'geo::Shape::scale line 5', 'geo::Shape::scale line 6', 'main line 9'])
    // The charted one is marked and highlighted; the signature tells overloads apart.
    expect(activeOption(wrapper)).toBe('main line 9')
    expect(wrapper.findAll('[role="option"]').map((o) => o.attributes('aria-selected'))).toEqual(['false', 'false', 'false', 'true'])
    expect(wrapper.findAll('[role="option"]')[2].attributes('title')).toBe('void scale(int by)')
    wrapper.unmount()
  })

  it.each([
    ['part of a name', 'sca', ['geo::Shape::scale line 5', 'geo::Shape::scale line 6']],
    ['another case', 'AREA', ['geo::Shape::area line 4']],
    ['a scope', 'shape::', ['geo::Shape::area line 4', 'geo::Shape::scale line 5', 'geo::Shape::scale line 6']],
    ['nothing it holds', 'zzz', []],
  ])('narrows the list to the names holding %s', async (_, query, expected) => {
    const { wrapper, input } = await mountPicker()
    await input.trigger('focus')
    await input.setValue(query)
    expect(options(wrapper)).toEqual(expected)
    expect(activeOption(wrapper)).toBe(expected[0] ?? null)
    // No list at all, rather than an empty one, when nothing matches.
    expect(wrapper.find('[role="listbox"]').exists()).toBe(expected.length > 0)
    expect(input.attributes('aria-expanded')).toBe(String(expected.length > 0))
    wrapper.unmount()
  })

  it('charts a function chosen with the keyboard, and closes with Escape choosing nothing', async () => {
    const { wrapper, input, choice } = await mountPicker()
    await input.trigger('focus')
    await input.trigger('keydown', { key: 'Escape' })
    expect(wrapper.find('[role="listbox"]').exists()).toBe(false)
    expect(input.element.value).toBe('main')

    // Down opens the list again at the charted function; Up and Down stop at the ends.
    await input.trigger('keydown', { key: 'ArrowDown' })
    expect(activeOption(wrapper)).toBe('main line 9')
    await input.trigger('keydown', { key: 'ArrowDown' })
    expect(activeOption(wrapper)).toBe('main line 9')
    for (let i = 0; i < 5; i++) await input.trigger('keydown', { key: 'ArrowUp' })
    expect(activeOption(wrapper)).toBe('geo::Shape::area line 4')
    await input.trigger('keydown', { key: 'ArrowDown' })
    await input.trigger('keydown', { key: 'ArrowDown' })
    await input.trigger('keydown', { key: 'Enter' })
    expect(chosen(choice)).toBe('geo::Shape::scale line 6')
    expect(wrapper.emitted('changed')).toHaveLength(1)
    expect(wrapper.find('[role="listbox"]').exists()).toBe(false)
    expect([input.element.value, wrapper.find('.function-picker-line').text()]).toEqual(['geo::Shape::scale', 'line 6'])

    // Typing opens the list narrowed; Enter takes the first match.
    await input.setValue('are')
    await input.trigger('keydown', { key: 'Enter' })
    expect(chosen(choice)).toBe('geo::Shape::area line 4')
    // Enter with nothing matching chooses nothing.
    await input.setValue('zzz')
    await input.trigger('keydown', { key: 'Enter' })
    expect(chosen(choice)).toBe('geo::Shape::area line 4')
    expect(wrapper.emitted('changed')).toHaveLength(2)
    wrapper.unmount()
  })

  it('charts a function clicked in the list, the box keeping the focus meanwhile', async () => {
    const { wrapper, input, choice } = await mountPicker()
    input.element.focus()
    await input.trigger('focus')
    const option = wrapper.findAll('[role="option"]')[1]
    const press = new MouseEvent('mousedown', { bubbles: true, cancelable: true })
    option.element.dispatchEvent(press)
    expect(press.defaultPrevented).toBe(true)
    await option.trigger('click')
    expect(chosen(choice)).toBe('geo::Shape::scale line 5')
    expect(wrapper.emitted('changed')).toHaveLength(1)
    wrapper.unmount()
  })

  // How the picker is left: each way but a fruitless Enter hands the keys back to the editor.
  it.each([
    ['Enter on a match', async ({ input }) => { await input.setValue('are'); await input.trigger('keydown', { key: 'Enter' }) }, 1],
    ['a click on an option', async ({ wrapper }) => wrapper.findAll('[role="option"]')[1].trigger('click'), 1],
    ['Escape', async ({ input }) => input.trigger('keydown', { key: 'Escape' }), 1],
    ['Escape again, the list closed', async ({ input }) => { await input.trigger('keydown', { key: 'Escape' }); await input.trigger('keydown', { key: 'Escape' }) }, 2],
    ['Enter with nothing matching', async ({ input }) => { await input.setValue('zzz'); await input.trigger('keydown', { key: 'Enter' }) }, 0],
    // Once the click is through, which focuses the box.
    ['a click on Follow caret', async ({ wrapper }) => { await toggleClicked(wrapper, 1); await new Promise((resolve) => setTimeout(resolve)) }, 1],
    // The keyboard's click, which has no count, leaves the box focused for the keys after it.
    ['Space on Follow caret', async ({ wrapper }) => { await toggleClicked(wrapper, 0); await new Promise((resolve) => setTimeout(resolve)) }, 0],
  ])('gives the keys back after %s', async (_, leave, times) => {
    const picker = await mountPicker()
    await picker.input.trigger('focus')
    await leave(picker)
    expect(picker.wrapper.emitted('done') ?? []).toHaveLength(times)
    picker.wrapper.unmount()
  })

  it('shows at most 200 functions and says how many more there are', async () => {
    const text = Array.from({ length: 250 }, (_, i) => `void f${i}() {}`).join('\n')
    const outline = Array.from({ length: 250 }, (_, i) => listed(text, `void f${i}() {}`, `f${i}`))
    const { wrapper, input } = await mountPicker({ text, outline })
    await input.trigger('focus')
    expect(wrapper.findAll('[role="option"]')).toHaveLength(200)
    expect(wrapper.find('.function-list-more').text()).toBe('50 more: type to narrow the list')
    await input.setValue('f24')
    expect(options(wrapper)).toEqual(['f24 line 25', ...Array.from({ length: 10 }, (_, i) => `f${240 + i} line ${241 + i}`)])
    wrapper.unmount()
  })

  it('is empty and disabled for a text without functions', async () => {
    const { wrapper, input } = await mountPicker({ text: 'int x;', outline: [] })
    expect(input.element.disabled).toBe(true)
    expect(input.attributes('placeholder')).toBe('No functions')
    wrapper.unmount()
  })

  it('says when the chosen function is gone from the text', async () => {
    const { wrapper, input, choice, editor } = await mountPicker()
    choice.choose(choice.state.functions[0])
    editor.code = 'int main() {}'
    await choice.regenerate(editor.code, async () => ({}))
    await flushPromises()
    expect(wrapper.find('.function-picker-gone').text()).toBe('geo::Shape::area is no longer in the text.')
    expect([input.element.value, input.attributes('placeholder')]).toEqual(['', 'No functions'])
    wrapper.unmount()
  })

  it('follows the caret from the toggle: off, then on again into the caret function', async () => {
    const { wrapper, choice } = await mountPicker()
    const toggle = wrapper.find('.function-picker-follow input[type="checkbox"]')
    expect(toggle.element.checked).toBe(true)
    await toggle.setValue(false)
    expect(choice.state.followCaret).toBe(false)
    expect(choice.caretMoved(insideOf(TEXT, SCALE))).toBe(false)
    expect(wrapper.emitted('changed')).toBeUndefined()
    await toggle.setValue(true)
    expect(chosen(choice)).toBe('geo::Shape::scale line 5')
    expect(wrapper.emitted('changed')).toHaveLength(1)
    wrapper.unmount()
  })
})
