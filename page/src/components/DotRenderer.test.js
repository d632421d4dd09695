import { afterEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { installStandInShell } from '../testing/stand-in-shell.js'
import DotRenderer from './DotRenderer.vue'

const PREFIX = 'data:image/svg+xml;base64, '
const layoutOf = (fields = {}) => ({ status: 'idle', boxes: 0, svg: '', svgDot: '', error: '', ...fields })
const done = (svg) => layoutOf({ status: 'done', boxes: 3, svg, svgDot: 'digraph {}' })

function mountRenderer(props = {}) {
  return mount(DotRenderer, { props: { layout: layoutOf(), ...props }, attachTo: document.body })
}
const shownSvg = (wrapper) => {
  const src = wrapper.find('#img').attributes('src')
  expect(src.startsWith(PREFIX)).toBe(true)
  return Buffer.from(src.slice(PREFIX.length), 'base64').toString('utf8')
}

describe('DotRenderer', () => {
  afterEach(() => {
    vi.useRealTimers()
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('shows nothing but the Save button before the first picture', () => {
    const wrapper = mountRenderer()
    expect(wrapper.find('.wrapper > .container').exists()).toBe(true)
    expect(wrapper.find('.container').text()).toBe('')
    expect(wrapper.find('#img').exists()).toBe(false)
    expect(wrapper.find('.wrapper > button.float-btn').element.textContent).toBe(' Save ')
  })

  it('shows the SVG as Base64 of its UTF-8 bytes behind the data-URL prefix, also when large', () => {
    const svg = `<svg><text>流程图 é</text>${'<g/>'.repeat(20000)}</svg>`
    const wrapper = mountRenderer({ layout: done(svg) })
    expect(wrapper.find('#img').attributes('src')).toBe(PREFIX + Buffer.from(svg, 'utf8').toString('base64'))
    expect(shownSvg(wrapper)).toBe(svg)
  })

  it('shows a conversion failure in place of the picture, and the picture again after it', async () => {
    const wrapper = mountRenderer({ layout: done('<svg>a</svg>') })
    await wrapper.setProps({ error: { message: 'target function not found', span: null, code: '' } })
    expect(wrapper.find('#img').exists()).toBe(false)
    expect(wrapper.find('.chart-error-headline').text()).toBe('target function not found')
    await wrapper.setProps({ error: null, layout: done('<svg>b</svg>') })
    expect(wrapper.find('.chart-error').exists()).toBe(false)
    expect(shownSvg(wrapper)).toBe('<svg>b</svg>')
  })

  it('dims the last picture and says so while a layout runs longer than 300 ms', async () => {
    vi.useFakeTimers()
    const wrapper = mountRenderer({ layout: done('<svg>old</svg>') })
    await wrapper.setProps({ layout: layoutOf({ status: 'running', boxes: 2400, svg: '<svg>old</svg>' }) })
    await vi.advanceTimersByTimeAsync(250)
    expect(wrapper.find('.layout-progress').exists()).toBe(false)
    expect(wrapper.find('#img').classes()).not.toContain('chart-stale')
    await vi.advanceTimersByTimeAsync(100)
    expect(wrapper.find('.layout-progress').text()).toBe('Laying out 2,400 boxes…')
    expect(wrapper.find('#img').classes()).toContain('chart-stale')
    await wrapper.setProps({ layout: done('<svg>new</svg>') })
    expect(wrapper.find('.layout-progress').exists()).toBe(false)
    expect(wrapper.find('#img').classes()).not.toContain('chart-stale')
  })

  it('says in words that Graphviz failed and does not show the older picture', () => {
    const wrapper = mountRenderer({
      layout: layoutOf({ status: 'failed', boxes: 5, svg: '<svg>older</svg>', error: 'syntax error in line 3' }),
    })
    expect(wrapper.find('#img').exists()).toBe(false)
    expect(wrapper.find('.layout-failure').text()).toBe('The chart could not be laid out: syntax error in line 3')
  })

  it('shows no browser menu over the chart', () => {
    const wrapper = mountRenderer({ layout: done('<svg/>') })
    const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true })
    wrapper.find('#img').element.dispatchEvent(menu)
    expect(menu.defaultPrevented).toBe(true)
  })

  it("shows the application's notice, and hides it after a while", async () => {
    vi.useFakeTimers()
    const wrapper = mountRenderer({ notice: "The editor's page stopped unexpectedly; your text was restored." })
    expect(wrapper.find('.pane-notice').text()).toContain('your text was restored')
    await vi.advanceTimersByTimeAsync(10000)
    expect(wrapper.find('.pane-notice').exists()).toBe(false)
  })

  describe('Save', () => {
    async function clickSave(wrapper) {
      await wrapper.find('.float-btn').trigger('click')
      await flushPromises()
    }

    it('saves the last good picture, also while an error is shown, and then ends the save flow', async () => {
      const shell = installStandInShell({ saveDialog: async () => '/tmp/chart.svg' })
      const wrapper = mountRenderer({ layout: done('<svg>图</svg>') })
      await wrapper.setProps({ error: { message: 'target function not found', span: null, code: '' } })
      await clickSave(wrapper)
      expect(shell.saveDialog.postMessage).toHaveBeenCalledWith({
        title: 'Save your SVG file',
        filters: [{ name: 'SVG Files', extensions: ['svg'] }],
      })
      expect(shell.writeTextFile.postMessage.mock.calls).toEqual([[{ path: '/tmp/chart.svg', contents: '<svg>图</svg>' }]])
      expect(wrapper.emitted('save-finished')).toHaveLength(1)
    })

    it('writes an empty file before any picture was rendered', async () => {
      const shell = installStandInShell({ saveDialog: async () => '/tmp/chart.svg' })
      await clickSave(mountRenderer())
      expect(shell.writeTextFile.postMessage.mock.calls).toEqual([[{ path: '/tmp/chart.svg', contents: '' }]])
    })

    it('writes nothing and shows nothing when the dialog is cancelled', async () => {
      const shell = installStandInShell({ saveDialog: async () => null })
      const wrapper = mountRenderer({ layout: done('<svg/>') })
      const before = wrapper.html()
      await clickSave(wrapper)
      expect(shell.writeTextFile.postMessage).not.toHaveBeenCalled()
      expect(wrapper.html()).toBe(before)
      expect(wrapper.emitted('save-finished')).toHaveLength(1)
    })

    it.each([
      ['dialog', { saveDialog: async () => Promise.reject(new Error('no dialog')) }, 'no dialog'],
      [
        'write',
        {
          saveDialog: async () => '/tmp/a.svg',
          writeTextFile: async () => Promise.reject(new Error('Could not save a.svg: permission denied')),
        },
        'Could not save a.svg: permission denied',
      ],
    ])('shows and logs the reason of a failed %s, until the next save', async (_, answers, text) => {
      const log = vi.spyOn(console, 'log').mockImplementation(() => {})
      installStandInShell(answers)
      const wrapper = mountRenderer({ layout: done('<svg/>') })
      await clickSave(wrapper)
      expect(log).toHaveBeenCalledWith(text)
      expect(wrapper.find('.pane-notice').text()).toContain(text)
      expect(wrapper.emitted('save-finished')).toHaveLength(1)
      installStandInShell({ saveDialog: async () => null })
      await clickSave(wrapper)
      expect(wrapper.find('.pane-notice').exists()).toBe(false)
    })
  })
})
