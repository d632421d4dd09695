import { describe, expect, it } from 'vitest'
import { mount } from '@vue/test-utils'
import SyntaxErrorNotice from './SyntaxErrorNotice.vue'
import { validSyntaxError } from './syntax-error-answer.js'

const text = (wrapper) => wrapper.text().replace(/\s+/g, ' ')

describe('SyntaxErrorNotice', () => {
  it('shows nothing while the charted function parses cleanly', () => {
    expect(mount(SyntaxErrorNotice, { props: { error: null } }).html()).toBe('<!--v-if-->')
  })

  it('says where the error is, and that the chart shows how the code was read', async () => {
    const error = { offset: 35, length: 0, line: 3, column: 12 }
    const wrapper = mount(SyntaxErrorNotice, { props: { error } })
    expect(text(wrapper)).toBe('Syntax error at line 3: the chart shows how the code was read.')
    expect(wrapper.attributes('role')).toBe('status')
    // The line takes the editor there.
    await wrapper.find('.syntax-error-place').trigger('click')
    expect(wrapper.emitted('go-to')).toEqual([[error]])
  })
})

describe('validSyntaxError', () => {
  it.each([
    ['a skipped token', { offset: 19, length: 1, line: 2, column: 7 }, { offset: 19, length: 1, line: 2, column: 7 }],
    ['a missing token, with other members', { offset: 0, length: 0, line: 1, column: 1, kind: 'x' }, { offset: 0, length: 0, line: 1, column: 1 }],
    ['absent', undefined, null],
    ['null', null, null],
    ['line 0', { offset: 1, length: 0, line: 0, column: 1 }, null],
    ['an offset as text', { offset: '1', length: 0, line: 1, column: 2 }, null],
    ['a negative length', { offset: 1, length: -1, line: 1, column: 2 }, null],
    ['no column', { offset: 1, length: 0, line: 1 }, null],
  ])('%s', (_name, value, expected) => {
    expect(validSyntaxError(value)).toEqual(expected)
  })
})
