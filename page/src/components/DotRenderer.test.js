import { afterEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { installStandInShell } from '../testing/stand-in-shell.js'
import DotRenderer from './DotRenderer.vue'

const svgOf = (content) => `<svg xmlns="http://www.w3.org/2000/svg" width="60pt" height="30pt">${content}</svg>`
const layoutOf = (fields = {}) => ({ status: 'idle', boxes: 0, svg: '', svgDot: '', error: '', ...fields })
const done = (svg) => layoutOf({ status: 'done', boxes: 3, svg, svgDot: 'digraph {}' })

function mountRenderer(props = {}) {
  return mount(DotRenderer, { props: { layout: layoutOf(), ...props }, attachTo: document.body })
}
// The text of the picture shown in the document.
const shownText = (wrapper) => wrapper.find('#img > svg').text()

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

  it('shows the SVG in the document, non-ASCII texts included, also when large', () => {
    const wrapper = mountRenderer({ layout: done(svgOf(`<text>流程图 é</text>${'<g/>'.repeat(2000)}`)) })
    const svg = wrapper.find('#img > svg').element
    expect(svg.namespaceURI).toBe('http://www.w3.org/2000/svg')
    expect(svg.childElementCount).toBe(2001)
    expect(shownText(wrapper)).toBe('流程图 é')
  })

  it('shows nothing of an SVG text that is not well-formed, and says why in the console', async () => {
    const log = vi.spyOn(console, 'error').mockImplementation(() => {})
    const wrapper = mountRenderer({ layout: done(svgOf('<text>old</text>')) })
    await wrapper.setProps({ layout: done(svgOf('<text>&foo;</text>')) })
    expect(wrapper.find('#img').element.childElementCount).toBe(0)
    expect(String(log.mock.calls[0][0])).toMatch(/not well-formed XML/)
  })

  it('shows a conversion failure in place of the picture, and the picture again after it', async () => {
    const wrapper = mountRenderer({ layout: done(svgOf('<text>a</text>')) })
    await wrapper.setProps({ error: { message: 'target function not found', span: null, code: '' } })
    expect(wrapper.find('#img').exists()).toBe(false)
    expect(wrapper.find('.chart-error-headline').text()).toBe('target function not found')
    await wrapper.setProps({ error: null, layout: done(svgOf('<text>b</text>')) })
    expect(wrapper.find('.chart-error').exists()).toBe(false)
    expect(shownText(wrapper)).toBe('b')
  })

  it('dims the last picture and says so while a layout runs longer than 300 ms', async () => {
    vi.useFakeTimers()
    const wrapper = mountRenderer({ layout: done(svgOf('old')) })
    await wrapper.setProps({ layout: layoutOf({ status: 'running', boxes: 2400, svg: svgOf('old') }) })
    await vi.advanceTimersByTimeAsync(250)
    expect(wrapper.find('.layout-progress').exists()).toBe(false)
    expect(wrapper.find('#img').classes()).not.toContain('chart-stale')
    await vi.advanceTimersByTimeAsync(100)
    expect(wrapper.find('.layout-progress').text()).toBe('Laying out 2,400 boxes…')
    expect(wrapper.find('#img').classes()).toContain('chart-stale')
    await wrapper.setProps({ layout: done(svgOf('new')) })
    expect(wrapper.find('.layout-progress').exists()).toBe(false)
    expect(wrapper.find('#img').classes()).not.toContain('chart-stale')
  })

  it('says in words that Graphviz failed and does not show the older picture', () => {
    const wrapper = mountRenderer({
      layout: layoutOf({ status: 'failed', boxes: 5, svg: svgOf('older'), error: 'syntax error in line 3' }),
    })
    expect(wrapper.find('#img').exists()).toBe(false)
    expect(wrapper.find('.layout-failure').text()).toBe('The chart could not be laid out: syntax error in line 3')
  })

  it('places what it is given for under the chart last in the chart area, which the chart shares', () => {
    const wrapper = mount(DotRenderer, {
      props: { layout: done('<svg>a</svg>') },
      slots: { 'below-chart': '<p class="under">left out</p>' },
    })
    const area = wrapper.find('.container').element
    expect(area.lastElementChild.className).toBe('under')
    expect(area.querySelector('.chart-view')).not.toBeNull()
  })

  it('shows no browser menu over the chart', () => {
    const wrapper = mountRenderer({ layout: done(svgOf('')) })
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

  it('keeps a failure the application reports until it is closed, and shows the same one again', async () => {
    vi.useFakeTimers()
    const failure = { text: 'Could not open latin1.c: it is not UTF-8 text', failure: true }
    const wrapper = mountRenderer({ notice: failure })
    expect(wrapper.find('.pane-notice-failure').text()).toContain('not UTF-8 text')
    await vi.advanceTimersByTimeAsync(10000)
    expect(wrapper.find('.pane-notice-failure').exists()).toBe(true)
    await wrapper.find('.pane-notice-close').trigger('click')
    expect(wrapper.find('.pane-notice').exists()).toBe(false)
    await wrapper.setProps({ notice: { ...failure } })
    expect(wrapper.find('.pane-notice-failure').text()).toContain('not UTF-8 text')
  })

  // The notice's close button had the keys: with it gone they would be left with the page's body.
  it.each([
    ['closed with its button', { text: 'Could not copy the picture', failure: true }, (wrapper) => wrapper.find('.pane-notice-close').trigger('click'), true],
    ['gone after a while', 'The picture is on the clipboard.', () => vi.advanceTimersByTimeAsync(10000), true],
    ['gone after a while, the keys elsewhere', 'The picture is on the clipboard.', () => vi.advanceTimersByTimeAsync(10000), false],
  ])('hands the keys back once a notice holding them is %s', async (_, notice, end, focused) => {
    vi.useFakeTimers()
    const wrapper = mountRenderer({ layout: done(svgOf('<text>a</text>')), notice })
    wrapper.find(focused ? '.pane-notice-close' : '.chart-view').element.focus()
    await end(wrapper)
    expect(wrapper.find('.pane-notice').exists()).toBe(false)
    expect(wrapper.emitted('notice-closed') ?? []).toHaveLength(focused ? 1 : 0)
  })

  describe('Save', () => {
    async function clickSave(wrapper) {
      await wrapper.find('.float-btn').trigger('click')
      await flushPromises()
    }

    it('saves the picture of the current text, and then ends the save flow', async () => {
      const shell = installStandInShell({ saveDialog: async () => '/tmp/chart.svg' })
      const svg = svgOf('<text>图</text>')
      const wrapper = mountRenderer({ layout: done(svg) })
      expect(wrapper.find('.float-btn').attributes()).not.toHaveProperty('aria-disabled')
      await clickSave(wrapper)
      expect(shell.saveDialog.postMessage).toHaveBeenCalledWith({
        title: 'Save your SVG file',
        filters: [{ name: 'SVG Files', extensions: ['svg'] }],
        name: 'main.svg',
        kind: 'chart',
      })
      expect(shell.writeTextFile.postMessage.mock.calls).toEqual([[{ path: '/tmp/chart.svg', contents: svg }]])
      expect(wrapper.emitted('save-finished')).toHaveLength(1)
    })

    // The picture held then is of other code (or there is none): Save, Export and Ctrl+C say
    // why, and write or copy nothing, until a current chart is shown.
    const ERROR = { message: 'unexpected break', span: null, code: '' }
    it.each([
      ['an error is shown over the last good picture', { layout: done(svgOf('old')), error: ERROR }, 'The chart is out of date: the code has an error.'],
      ['the layout of the changed code failed', { layout: layoutOf({ status: 'failed', svg: svgOf('old'), error: 'syntax error' }) }, 'The chart is out of date: the changed code could not be laid out.'],
      ['the changed code is laid out', { layout: layoutOf({ status: 'running', boxes: 2400, svg: svgOf('old') }) }, 'The chart is out of date: the changed code is still being laid out.'],
      ['no picture was laid out yet', {}, 'There is no chart yet.'],
    ])('refuses while %s', async (_, props, reason) => {
      const shell = installStandInShell({ saveDialog: async () => '/tmp/chart.svg' })
      const wrapper = mountRenderer(props)
      for (const button of ['.float-btn', '.export-btn']) {
        expect(wrapper.find(button).attributes()).toMatchObject({ 'aria-disabled': 'true', title: reason })
        await wrapper.find(button).trigger('click')
        expect(wrapper.find('.pane-notice').text()).toContain(reason)
      }
      expect(wrapper.find('.export-list').exists()).toBe(false)
      const copy = new KeyboardEvent('keydown', { key: 'c', ctrlKey: true, bubbles: true, cancelable: true })
      wrapper.find('.container').element.dispatchEvent(copy)
      await flushPromises()
      expect(copy.defaultPrevented).toBe(true)
      for (const handler of ['saveDialog', 'writeTextFile', 'copyPicture', 'copyText']) expect(shell[handler].postMessage).not.toHaveBeenCalled()
      // The clicks on Save and Export hand the keys back to the editor; Ctrl+C leaves them.
      expect(wrapper.emitted('save-finished')).toHaveLength(2)

      await wrapper.setProps({ error: null, layout: done(svgOf('new')) })
      expect(wrapper.find('.float-btn').attributes()).not.toHaveProperty('aria-disabled')
      expect(wrapper.find('.export-btn').attributes()).not.toHaveProperty('title')
      await clickSave(wrapper)
      expect(shell.writeTextFile.postMessage.mock.calls).toEqual([[{ path: '/tmp/chart.svg', contents: svgOf('new') }]])
    })

    it('closes an open export menu once the chart is out of date', async () => {
      installStandInShell({})
      const wrapper = mountRenderer({ layout: done(svgOf('a')) })
      await wrapper.find('.export-btn').trigger('click')
      expect(wrapper.find('.export-list').exists()).toBe(true)
      await wrapper.setProps({ error: ERROR })
      expect(wrapper.find('.export-list').exists()).toBe(false)
    })

    it('writes nothing and shows nothing when the dialog is cancelled', async () => {
      const shell = installStandInShell({ saveDialog: async () => null })
      const wrapper = mountRenderer({ layout: done(svgOf('')) })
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
      const wrapper = mountRenderer({ layout: done(svgOf('')) })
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
