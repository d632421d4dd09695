// Whether the picture the pane holds is the chart of the editor's text as last converted, and if
// not, why: Save, the exports and the copies refuse a picture of other code rather than write
// it as if it were current.

// layout: the chart store's layout ({ status, svg }); error: the last conversion's failure or
// null. Returns '' when the picture is current, else the sentence that says why it is not.
export function outOfDateReason(layout, error) {
  if (error) return 'The chart is out of date: the code has an error.'
  if (layout.status === 'failed') return 'The chart is out of date: the changed code could not be laid out.'
  // A newer text is laid out: the picture still shown, dimmed, is of the text before.
  if (layout.status === 'running') return 'The chart is out of date: the changed code is still being laid out.'
  if (layout.status !== 'done' || !layout.svg) return 'There is no chart yet.'
  return ''
}
