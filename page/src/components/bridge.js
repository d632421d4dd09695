// The page's calls to the desktop application.
import { invoke, saveDialog, writeTextFile } from '../shell.js'

// Resolves with the DOT text of the flowchart of `main` in `code`; rejects with the error text.
export async function generateGraphviz(code) {
  const result = await invoke('generate_graphviz', { code })
  console.log(result)
  return String(result)
}

// Asks the user for a file and writes `svg` there; a cancelled dialog writes nothing.
export async function saveSVG(svg) {
  const path = await saveDialog({
    title: 'Save your SVG file',
    filters: [{ name: 'SVG Files', extensions: ['svg'] }],
  })
  if (path) await writeTextFile(path, svg)
}
