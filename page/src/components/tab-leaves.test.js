import { describe, expect, it } from 'vitest'
import { letTabLeaveAfterEscape } from './tab-leaves.js'

// An editor that hands its key and blur handlers the events a test makes.
function editorHearing() {
  const handlers = {}
  letTabLeaveAfterEscape({ on: (name, handler) => (handlers[name] = handler) })
  return {
    press: (key, keyCode, shiftKey = false) => {
      const event = { key, keyCode, shiftKey }
      handlers.keydown(null, event)
      return event.codemirrorIgnore === true
    },
    blur: () => handlers.blur(),
  }
}
const ESCAPE = ['Escape', 27]
const TAB = ['Tab', 9]
const SHIFT = ['Shift', 16, true]
// Shift+Tab as WebKitGTK names it.
const SHIFT_TAB = ['Unidentified', 9, true]
const DOWN = ['ArrowDown', 40]

describe('Tab after Escape', () => {
  // [the keys pressed before Tab, the Tab pressed, whether it leaves the editor]
  it.each([
    ['Tab alone', [], TAB, false],
    ['Escape, Tab', [ESCAPE], TAB, true],
    ['Escape, Shift+Tab', [ESCAPE, SHIFT], ['Tab', 9, true], true],
    ['Escape, Shift+Tab as WebKitGTK names it', [ESCAPE, SHIFT], SHIFT_TAB, true],
    ['Shift+Tab as WebKitGTK names it, no Escape', [SHIFT], SHIFT_TAB, false],
    ['Escape, another key, Tab', [ESCAPE, DOWN], TAB, false],
    ['Escape, Tab, Tab again', [ESCAPE, TAB], TAB, false],
  ])('%s', (_, before, tab, leaves) => {
    const editor = editorHearing()
    for (const key of before) editor.press(...key)
    expect(editor.press(...tab)).toBe(leaves)
  })

  it('gives Tab back to the indentation once the editor loses the focus', () => {
    const editor = editorHearing()
    editor.press(...ESCAPE)
    editor.blur()
    expect(editor.press(...TAB)).toBe(false)
  })
})
