// Texts that fit their boxes, in Debian's Chromium: the page's layout against Graphviz alone.
import { graphviz } from '@hpcc-js/wasm'
import { describe, expect, it } from 'vitest'
import { SAMPLE_DOT, servePage, tabPerTest } from './page-harness.mjs'
import { CONDITIONS, STATEMENTS, chainDot } from './text-fit-programs.mjs'
import { textsOutsideShapes } from './texts-outside-shapes.mjs'

const served = servePage()
let page
tabPerTest(served, (shown) => (page = shown.page))

// The SVG text the page shows for `dot` (answered for a pasted text), as the Save button
// writes it.
let pasted = 0
async function pageSvg(dot) {
  await page.evaluate(([code, d]) => {
    document.querySelector('#img > svg').classList.add('replaced')
    window.standInShell.answers[code] = { ok: true, dot: d }
    document.querySelector('.CodeMirror').CodeMirror.setValue(code)
  }, [`int main() { texts(${++pasted}); }`, dot])
  await page.waitForSelector('#img > svg:not(.replaced)')
  return savedSvg()
}
async function savedSvg() {
  const before = await page.evaluate(() => window.standInShell.writes.length)
  await page.click('.float-btn')
  await page.waitForFunction((n) => window.standInShell.writes.length > n, before)
  return page.evaluate(() => window.standInShell.writes.at(-1).contents)
}

const graphvizAlone = (dot) => graphviz.layout(dot, 'svg', 'dot')
// Every node's outline, by node id (edges have titles too).
const outlines = (svg) =>
  Object.fromEntries([...svg.matchAll(/<title>(D\d+)<\/title>\n<(?:polygon|path) [^>]*(?:points|d)="([^"]*)"/g)].map((m) => [m[1], m[2]]))

describe('texts that fit their boxes', () => {
  const dot = chainDot()
  // One text per line: the statement of two lines has two.
  const TEXTS = 2 + STATEMENTS.length + 1 + CONDITIONS.length

  it('puts every text inside its shape at every zoom: CJK, Hangul, Cyrillic, Greek, accents, emoji, long lines', async () => {
    const svg = await pageSvg(dot)
    const checked = await page.evaluate(textsOutsideShapes, { svg })
    expect(checked).toEqual({ texts: TEXTS * 5, outside: [] })
    // The picture in the page, as it is drawn there.
    expect(await page.evaluate(textsOutsideShapes, { selector: '#img > svg' })).toEqual({ texts: TEXTS, outside: [] })
    expect(svg).toContain('<svg text-rendering="geometricPrecision" ')
    // A widened box leaves its text the usual margin of 8 points on each side.
    const margin = await page.evaluate(({ svg }) => {
      const host = document.body.appendChild(document.createElement('div'))
      host.append(document.importNode(new DOMParser().parseFromString(svg, 'image/svg+xml').documentElement, true))
      const node = [...host.querySelectorAll('g.node')].find((g) => g.querySelector('title').textContent === 'D2')
      const spare = node.querySelector('polygon').getBBox().width - node.querySelector('text').getBBox().width
      host.remove()
      return spare
    }, { svg })
    expect(margin).toBeGreaterThanOrEqual(15.5)
    expect(margin).toBeLessThanOrEqual(16.5)
  })

  it('is needed: Graphviz alone leaves these texts outside their boxes', async () => {
    const { outside } = await page.evaluate(textsOutsideShapes, { svg: await graphvizAlone(dot), zooms: [1] })
    const nodes = new Set(outside.map((o) => o.node))
    // The CJK and Hangul texts at least (Chromium draws the long ASCII lines at Graphviz's widths).
    for (const id of ['D2', 'D3', 'D8', 'D10']) expect(nodes).toContain(id)
  })

  it('keeps the boxes Graphviz makes for texts that fit, so such a chart is drawn as before', async () => {
    const ascii = chainDot(['int n, sum = 0;', 'cin >> n;', 'sum += i;', 'cout << sum << endl;', 'continue'], ['i <= n', '(i % 3 == 0)'])
    for (const [d, svg] of [[SAMPLE_DOT, await savedSvg()], [ascii, await pageSvg(ascii)]]) {
      const alone = await graphvizAlone(d)
      expect(outlines(svg)).toEqual(outlines(alone))
      expect(svg).toBe(alone.replace('<svg ', '<svg text-rendering="geometricPrecision" '))
    }
  })
})
