// Where the chart's picture stands, read inside a browser (Playwright's page.evaluate, or
// WebDriver's execute through chartPlaceScript): its place in the chart's viewport (page pixels)
// and its scale (1: Graphviz's points at 96 pixels per inch), the viewport itself, and the
// bottom of the zoom buttons over the chart, from the viewport's top.
export function chartPlace() {
  const svg = document.querySelector('#img > svg')
  const box = svg.getBoundingClientRect()
  const viewport = document.querySelector('.chart-view').getBoundingClientRect()
  return {
    left: box.left - viewport.left,
    top: box.top - viewport.top,
    width: box.width,
    height: box.height,
    scale: box.width / ((parseFloat(svg.getAttribute('width')) * 4) / 3),
    viewport: { left: viewport.left, top: viewport.top, width: viewport.width, height: viewport.height },
    band: Math.max(...[...document.querySelectorAll('.chart-zoom button')].map((b) => b.getBoundingClientRect().bottom)) - viewport.top,
  }
}

export const chartPlaceScript = `return (${chartPlace.toString()})()`
