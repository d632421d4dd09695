import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { mount } from '@vue/test-utils'
import LayoutStatus from './LayoutStatus.vue'

describe('LayoutStatus', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  it.each([
    [1, 'Laying out 1 box…'],
    [2400, 'Laying out 2,400 boxes…'],
    [12345, 'Laying out 12,345 boxes…'],
  ])('announces a layout of %i boxes only once it has run 300 ms', async (boxes, text) => {
    const wrapper = mount(LayoutStatus, { props: { status: 'running', boxes } })
    await vi.advanceTimersByTimeAsync(299)
    expect(wrapper.text()).toBe('')
    await vi.advanceTimersByTimeAsync(1)
    expect(wrapper.find('[role="status"]').text()).toBe(text)
    expect(wrapper.emitted('slow').at(-1)).toEqual([true])
    await wrapper.setProps({ status: 'done' })
    expect(wrapper.text()).toBe('')
    expect(wrapper.emitted('slow').at(-1)).toEqual([false])
  })

  it('starts counting again for the next layout', async () => {
    const wrapper = mount(LayoutStatus, { props: { status: 'running', boxes: 10 } })
    await vi.advanceTimersByTimeAsync(200)
    await wrapper.setProps({ boxes: 20 })
    await vi.advanceTimersByTimeAsync(200)
    expect(wrapper.text()).toBe('')
    await vi.advanceTimersByTimeAsync(100)
    expect(wrapper.text()).toBe('Laying out 20 boxes…')
  })

  it('says that the layout failed, and why', () => {
    const wrapper = mount(LayoutStatus, { props: { status: 'failed', boxes: 3, error: 'syntax error in line 2' } })
    expect(wrapper.find('[role="alert"]').text()).toBe('The chart could not be laid out: syntax error in line 2')
  })
})
