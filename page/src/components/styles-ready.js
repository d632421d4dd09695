// Resolves once every style sheet linked by the document has loaded (or failed to) and its
// fonts are ready. CodeMirror measures its line-number gutter and its characters when it is
// created and keeps those sizes: measured before its style sheet applies, the gutter takes the
// whole width of the page (its elements are then ordinary blocks) and the code is pushed out
// of the pane. The entry document's deferred scripts may run before a style sheet has loaded.
export function stylesReady(doc = document) {
  const pending = [...doc.querySelectorAll('link[rel="stylesheet"]')]
    .filter((link) => !link.sheet)
    .map(
      (link) =>
        new Promise((resolve) => {
          link.addEventListener('load', resolve, { once: true })
          link.addEventListener('error', resolve, { once: true })
        }),
    )
  return Promise.all([...pending, doc.fonts?.ready]).then(() => undefined)
}
