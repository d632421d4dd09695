// The forms a chart leaves the window in: pictures drawn from the SVG the window shows, and the
// library's texts of the charted function.

// kind 'svg': the SVG text as it is; 'picture': drawn natively from it; 'text': the library's.
export const EXPORT_FORMATS = [
  { id: 'svg', label: 'SVG', kind: 'svg', extension: 'svg' },
  { id: 'png1', label: 'PNG 1×', kind: 'picture', extension: 'png', picture: 'png', scale: 1 },
  { id: 'png2', label: 'PNG 2×', kind: 'picture', extension: 'png', picture: 'png', scale: 2 },
  { id: 'png4', label: 'PNG 4×', kind: 'picture', extension: 'png', picture: 'png', scale: 4 },
  { id: 'pdf', label: 'PDF', kind: 'picture', extension: 'pdf', picture: 'pdf', scale: 1 },
  { id: 'dot', label: 'DOT', kind: 'text', extension: 'dot', text: 'dot' },
  { id: 'tikz', label: 'TikZ (.tex)', kind: 'text', extension: 'tex', text: 'tikz' },
  { id: 'mermaid', label: 'Mermaid (.mmd)', kind: 'text', extension: 'mmd', text: 'mermaid' },
]

// The dialog's title and its one file-type filter for each kind of file.
export const DIALOGS = {
  png: { title: 'Export the chart as PNG', filter: { name: 'PNG Images', extensions: ['png'] } },
  pdf: { title: 'Export the chart as PDF', filter: { name: 'PDF Documents', extensions: ['pdf'] } },
  dot: { title: 'Export the chart as DOT', filter: { name: 'DOT Files', extensions: ['dot', 'gv'] } },
  tex: { title: 'Export the chart as TikZ', filter: { name: 'TikZ Documents', extensions: ['tex'] } },
  mmd: { title: 'Export the chart as Mermaid', filter: { name: 'Mermaid Files', extensions: ['mmd'] } },
}

// The copies to the clipboard: the picture as a PNG at 2× (pasted pictures are not too small
// for slides and documents), or a text of the library.
export const COPY_FORMATS = [
  { id: 'copy-png', label: 'Copy picture', kind: 'picture', scale: 2 },
  { id: 'copy-dot', label: 'Copy DOT', kind: 'text', text: 'dot' },
  { id: 'copy-mermaid', label: 'Copy Mermaid', kind: 'text', text: 'mermaid' },
]

// The file name the dialog suggests for the function `functionName` (as the chart names it,
// e.g. "geo::Shape::area") in the format of `extension`: scopes joined with dots, and no
// character a file name cannot hold ("/", NUL, other control characters).
export function suggestedFileName(functionName, extension) {
  const name = String(functionName || 'chart')
    .replaceAll('::', '.')
    .replace(/[/\\\u0000-\u001f\u007f]/g, '_')
    .replace(/^\.+/, '')
  return `${name || 'chart'}.${extension}`
}
