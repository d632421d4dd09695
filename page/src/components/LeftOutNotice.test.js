import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import LeftOutNotice from './LeftOutNotice.vue'

const entry = (kind, description, line, chartedOnRequest = true) => ({
  kind,
  description,
  offset: line * 10,
  length: 5,
  line,
  column: 3,
  chartedOnRequest,
})
const RANGE_FOR = entry('for_range_loop', 'range-based for loop', 4)
const TRY = entry('try_statement', 'try statement', 9)
const CASE = entry('case_statement', 'case label outside a switch', 12, false)
const USING = entry('using_declaration', 'using declaration', 14)

const mountNotice = (props) => mount(LeftOutNotice, { props })
// The notice's text as a reader sees it, white space as the browser shows it.
const text = (wrapper) => wrapper.text().replace(/\s+/g, ' ').replace(/ ,/g, ',')

describe('LeftOutNotice', () => {
  it('shows nothing while the chart leaves nothing out and the switch is off', () => {
    expect(mountNotice({ entries: [] }).html()).toBe('<!--v-if-->')
  })

  it('names each statement left out with its line, and offers the switch', () => {
    const wrapper = mountNotice({ entries: [RANGE_FOR, TRY] })
    expect(text(wrapper)).toBe('2 statements not charted: range-based for at line 4, try at line 9 Chart all statements')
    expect(wrapper.find('.left-out-switch input').element.checked).toBe(false)
  })

  it('keeps long lists short: the first three, and how many more', () => {
    const wrapper = mountNotice({ entries: [RANGE_FOR, TRY, USING, CASE, entry('throw_statement', 'throw statement', 20)] })
    expect(wrapper.find('.left-out-summary').text().replace(/\s+/g, ' ').replace(/ ,/g, ',')).toBe(
      '5 statements not charted: range-based for at line 4, try at line 9, using declaration at line 14 and 2 more',
    )
    expect(wrapper.findAll('.left-out-entry')).toHaveLength(3)
  })

  it('leads to an entry when it is clicked', async () => {
    const wrapper = mountNotice({ entries: [RANGE_FOR, TRY] })
    await wrapper.findAll('.left-out-entry')[1].trigger('click')
    expect(wrapper.emitted('go-to')).toEqual([[TRY]])
  })

  it('turns the switch on and off', async () => {
    const wrapper = mountNotice({ entries: [RANGE_FOR] })
    await wrapper.find('.left-out-switch input').setValue(true)
    await wrapper.setProps({ allStatements: true, entries: [] })
    await wrapper.find('.left-out-switch input').setValue(false)
    expect(wrapper.emitted('update:allStatements')).toEqual([[true], [false]])
  })

  it.each([
    ['with nothing left out', [], 'Chart all statements'],
    ['with what no option charts', [CASE], '1 statement not charted: case label outside a switch at line 12 Chart all statements'],
  ])('keeps the switch while it is on, %s', (_, entries, shown) => {
    const wrapper = mountNotice({ entries, allStatements: true })
    expect(text(wrapper)).toBe(shown)
    expect(wrapper.find('.left-out-switch input').element.checked).toBe(true)
  })

  it('offers the switch when a statement it would chart fails the chart as the body of a branch', () => {
    const explained = { message: 'unexpected dummy ast node', span: { offset: 20, length: 8 } }
    expect(text(mountNotice({ entries: [], error: explained }))).toBe('Chart all statements')
    expect(mountNotice({ entries: [], error: { message: 'unexpected break', span: null } }).html()).toBe('<!--v-if-->')
  })

  it('offers no switch when it would chart none of what is left out', () => {
    const wrapper = mountNotice({ entries: [CASE] })
    expect(text(wrapper)).toBe('1 statement not charted: case label outside a switch at line 12')
    expect(wrapper.find('.left-out-switch').exists()).toBe(false)
  })
})
