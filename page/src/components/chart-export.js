// Taking the chart out of the window: into a file chosen in the save dialog, or onto the
// clipboard. Pictures are drawn natively from the SVG the window shows, so they have its layout
// and its texts; texts come from the library, for the function the chart shows.
import { chartText, saveSVG } from './bridge.js'
import { copyPicture, copyText, saveDialog, writePicture, writeTextFile } from '../shell.js'
import { DIALOGS, suggestedFileName } from '../chart/export-formats.js'

// chart: { svg, request, functionName }; request: the code and generateChart options the chart
// was made with ({ code, options }). Resolves with true when written, false when the dialog was cancelled; rejects with the
// sentence to show ("Could not save main.png: ...").
export async function exportChart(format, { svg, request, functionName }) {
  const name = suggestedFileName(functionName, format.extension)
  if (format.kind === 'svg') return saveSVG(svg, name)
  // The text of the chart as it is now, before the dialog gives time to edit the code.
  let text = null
  if (format.kind === 'text') {
    try {
      text = await chartText(request, format.text)
    } catch (failure) {
      throw `Could not export ${name}: ${failure}`
    }
  }
  const { title, filter } = DIALOGS[format.extension]
  const path = await saveDialog({ title, filters: [filter], name, kind: 'chart' })
  if (!path) return false
  if (format.kind === 'picture') await writePicture(path, svg, format.picture, format.scale)
  else await writeTextFile(path, text)
  return true
}

// Resolves with the sentence that says what was copied; rejects with the one that says why not.
export async function copyChart(copy, { svg, request }) {
  if (copy.kind === 'picture') {
    await copyPicture(svg, copy.scale)
    return 'The picture is on the clipboard.'
  }
  const label = copy.text === 'dot' ? 'DOT' : 'Mermaid'
  let text
  try {
    text = await chartText(request, copy.text)
  } catch (failure) {
    throw `Could not copy the ${label} text: ${failure}`
  }
  await copyText(text)
  return `The ${label} text is on the clipboard.`
}
