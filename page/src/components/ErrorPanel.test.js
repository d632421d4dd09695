import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import ErrorPanel from './ErrorPanel.vue'

const LISTING = 'label not found: nowhere\nnodes:\n  0 Begin\n  1 End\nedges:\n  0 -> 1\n'

describe('ErrorPanel', () => {
  it('puts the first line as the headline and folds the listing behind "details"', () => {
    const wrapper = mount(ErrorPanel, { props: { error: { message: LISTING, span: null, code: '' } } })
    expect(wrapper.find('.chart-error-headline').text()).toBe('label not found: nowhere')
    const details = wrapper.find('details')
    expect(details.attributes('open')).toBeUndefined()
    expect(details.find('summary').text()).toBe('details')
    expect(details.find('pre').text()).toBe('nodes:\n  0 Begin\n  1 End\nedges:\n  0 -> 1')
    expect(wrapper.find('.chart-error-location').exists()).toBe(false)
  })

  it('has no details for a one-line message, and shows markup as text', () => {
    const message = '<b>bold</b> <img src=x onerror="alert(1)"> & more'
    const wrapper = mount(ErrorPanel, { props: { error: { message, span: null, code: '' } } })
    expect(wrapper.find('.chart-error-headline').element.textContent).toBe(message)
    expect(wrapper.find('details').exists()).toBe(false)
    expect(wrapper.find('b').exists()).toBe(false)
    expect(wrapper.find('img').exists()).toBe(false)
  })

  it('gives the line and column of a span, in characters after CJK text', () => {
    const code = 'int main() {\n  /* 流程 */ goto nowhere;\n}\n'
    const offset = new TextEncoder().encode(code.slice(0, code.indexOf('goto'))).length
    const wrapper = mount(ErrorPanel, { props: { error: { message: LISTING, span: { offset, length: 13 }, code } } })
    expect(wrapper.find('.chart-error-location').text()).toBe('Line 2, column 12')
  })

  it('puts the explanation first, its note below, and the whole message behind "details"', () => {
    const code = 'int main() {\n  goto nowhere;\n}\n'
    const explanation = { headline: "goto to undefined label 'nowhere'", note: 'no charted statement carries the label' }
    const error = { message: LISTING, span: { offset: 15, length: 13 }, explanation, code }
    const wrapper = mount(ErrorPanel, { props: { error } })
    expect(wrapper.find('.chart-error-headline').text()).toBe("goto to undefined label 'nowhere'")
    expect(wrapper.find('.chart-error-note').text()).toBe('no charted statement carries the label')
    expect(wrapper.find('.chart-error-location').text()).toBe('Line 2, column 3')
    expect(wrapper.find('details pre').text()).toBe(LISTING.trim())
  })

  it('shows a long listing a page of lines at a time, the next as its end is scrolled near', async () => {
    const lines = Array.from({ length: 5000 }, (_, i) => `${i} [ label = "Node(${i})" ]`)
    const wrapper = mount(ErrorPanel, { props: { error: { message: ['unexpected outgoing edge', ...lines].join('\n'), span: null, code: '' } } })
    const shown = () => wrapper.findAll('pre').flatMap((pre) => pre.element.textContent.split('\n'))
    expect(shown()).toEqual(lines.slice(0, 1000))
    expect(wrapper.find('.chart-error-more').text()).toBe('… 4,000 more lines')
    // Folded, scrolling loads nothing more.
    await wrapper.find('.chart-error').trigger('scroll')
    expect(shown()).toHaveLength(1000)
    const details = wrapper.find('details')
    details.element.open = true
    await details.trigger('toggle')
    // jsdom lays nothing out: the box's end is always in view.
    await wrapper.find('.chart-error').trigger('scroll')
    expect(shown()).toEqual(lines.slice(0, 2000))
    expect(wrapper.find('.chart-error-more').text()).toBe('… 3,000 more lines')
    for (let page = 3; page <= 5; page++) await wrapper.find('.chart-error').trigger('scroll')
    expect(shown()).toEqual(lines)
    expect(wrapper.find('.chart-error-more').exists()).toBe(false)
    // The pages shown are kept as they are while the next is added.
    expect(wrapper.findAll('pre')).toHaveLength(5)
  })

  it('has no details when the message says what the headline says', () => {
    const explanation = { headline: 'unexpected break', note: '' }
    const wrapper = mount(ErrorPanel, { props: { error: { message: 'unexpected break', span: null, explanation, code: '' } } })
    expect(wrapper.find('details').exists()).toBe(false)
    expect(wrapper.find('.chart-error-note').exists()).toBe(false)
  })
})
