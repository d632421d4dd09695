import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { graphviz, wasmFolder } from '@hpcc-js/wasm'
import { installStandInShell } from '../testing/stand-in-shell.js'
import DotRenderer from './DotRenderer.vue'

vi.mock('@hpcc-js/wasm', () => ({ graphviz: { layout: vi.fn() }, wasmFolder: vi.fn() }))

const PREFIX = 'data:image/svg+xml;base64, '
// A stand-in layout: empty DOT gives empty SVG at once, as the real one does.
const svgOf = (dot) => (dot ? `<svg><text>${dot}</text></svg>` : '')
const defaults = { code: '', hasError: false, errorMessage: '' }

async function mountRenderer(props = {}) {
  const wrapper = mount(DotRenderer, { props: { ...defaults, ...props } })
  await flushPromises()
  return wrapper
}
const shownSvg = (wrapper) => {
  const src = wrapper.find('#img').attributes('src')
  expect(src.startsWith(PREFIX)).toBe(true)
  return Buffer.from(src.slice(PREFIX.length), 'base64').toString('utf8')
}

describe('DotRenderer', () => {
  beforeEach(() => {
    graphviz.layout.mockReset().mockImplementation(async (dot) => svgOf(dot))
    wasmFolder.mockReset()
  })
  afterEach(() => vi.restoreAllMocks())

  it('sets the module folder, then renders the empty DOT text, and shows nothing but the button', async () => {
    graphviz.layout.mockImplementation(async (dot) => {
      expect(wasmFolder).toHaveBeenCalledWith('/')
      return svgOf(dot)
    })
    const wrapper = await mountRenderer()
    expect(graphviz.layout.mock.calls).toEqual([['', 'svg', 'dot']])
    expect(wrapper.find('.wrapper > .container').exists()).toBe(true)
    expect(wrapper.find('.container').text()).toBe('')
    expect(wrapper.find('#img').exists()).toBe(false)
    expect(wrapper.find('.wrapper > button.float-btn').element.textContent).toBe(' Save ')
  })

  it('shows the SVG as Base64 of its UTF-8 bytes behind the data-URL prefix', async () => {
    const dot = 'digraph { D4 [label="流程图 é"]; }'
    const wrapper = await mountRenderer({ code: dot })
    const src = wrapper.find('#img').attributes('src')
    expect(src).toBe(PREFIX + Buffer.from(svgOf(dot), 'utf8').toString('base64'))
    expect(shownSvg(wrapper)).toBe(svgOf(dot))
  })

  it('encodes an SVG larger than one conversion chunk', async () => {
    const dot = `digraph { ${'a -> 图; '.repeat(20000)}}`
    const wrapper = await mountRenderer({ code: dot })
    expect(shownSvg(wrapper)).toBe(svgOf(dot))
  })

  it('shows the error message as text in place of the picture, and the picture again after it', async () => {
    const message = '<b>bold</b> <img src=x onerror="alert(1)"> & more'
    const wrapper = await mountRenderer({ code: 'digraph { a }' })
    await wrapper.setProps({ hasError: true, errorMessage: message })
    await flushPromises()
    expect(wrapper.find('#img').exists()).toBe(false)
    expect(wrapper.find('.container > div').element.textContent).toBe(message)
    expect(wrapper.find('.container b').exists()).toBe(false)
    expect(wrapper.findAll('img')).toHaveLength(0)

    await wrapper.setProps({ code: 'digraph { b }', hasError: false })
    await flushPromises()
    expect(wrapper.find('.container > div').exists()).toBe(false)
    expect(shownSvg(wrapper)).toBe(svgOf('digraph { b }'))
  })

  it('renders again on every change of an input, the unchanged DOT text included', async () => {
    const wrapper = await mountRenderer({ code: 'digraph { a }' })
    await wrapper.setProps({ hasError: true, errorMessage: 'x' })
    await wrapper.setProps({ errorMessage: 'y' })
    await flushPromises()
    expect(graphviz.layout.mock.calls.map(([dot]) => dot)).toEqual(['digraph { a }', 'digraph { a }', 'digraph { a }'])
  })

  it('keeps the last picture and logs the error when Graphviz fails', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {})
    const wrapper = await mountRenderer({ code: 'digraph { a }' })
    graphviz.layout.mockRejectedValue(new Error('syntax error in line 1'))
    await wrapper.setProps({ code: 'digraph { ' })
    await flushPromises()
    expect(shownSvg(wrapper)).toBe(svgOf('digraph { a }'))
    expect(error).toHaveBeenCalledWith(new Error('syntax error in line 1'))
  })

  describe('Save', () => {
    async function clickSave(wrapper) {
      await wrapper.find('.float-btn').trigger('click')
      await flushPromises()
    }

    it('saves the last good picture, also while an error is shown', async () => {
      const shell = installStandInShell({ saveDialog: async () => '/tmp/chart.svg' })
      const wrapper = await mountRenderer({ code: 'digraph { 图 }' })
      await wrapper.setProps({ hasError: true, errorMessage: 'target function not found' })
      await clickSave(wrapper)
      expect(shell.saveDialog.postMessage).toHaveBeenCalledWith({
        title: 'Save your SVG file',
        filters: [{ name: 'SVG Files', extensions: ['svg'] }],
      })
      expect(shell.writeTextFile.postMessage.mock.calls).toEqual([
        [{ path: '/tmp/chart.svg', contents: svgOf('digraph { 图 }') }],
      ])
    })

    it('writes an empty file before any picture was rendered', async () => {
      const shell = installStandInShell({ saveDialog: async () => '/tmp/chart.svg' })
      await clickSave(await mountRenderer())
      expect(shell.writeTextFile.postMessage.mock.calls).toEqual([[{ path: '/tmp/chart.svg', contents: '' }]])
    })

    it('writes nothing and shows nothing when the dialog is cancelled', async () => {
      const shell = installStandInShell({ saveDialog: async () => null })
      const wrapper = await mountRenderer({ code: 'digraph { a }' })
      const before = wrapper.html()
      await clickSave(wrapper)
      expect(shell.writeTextFile.postMessage).not.toHaveBeenCalled()
      expect(wrapper.html()).toBe(before)
    })

    it.each([
      ['dialog', { saveDialog: async () => Promise.reject(new Error('no dialog')) }, 'no dialog'],
      [
        'write',
        { saveDialog: async () => '/tmp/a.svg', writeTextFile: async () => Promise.reject(new Error('disk full')) },
        'disk full',
      ],
    ])('only logs a failed %s', async (_, answers, text) => {
      const log = vi.spyOn(console, 'log').mockImplementation(() => {})
      installStandInShell(answers)
      const wrapper = await mountRenderer({ code: 'digraph { a }' })
      const before = wrapper.html()
      await clickSave(wrapper)
      expect(log).toHaveBeenCalledWith(text)
      expect(wrapper.html()).toBe(before)
    })
  })
})
