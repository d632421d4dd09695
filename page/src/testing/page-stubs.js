// Stand-ins for the page's editor and layout, for tests of the whole page in jsdom.
import { vi } from 'vitest'
import { defineComponent } from 'vue'

// The editor, whose events a test emits; its slot holds the file bar. It records the calls
// that give it the focus.
export const CodeEditorStub = defineComponent({
  name: 'CodeEditor',
  props: ['code', 'mark'],
  emits: ['update:code', 'caret'],
  setup: (_, { expose }) => expose({ clearHistory: () => {}, focus: vi.fn(), showRange: vi.fn() }),
  template: '<div><slot /></div>',
})

// Layouts whose picture's one text is what the DOT text names in quotes.
export function namingLayoutService() {
  return {
    layout: vi.fn(async (dot) => (dot ? `<svg xmlns="http://www.w3.org/2000/svg" width="60pt" height="30pt"><text>${dot.match(/"(.*)"/)[1]}</text></svg>` : '')),
    dispose: vi.fn(),
  }
}
