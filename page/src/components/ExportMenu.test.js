import { afterEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { installStandInShell } from '../testing/stand-in-shell.js'
import DotRenderer from './DotRenderer.vue'

const SVG = '<svg><text>流程</text></svg>'
const REQUEST = { code: 'int main() {}\nint area() { return 1; }\n', options: { functionAt: 14, allStatements: true } }
const ARGS = { code: REQUEST.code, function_at: 14, all_statements: true }
const layout = { status: 'done', boxes: 3, svg: SVG, svgDot: 'digraph {}', error: '' }

// The whole chart pane, so that notices and Ctrl+C are those the user sees.
function mountPane(props = {}) {
  return mount(DotRenderer, {
    props: { layout, functionName: 'geo::Shape::area', chartRequest: REQUEST, ...props },
    attachTo: document.body,
  })
}

// A stand-in application whose chart_text answers the format's name and the code's length.
function shellAnswering(answers = {}) {
  return installStandInShell({
    invoke: async ({ cmd, args }) => (cmd === 'chart_text' ? `${args.format} of ${args.code.length}` : null),
    saveDialog: async ({ name }) => `/tmp/out/${name}`,
    ...answers,
  })
}

async function choose(wrapper, id) {
  await wrapper.find('.export-btn').trigger('click')
  await wrapper.find(`[data-export="${id}"]`).trigger('click')
  await flushPromises()
}

describe('ExportMenu', () => {
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  it('lists every format and copy, and closes on a choice, Escape or a press elsewhere', async () => {
    shellAnswering({ saveDialog: async () => null })
    const wrapper = mountPane()
    expect(wrapper.find('.export-list').exists()).toBe(false)
    await wrapper.find('.export-btn').trigger('click')
    expect(wrapper.findAll('[role="menuitem"]').map((item) => item.text())).toEqual([
      'SVG…', 'PNG 1×…', 'PNG 2×…', 'PNG 4×…', 'PDF…', 'DOT…', 'TikZ (.tex)…', 'Mermaid (.mmd)…',
      'Copy picture', 'Copy DOT', 'Copy Mermaid',
    ])
    expect(wrapper.find('.export-btn').attributes('aria-expanded')).toBe('true')
    await wrapper.find('.export-list').trigger('keydown', { key: 'Escape' })
    expect(wrapper.find('.export-list').exists()).toBe(false)
    await wrapper.find('.export-btn').trigger('click')
    document.body.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }))
    await flushPromises()
    expect(wrapper.find('.export-list').exists()).toBe(false)
    await choose(wrapper, 'pdf')
    expect(wrapper.find('.export-list').exists()).toBe(false)
    // The Save button stays first, and as it was.
    expect(wrapper.find('button.float-btn').text()).toBe('Save')
  })

  const picture = (format, scale) => ({ writePicture: [{ path: expect.any(String), svg: SVG, format, scale }] })
  const text = (format) => ({
    invoke: [{ cmd: 'chart_text', args: { ...ARGS, format } }],
    writeTextFile: [{ path: expect.any(String), contents: `${format} of ${REQUEST.code.length}` }],
  })
  it.each([
    ['svg', 'Save your SVG file', { name: 'SVG Files', extensions: ['svg'] }, 'geo.Shape.area.svg',
      { writeTextFile: [{ path: '/tmp/out/geo.Shape.area.svg', contents: SVG }] }],
    ['png1', 'Export the chart as PNG', { name: 'PNG Images', extensions: ['png'] }, 'geo.Shape.area.png', picture('png', 1)],
    ['png2', 'Export the chart as PNG', { name: 'PNG Images', extensions: ['png'] }, 'geo.Shape.area.png', picture('png', 2)],
    ['png4', 'Export the chart as PNG', { name: 'PNG Images', extensions: ['png'] }, 'geo.Shape.area.png', picture('png', 4)],
    ['pdf', 'Export the chart as PDF', { name: 'PDF Documents', extensions: ['pdf'] }, 'geo.Shape.area.pdf', picture('pdf', 1)],
    ['dot', 'Export the chart as DOT', { name: 'DOT Files', extensions: ['dot', 'gv'] }, 'geo.Shape.area.dot', text('dot')],
    ['tikz', 'Export the chart as TikZ', { name: 'TikZ Documents', extensions: ['tex'] }, 'geo.Shape.area.tex', text('tikz')],
    ['mermaid', 'Export the chart as Mermaid', { name: 'Mermaid Files', extensions: ['mmd'] }, 'geo.Shape.area.mmd', text('mermaid')],
  ])('%s: asks for a file named after the function, then writes it there', async (id, title, filter, name, calls) => {
    const shell = shellAnswering()
    const wrapper = mountPane()
    await choose(wrapper, id)
    expect(shell.saveDialog.postMessage.mock.calls).toEqual([[{ title, filters: [filter], name, kind: 'chart' }]])
    for (const service of ['invoke', 'writeTextFile', 'writePicture']) {
      const expected = (calls[service] ?? []).map((message) => [message])
      expect(shell[service].postMessage.mock.calls, service).toEqual(expected)
    }
    if (calls.writePicture) expect(shell.writePicture.postMessage.mock.calls[0][0].path).toBe(`/tmp/out/${name}`)
    expect(wrapper.emitted('save-finished')).toHaveLength(1)
    expect(wrapper.find('.pane-notice').exists()).toBe(false)
  })

  it('writes nothing when the dialog is cancelled', async () => {
    const shell = shellAnswering({ saveDialog: async () => null })
    const wrapper = mountPane()
    for (const id of ['png2', 'pdf', 'dot']) await choose(wrapper, id)
    expect(shell.writePicture.postMessage).not.toHaveBeenCalled()
    expect(shell.writeTextFile.postMessage).not.toHaveBeenCalled()
    expect(wrapper.find('.pane-notice').exists()).toBe(false)
  })

  it.each([
    ['the picture cannot be written', 'png4',
      { writePicture: async () => Promise.reject(new Error('Could not save a.png: permission denied')) },
      'Could not save a.png: permission denied', true],
    ['the chart cannot be converted', 'mermaid',
      { invoke: async () => Promise.reject(new Error('target function not found')) },
      'Could not export geo.Shape.area.mmd: target function not found', false],
  ])('says so in the pane when %s', async (_, id, answers, sentence, dialogShown) => {
    vi.spyOn(console, 'log').mockImplementation(() => {})
    const shell = shellAnswering(answers)
    const wrapper = mountPane()
    await choose(wrapper, id)
    expect(wrapper.find('.pane-notice-failure').text()).toContain(sentence)
    expect(shell.saveDialog.postMessage).toHaveBeenCalledTimes(dialogShown ? 1 : 0)
    expect(shell.writeTextFile.postMessage).not.toHaveBeenCalled()
  })

  it.each([
    ['copy-png', { copyPicture: [{ svg: SVG, scale: 2 }] }, 'The picture is on the clipboard.'],
    ['copy-dot', { copyText: [{ text: `dot of ${REQUEST.code.length}` }] }, 'The DOT text is on the clipboard.'],
    ['copy-mermaid', { copyText: [{ text: `mermaid of ${REQUEST.code.length}` }] }, 'The Mermaid text is on the clipboard.'],
  ])('%s puts it on the clipboard and says so', async (id, calls, sentence) => {
    const shell = shellAnswering()
    const wrapper = mountPane()
    await choose(wrapper, id)
    for (const service of ['copyPicture', 'copyText']) {
      expect(shell[service].postMessage.mock.calls, service).toEqual((calls[service] ?? []).map((m) => [m]))
    }
    expect(shell.saveDialog.postMessage).not.toHaveBeenCalled()
    expect(wrapper.find('.pane-notice').text()).toContain(sentence)
    expect(wrapper.find('.pane-notice-failure').exists()).toBe(false)
  })

  it('says why a copy failed', async () => {
    vi.spyOn(console, 'log').mockImplementation(() => {})
    shellAnswering({ copyPicture: async () => Promise.reject(new Error('Could not copy the picture: too large')) })
    const wrapper = mountPane()
    await choose(wrapper, 'copy-png')
    expect(wrapper.find('.pane-notice-failure').text()).toContain('Could not copy the picture: too large')
  })

  describe('Ctrl+C', () => {
    const press = async (element, init = {}) => {
      const event = new KeyboardEvent('keydown', { key: 'c', ctrlKey: true, bubbles: true, cancelable: true, ...init })
      element.dispatchEvent(event)
      await flushPromises()
      return event
    }

    it('on the chart copies the picture', async () => {
      const shell = shellAnswering()
      const wrapper = mountPane()
      const event = await press(wrapper.find('.container').element)
      expect(event.defaultPrevented).toBe(true)
      expect(shell.copyPicture.postMessage.mock.calls).toEqual([[{ svg: SVG, scale: 2 }]])
    })

    it('leaves other keys, an editor in the pane and a selected text alone', async () => {
      const shell = shellAnswering()
      const wrapper = mountPane({ error: { message: 'unexpected break', span: null, code: '' } })
      await press(wrapper.find('.container').element, { key: 'v' })
      await press(wrapper.find('.container').element, { shiftKey: true })
      await press(wrapper.find('.container').element, { ctrlKey: false })
      const editor = document.createElement('div')
      editor.className = 'CodeMirror'
      wrapper.find('.container').element.append(editor)
      await press(editor)
      const message = wrapper.find('.chart-error-headline').element
      window.getSelection().selectAllChildren(message)
      const event = await press(message)
      expect(event.defaultPrevented).toBe(false)
      expect(shell.copyPicture.postMessage).not.toHaveBeenCalled()
    })
  })
})
