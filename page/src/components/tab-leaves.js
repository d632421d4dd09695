// Tab indents in the editor, as in other code editors, so the keyboard alone could not leave
// it. Escape and then Tab (or Shift+Tab) moves the focus on as it does elsewhere in the page;
// any other key in between, or leaving the editor, gives Tab back to the indentation.
const MODIFIERS = new Set(['Shift', 'Control', 'Alt', 'Meta'])
// Tab's key code, by which CodeMirror knows it: WebKitGTK names Shift+Tab "Unidentified" (GTK's
// ISO_Left_Tab), so that Escape and then Shift+Tab only took the indentation back.
const TAB_KEY_CODE = 9

export function letTabLeaveAfterEscape(editor) {
  let leaving = false
  editor.on('keydown', (_, event) => {
    if (MODIFIERS.has(event.key)) return
    // CodeMirror then leaves the key alone, and the browser moves the focus.
    if (event.keyCode === TAB_KEY_CODE && leaving) event.codemirrorIgnore = true
    leaving = event.key === 'Escape'
  })
  editor.on('blur', () => (leaving = false))
}
