// The page's colours as drawn, read inside a browser (Playwright's page.evaluate, or WebDriver's
// execute through pageColoursScript): whether the page is told the desktop prefers dark, the
// editor's theme, and the colours of the editor, the panes, the chart and the buttons (undefined
// for a part that is not there).
export function pageColours() {
  const style = (selector) => {
    const element = document.querySelector(selector)
    return element ? getComputedStyle(element) : {}
  }
  const editor = document.querySelector('.CodeMirror')
  return {
    reported: matchMedia('(prefers-color-scheme: dark)').matches,
    editorTheme: editor ? [...editor.classList].find((c) => c.startsWith('cm-s-')) : undefined,
    editor: style('.CodeMirror').backgroundColor,
    gutters: style('.CodeMirror-gutters').backgroundColor,
    page: style('html').backgroundColor,
    text: style('body').color,
    divider: style('.gutter').backgroundColor,
    chart: style('#img > svg').filter,
    saveButton: style('.float-btn').backgroundColor,
    zoomButton: style('.chart-zoom button').backgroundColor,
    fileButton: style('.file-bar button').backgroundColor,
    exportButton: style('.export-btn').backgroundColor,
  }
}

export const pageColoursScript = `return (${pageColours.toString()})()`
