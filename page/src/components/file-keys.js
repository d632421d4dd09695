// The keys of the file actions: Ctrl+O open, Ctrl+S save, Ctrl+Shift+S save as, Ctrl+Q quit.

// The action of a keydown event ('open', 'save', 'saveAs', 'quit'), or null for any other key.
export function fileActionOfKey(event) {
  if (!event.ctrlKey || event.altKey || event.metaKey) return null
  switch (event.key.toLowerCase()) {
    case 'o':
      return event.shiftKey ? null : 'open'
    case 's':
      return event.shiftKey ? 'saveAs' : 'save'
    case 'q':
      return event.shiftKey ? null : 'quit'
    default:
      return null
  }
}
