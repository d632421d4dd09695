// The page build output that the desktop application embeds.
import { readdirSync, readFileSync } from 'node:fs'
import path from 'node:path'
import { JSDOM } from 'jsdom'
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { pageDist } from './page-harness.mjs'

let dist
let files
beforeAll(() => {
  dist = pageDist()
  files = readdirSync(dist.dir, { recursive: true, withFileTypes: true })
    .filter((entry) => entry.isFile())
    .map((entry) => path.relative(dist.dir, path.join(entry.parentPath, entry.name)))
    .sort()
})
afterAll(() => dist?.remove())

const read = (file) => readFileSync(path.join(dist.dir, file))
const named = (pattern) => files.find((file) => pattern.test(file))

describe('the page build', () => {
  it('holds the page, its packages, the layout worker, each with its source map, the style sheet, icon and Graphviz module', () => {
    const patterns = [
      /^css\/app\.[0-9a-f]{8}\.css$/,
      /^favicon\.ico$/,
      /^graphvizlib\.wasm$/,
      /^index\.html$/,
      /^js\/app\.[0-9a-f]{8}\.js$/,
      /^js\/app\.[0-9a-f]{8}\.js\.map$/,
      /^js\/chunk-vendors\.[0-9a-f]{8}\.js$/,
      /^js\/chunk-vendors\.[0-9a-f]{8}\.js\.map$/,
      /^js\/layout\.worker\.[0-9a-f]{8}\.js$/,
      /^js\/layout\.worker\.[0-9a-f]{8}\.js\.map$/,
    ]
    expect(files).toHaveLength(patterns.length)
    files.forEach((file, i) => expect(file).toMatch(patterns[i]))
    for (const script of ['app', 'chunk-vendors', 'layout\\.worker']) {
      const js = named(new RegExp(`^js/${script}\\.[0-9a-f]{8}\\.js$`))
      expect(files).toContain(`${js}.map`)
      expect(read(js).toString()).toContain(`//# sourceMappingURL=${path.basename(js)}.map`)
    }
  })

  it('starts the layout worker as a module from the page script, and imports the packages from their chunk', () => {
    const app = read(named(/^js\/app\.[0-9a-f]{8}\.js$/)).toString()
    const worker = named(/^js\/layout\.worker\.[0-9a-f]{8}\.js$/)
    expect(app).toContain(`/${worker}`)
    expect(app).toMatch(/type:\s*"module"/)
    expect(app).toContain(`./${path.basename(named(/^js\/chunk-vendors\.[0-9a-f]{8}\.js$/))}`)
    // Graphviz's loader is in the worker alone.
    const loader = "'graphviz' will be replaced"
    expect(read(worker).toString()).toContain(loader)
    expect(read(named(/^js\/chunk-vendors\.[0-9a-f]{8}\.js$/)).toString()).not.toContain(loader)
  })

  it('ships the Graphviz module of the package', () => {
    const shipped = readFileSync(new URL('../node_modules/@hpcc-js/wasm/dist/graphvizlib.wasm', import.meta.url))
    expect(read('graphvizlib.wasm').equals(shipped)).toBe(true)
  })

  it('writes the entry document that loads the page script as a module, and the style sheet', () => {
    const html = read('index.html').toString()
    expect(html.startsWith('<!DOCTYPE html>')).toBe(true)
    const { document } = new JSDOM(html).window
    const head = [...document.head.children].map((element) => element.outerHTML)
    expect(document.documentElement.getAttribute('lang')).toBe('')
    expect(head).toEqual([
      '<meta charset="utf-8">',
      '<meta http-equiv="X-UA-Compatible" content="IE=edge">',
      '<meta name="viewport" content="width=device-width,initial-scale=1">',
      '<link rel="icon" href="/favicon.ico">',
      '<title>tarnwick-gui</title>',
      `<script type="module" crossorigin="" src="/${named(/^js\/app\.[0-9a-f]{8}\.js$/)}"></script>`,
      `<link rel="stylesheet" crossorigin="" href="/${named(/\.css$/)}">`,
    ])
    const body = [...document.body.children]
    expect(body.map((element) => element.tagName)).toEqual(['NOSCRIPT', 'DIV'])
    expect(body[0].innerHTML).toMatch(/^<strong>[^<]*does not work without JavaScript[^<]*<\/strong>$/)
    expect(body[1].outerHTML).toBe('<div id="app"></div>')
  })

  it("puts CodeMirror's style sheets before the page's own rules", () => {
    const css = read(named(/\.css$/)).toString()
    const at = (rules) => rules.map((rule) => css.indexOf(rule))
    const codeMirror = at(['.CodeMirror{', '.CodeMirror-merge{'])
    const own = at(['.codemirror-container{', '.container{', '.float-btn{', '.split{', '.gutter{'])
    expect([...codeMirror, ...own].every((position) => position >= 0)).toBe(true)
    expect(Math.max(...codeMirror)).toBeLessThan(Math.min(...own))
  })
})
