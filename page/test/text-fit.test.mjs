// Texts that fit their boxes, in Debian's Chromium: the page's layout against Graphviz alone.
import { graphviz } from '@hpcc-js/wasm'
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest'
import { SAMPLE_DOT, launchBrowser, openPage, pageDist, serve } from './page-harness.mjs'
import { CONDITIONS, STATEMENTS, chainDot } from './text-fit-programs.mjs'
import { textsOutsideShapes } from './texts-outside-shapes.mjs'

const DATA_URL_PREFIX = 'data:image/svg+xml;base64, '

let dist
let server
let browser
let tab
let page

beforeAll(async () => {
  dist = pageDist()
  server = await serve(dist.dir)
  browser = await launchBrowser()
})
afterAll(async () => {
  await browser?.close()
  await server?.close()
  dist?.remove()
})
beforeEach(async () => {
  tab = await openPage(browser, server.url)
  page = tab.page
  await page.waitForSelector('#img')
})
afterEach(async () => {
  expect(tab.pageErrors).toEqual([])
  await page.close()
})

// The SVG the page shows for `dot` (answered for a pasted text).
let pasted = 0
async function pageSvg(dot) {
  const before = await page.getAttribute('#img', 'src')
  await page.evaluate(([code, d]) => {
    window.standInShell.answers[code] = { ok: true, dot: d }
    document.querySelector('.CodeMirror').CodeMirror.setValue(code)
  }, [`int main() { texts(${++pasted}); }`, dot])
  await page.waitForFunction((b) => document.querySelector('#img')?.getAttribute('src') !== b, before)
  const src = await page.getAttribute('#img', 'src')
  return Buffer.from(src.slice(DATA_URL_PREFIX.length), 'base64').toString('utf8')
}

const graphvizAlone = (dot) => graphviz.layout(dot, 'svg', 'dot')
// Every node's outline, by node id.
const outlines = (svg) =>
  Object.fromEntries([...svg.matchAll(/<title>([^<]*)<\/title>\n<(?:polygon|path) [^>]*(?:points|d)="([^"]*)"/g)].map((m) => [m[1], m[2]]))

describe('texts that fit their boxes', () => {
  const dot = chainDot()
  // One text per line: the statement of two lines has two.
  const TEXTS = 2 + STATEMENTS.length + 1 + CONDITIONS.length

  it('puts every text inside its shape at every zoom: CJK, Hangul, Cyrillic, Greek, accents, emoji, long lines', async () => {
    const svg = await pageSvg(dot)
    const checked = await page.evaluate(textsOutsideShapes, { svg })
    expect(checked).toEqual({ texts: TEXTS * 5, outside: [] })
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
    const shown = async () => Buffer.from((await page.getAttribute('#img', 'src')).slice(DATA_URL_PREFIX.length), 'base64').toString('utf8')
    for (const [d, svg] of [[SAMPLE_DOT, await shown()], [ascii, await pageSvg(ascii)]]) {
      const alone = await graphvizAlone(d)
      expect(outlines(svg)).toEqual(outlines(alone))
      expect(svg).toBe(alone.replace('<svg ', '<svg text-rendering="geometricPrecision" '))
    }
  })
})
