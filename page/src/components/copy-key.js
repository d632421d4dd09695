// Whether a key press in the chart pane is the one that copies the chart's picture: Ctrl+C
// (Cmd+C), while no editor has the keys and no text of the pane (an error's message) is
// selected, which then copies as text the usual way.
export function isCopyKey(event) {
  if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) return false
  if (event.key?.toLowerCase() !== 'c') return false
  if (event.target?.closest?.('.CodeMirror, input, textarea, [contenteditable="true"]')) return false
  const selection = window.getSelection?.()
  return !selection || selection.isCollapsed
}
