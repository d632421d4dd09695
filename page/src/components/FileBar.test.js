import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import { installStandInShell } from '../testing/stand-in-shell.js'
import FileBar from './FileBar.vue'

const SAMPLE = 'int main() {}\n'

// The application's document handler: answers each request with `answers[action]` (JSON
// text; "null" when not given) and records the requests.
function installApplication(answers = {}) {
  const requests = []
  installStandInShell({
    document: async ({ action, args }) => {
      requests.push({ action, args })
      const answer = answers[action]
      if (answer instanceof Error) throw answer
      return answer ?? 'null'
    },
  })
  return requests
}

const mounted = []
function mountBar(code = SAMPLE) {
  const wrapper = mount(FileBar, { props: { code }, attachTo: document.body })
  mounted.push(wrapper)
  return wrapper
}
const actionsOf = (requests) => requests.filter((r) => r.action !== 'ready').map((r) => (r.args?.contents === undefined ? r.action : [r.action, r.args.contents]))
const edits = (requests) => requests.filter((r) => r.action === 'edited').map((r) => r.args.modified)

function press(target, key, modifiers = {}) {
  const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true, ...modifiers })
  target.dispatchEvent(event)
  return event
}

describe('FileBar', () => {
  let editor
  beforeEach(() => {
    // A stand-in for the editor: it takes every key that reaches it.
    editor = document.createElement('textarea')
    editor.taken = []
    editor.addEventListener('keydown', (event) => editor.taken.push(event.key))
    document.body.append(editor)
  })
  afterEach(() => {
    for (const wrapper of mounted.splice(0)) if (wrapper.vm) wrapper.unmount()
    document.body.innerHTML = ''
  })

  it('tells the application it is ready, once mounted', async () => {
    const requests = installApplication()
    mountBar()
    await flushPromises()
    expect(requests).toEqual([{ action: 'ready', args: { text: SAMPLE } }])
  })

  it('runs the file actions on their keys before the editor sees them, and no others', async () => {
    const requests = installApplication({ save: 'true', save_as: 'false' })
    const wrapper = mountBar()
    const cases = [
      [['o', { ctrlKey: true }], 'open'],
      [['s', { ctrlKey: true }], ['save', SAMPLE]],
      [['S', { ctrlKey: true, shiftKey: true }], ['save_as', SAMPLE]],
      [['q', { ctrlKey: true }], 'quit'],
      [['O', { ctrlKey: true, capsLock: true }], 'open'],
    ]
    for (const [[key, modifiers], action] of cases) {
      requests.length = 0
      const event = press(editor, key, modifiers)
      await flushPromises()
      expect(actionsOf(requests)).toEqual([action])
      expect(event.defaultPrevented).toBe(true)
    }
    expect(editor.taken).toEqual([])

    requests.length = 0
    for (const [key, modifiers] of [['s', {}], ['s', { ctrlKey: true, altKey: true }], ['a', { ctrlKey: true }], ['q', { ctrlKey: true, shiftKey: true }], ['s', { metaKey: true }]])
      expect(press(editor, key, modifiers).defaultPrevented).toBe(false)
    expect(press(editor, 's', { ctrlKey: true, repeat: true }).defaultPrevented).toBe(true)
    await flushPromises()
    expect(actionsOf(requests)).toEqual([])
    expect(editor.taken).toEqual(['s', 's', 'a', 'q', 's'])
    wrapper.unmount()
    press(editor, 's', { ctrlKey: true })
    await flushPromises()
    expect(actionsOf(requests)).toEqual([])
  })

  it('runs the same actions from its buttons, and says when the application refuses one', async () => {
    const requests = installApplication({ open: new Error('document open has no handler') })
    const wrapper = mountBar()
    const buttons = wrapper.findAll('button')
    expect(buttons.map((b) => b.text())).toEqual(['Open', 'Save', 'Save As'])
    await buttons[0].trigger('click')
    await flushPromises()
    expect(wrapper.emitted('notice')).toEqual([[{ text: 'document open has no handler', failure: true }]])
    await buttons[2].trigger('click')
    await flushPromises()
    expect(actionsOf(requests)).toEqual(['open', ['save_as', SAMPLE]])
    expect(wrapper.emitted('done')).toHaveLength(2)
  })

  it('reports whether the text differs from the file, each time that changes', async () => {
    const requests = installApplication({ save: 'true' })
    const wrapper = mountBar()
    await wrapper.setProps({ code: 'int main() { x; }\n' })
    await wrapper.setProps({ code: 'int main() { xy; }\n' })
    await wrapper.setProps({ code: SAMPLE })
    expect(edits(requests)).toEqual([true, false])

    await wrapper.setProps({ code: 'saved\n' })
    press(editor, 's', { ctrlKey: true })
    await flushPromises()
    expect(edits(requests)).toEqual([true, false, true])
    await wrapper.setProps({ code: SAMPLE })
    expect(edits(requests)).toEqual([true, false, true, true]) // the sample is no longer the file
    await wrapper.setProps({ code: 'saved\n' })
    expect(edits(requests)).toEqual([true, false, true, true, false])
  })

  it('keeps the edits unsaved when the save did not happen, and counts edits made while saving', async () => {
    let finish
    const requests = installApplication()
    window.webkit.messageHandlers.document.postMessage.mockImplementation(async ({ action, args }) => {
      requests.push({ action, args })
      if (action !== 'save') return action === 'save_as' ? 'false' : 'null'
      return new Promise((resolve) => (finish = resolve))
    })
    const wrapper = mountBar()
    await wrapper.setProps({ code: 'first\n' })
    press(editor, 'S', { ctrlKey: true, shiftKey: true })
    await flushPromises()
    await wrapper.setProps({ code: SAMPLE })
    expect(edits(requests)).toEqual([true, false]) // a cancelled save as changed nothing

    await wrapper.setProps({ code: 'second\n' })
    press(editor, 's', { ctrlKey: true })
    await flushPromises()
    await wrapper.setProps({ code: 'second and more\n' })
    finish('true')
    await flushPromises()
    // The application marked the file saved; the page says at once that it is edited again.
    expect(edits(requests)).toEqual([true, false, true, true])
  })

  it('measures its edits from the text the application kept, once loaded again', async () => {
    const requests = installApplication()
    // Loaded again after its process was lost: the sample first, then the text kept over it.
    const wrapper = mountBar()
    await wrapper.setProps({ code: 'int area();\n' })
    expect(edits(requests)).toEqual([true])
    window.tarnwickShell.receive('document-saved', { text: 'int area();\n' })
    await flushPromises()
    expect(edits(requests)).toEqual([true, false]) // the title loses its mark
    window.tarnwickShell.receive('document-saved', { text: 'int area();\n' })
    expect(edits(requests)).toEqual([true, false, false]) // said again: the application may not know
    await wrapper.setProps({ code: 'int area(); // more\n' })
    expect(edits(requests)).toEqual([true, false, false, true])

    // Told before the kept text arrives: the same.
    wrapper.unmount()
    const later = installApplication()
    const second = mountBar()
    window.tarnwickShell.receive('document-saved', { text: 'int area();\n' })
    expect(edits(later)).toEqual([true])
    await second.setProps({ code: 'int area();\n' })
    expect(edits(later)).toEqual([true, false])
  })

  it('hands an opened file to the editor and the editor text to the application', async () => {
    const requests = installApplication()
    const wrapper = mountBar()
    await wrapper.setProps({ code: 'edited sample\n' })
    window.tarnwickShell.receive('document-opened', { name: 'area.cpp', text: 'int area();\n' })
    expect(wrapper.emitted('load')).toEqual([['int area();\n']])
    await wrapper.setProps({ code: 'int area();\n' })
    expect(edits(requests)).toEqual([true]) // the file as opened is not edited
    await wrapper.setProps({ code: 'int area(); // more\n' })
    expect(edits(requests)).toEqual([true, true])
    expect(window.tarnwickShell.answer('document-text')).toBe('int area(); // more\n')

    window.tarnwickShell.receive('notice', { text: 'Could not open x.c: it is not UTF-8 text', failure: true })
    expect(wrapper.emitted('notice')).toEqual([[{ text: 'Could not open x.c: it is not UTF-8 text', failure: true }]])
    wrapper.unmount()
    expect(() => window.tarnwickShell.answer('document-text')).toThrow('no answer for document-text')
  })
})
