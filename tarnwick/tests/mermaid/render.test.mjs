// The command's Mermaid text rendered by the real Mermaid in Debian's Chromium: every node's
// drawn text must be its statement exactly as the DOT text labels it, and every decision's
// exits must carry Y and N.
// Run: TARNWICK_COMMAND=path/to/tarnwick node --test render.test.mjs
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import { after, before, describe, it } from 'node:test'
import { chromium } from 'playwright-core'

const here = path.dirname(fileURLToPath(import.meta.url))
const command = process.env.TARNWICK_COMMAND

// Statements that Mermaid's syntax or HTML would read as something else.
const TRICKY_BODY = String.raw`
  puts("say \"hi\"\n");
  x[i] = {1, 2}; y = (a); z = f<int>(b);
  if (a < b && c > d || e & 1) p = &q;
  #define LIMIT 3
  s = "#lt; stays #35; as written; %% not a comment";
  t = "<script>alert(1)</script> <img src=x onerror=alert(2)>";
  u = a | b ? c : d; v = "end";
  w = '\\';
  long_call(first,
            second);
  printf("你好，世界 — é ü ß ✓ 😀");
  switch (k) { case 1: one(); break; default: other(); }
`

const CASES = [
  { what: 'tricky statements', source: `int main() {${TRICKY_BODY}}\n`, args: [] },
  {
    what: 'a real-world function (zstd example)',
    file: '/usr/share/doc/libzstd-dev/examples/streaming_compression.c',
    args: [],
  },
]

function findOnPath(name) {
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    const candidate = path.join(dir, name)
    try {
      accessSync(candidate, constants.X_OK)
      return candidate
    } catch {}
  }
  throw new Error(`${name} not found on PATH`)
}

function run(args, input) {
  return execFileSync(command, args, { input, encoding: 'utf8', maxBuffer: 1 << 26 })
}

// Node id → the text the DOT text labels it with (a decision's with its question mark).
function dotLabels(dot) {
  const labels = new Map()
  const nodeLine = /^(?:\{rank = sink; )?(D\d+) \[shape=\w+(?:, style=rounded)?, label="((?:[^"\\]|\\.)*)"\];/gm
  for (const [, id, label] of dot.matchAll(nodeLine)) {
    labels.set(id, label.replace(/\\(.)/gs, '$1'))
  }
  return labels
}

// What a reader sees: white space runs (line breaks included) as one blank.
const normalize = (text) => text.replace(/[\s\u00a0]+/g, ' ').trim()

describe('Mermaid output', () => {
  let browser
  let page
  let profile
  before(async () => {
    assert.ok(command, 'TARNWICK_COMMAND names the tarnwick command')
    profile = mkdtempSync(path.join(tmpdir(), 'tarnwick-mermaid-'))
    browser = await chromium.launch({
      executablePath: findOnPath('chromium'),
      args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
        '--disable-sync', '--no-first-run', '--disable-quic'],
    })
    page = await browser.newPage()
    await page.setContent('<!doctype html><html><body><div id="out"></div></body></html>')
    await page.addScriptTag({ path: path.join(here, 'node_modules/mermaid/dist/mermaid.min.js') })
    await page.evaluate(() => window.mermaid.initialize({ startOnLoad: false, securityLevel: 'strict' }))
  })
  after(async () => {
    await browser?.close()
    if (profile) rmSync(profile, { recursive: true, force: true })
  })

  for (const [index, c] of CASES.entries()) {
    it(`draws every text of ${c.what} as written`, async () => {
      const input = c.source ?? undefined
      const files = c.file ? [c.file] : []
      const mermaidText = run(['--mermaid', ...c.args, ...files], input)
      const expected = dotLabels(run([...c.args, ...files], input))
      assert.ok(expected.size > 3, 'the chart has statements')

      const drawn = await page.evaluate(async ({ text, id }) => {
        const { svg } = await window.mermaid.render(id, text)
        const out = document.getElementById('out')
        out.innerHTML = svg
        const nodes = {}
        for (const node of out.querySelectorAll('g.node')) {
          const nodeId = node.id.match(/-(D\d+)-/)[1]
          nodes[nodeId] = node.querySelector('.nodeLabel').innerText
        }
        const edgeLabels = [...out.querySelectorAll('g.edgeLabel')].map((l) => l.textContent.trim())
        return { nodes, edgeLabels, scripts: out.querySelectorAll('script, img').length }
      }, { text: mermaidText, id: `chart${index}` })

      assert.equal(drawn.scripts, 0, 'no statement text became markup')
      assert.deepEqual(Object.keys(drawn.nodes).sort(), [...expected.keys()].sort())
      for (const [id, label] of expected) {
        assert.equal(normalize(drawn.nodes[id]), normalize(label), `node ${id}`)
      }
      const branches = mermaidText.match(/-->\|[YN]\|/g) ?? []
      assert.deepEqual(drawn.edgeLabels.filter((l) => l).sort(),
        branches.map((b) => b[4]).sort())
    })
  }
})
