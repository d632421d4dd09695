// The pane's notice of a file action: what it said of one action is gone once the next begins,
// or once a file is opened (also one dropped on the window), while what the new one says shows.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { flushPromises, mount } from '@vue/test-utils'
import MainPage from './MainPage.vue'
import { installStandInShell } from '../testing/stand-in-shell.js'
import { CodeEditorStub, namingLayoutService } from '../testing/page-stubs.js'

vi.mock('split.js', () => ({ default: vi.fn(() => ({ destroy: vi.fn() })) }))

const OPEN_FAILED = { text: 'Could not open latin1.c: it is not UTF-8 text (byte 0xf6 on line 1 is not UTF-8)', failure: true }
const SAVE_FAILED = { text: 'Could not save main.c: permission denied', failure: true }
const OPENED = { name: 'crlf.c', text: 'int main() {\n  int a = 1;\n}\n' }

// The application: charts of main, and a document handler whose `answers[action]` (a function
// of the request) are its answers, the events it sends to the page included.
function standInApplication(answers) {
  installStandInShell({
    invoke: async ({ cmd }) => (cmd === 'generate_chart' ? JSON.stringify({ ok: true, dot: 'digraph { "main" }' }) : cmd === 'list_functions' ? '[]' : 'null'),
    document: async ({ action }) => (answers[action] ? answers[action]() : 'null'),
  })
}
const send = (name, detail) => window.tarnwickShell.receive(name, detail)

describe('the notice of a file action', () => {
  beforeEach(() => vi.spyOn(console, 'log').mockImplementation(() => {}))
  afterEach(() => {
    vi.restoreAllMocks()
    document.body.innerHTML = ''
  })

  // Each case: what the application said last, what the user does next and what the
  // application answers to it, and the notice shown then ('' for none).
  it.each([
    { name: 'a file opened after one that could not be', before: OPEN_FAILED, then: { button: 'Open', answers: { open: () => (send('document-opened', OPENED), 'null') } }, shown: '' },
    { name: 'a file dropped after one that could not be opened', before: OPEN_FAILED, then: { drop: OPENED }, shown: '' },
    { name: 'a save after a failed open', before: OPEN_FAILED, then: { button: 'Save', answers: { save: () => 'true' } }, shown: '' },
    { name: 'an open cancelled after a failed save', before: SAVE_FAILED, then: { button: 'Open', answers: { open: () => 'null' } }, shown: '' },
    { name: 'a save that fails again', before: SAVE_FAILED, then: { button: 'Save', answers: { save: () => (send('notice', SAVE_FAILED), 'false') } }, shown: SAVE_FAILED.text },
    {
      name: 'an open that fails after a failed save',
      before: SAVE_FAILED,
      then: { button: 'Open', answers: { open: () => (send('notice', OPEN_FAILED), 'null') } },
      shown: OPEN_FAILED.text,
    },
  ])('goes or changes: $name', async ({ before, then, shown }) => {
    standInApplication(then.answers ?? {})
    const wrapper = mount(MainPage, { props: { layoutService: namingLayoutService() }, global: { stubs: { CodeEditor: CodeEditorStub } }, attachTo: document.body })
    await flushPromises()
    send('notice', before)
    await flushPromises()
    const notice = () => (wrapper.find('.pane-notice span').exists() ? wrapper.find('.pane-notice span').text() : '')
    expect(notice()).toBe(before.text)

    if (then.drop) send('document-opened', then.drop)
    else await wrapper.findAll('.file-bar button').find((b) => b.text() === then.button).trigger('click')
    await flushPromises()
    expect(notice()).toBe(shown)
    wrapper.unmount()
  })
})
