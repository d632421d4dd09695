// Serves the built page from a local static server and opens it in Debian's Chromium, with a
// stand-in for the desktop shell's page services.
import { execFileSync } from 'node:child_process'
import { accessSync, constants, mkdtempSync, rmSync } from 'node:fs'
import { readFile } from 'node:fs/promises'
import { createServer } from 'node:http'
import { tmpdir } from 'node:os'
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import { chromium } from 'playwright-core'
import { SAMPLE_DOT } from './sample-chart.mjs'
// Vitest's hooks only under Vitest: the measurement scripts use the rest with plain Node.
const { afterAll, afterEach, beforeAll, beforeEach, expect } = process.env.VITEST ? await import('vitest') : {}

const pageRoot = fileURLToPath(new URL('..', import.meta.url))

export { SAMPLE_DOT, SAMPLE_PROGRAM } from './sample-chart.mjs'

// The texts of the chart shown in the page, in document order.
export const shownTexts = (page) => page.$$eval('#img > svg text', (texts) => texts.map((t) => t.textContent))

const CONTENT_TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.ico': 'image/x-icon',
  '.wasm': 'application/wasm',
  '.map': 'application/json',
}

// The page build to test: the one CMake made, or a fresh one in a temporary folder.
export function pageDist() {
  if (process.env.TARNWICK_PAGE_DIST) return { dir: process.env.TARNWICK_PAGE_DIST, remove() {} }
  const dir = mkdtempSync(path.join(tmpdir(), 'tarnwick-page-'))
  execFileSync('npx', ['vite', 'build', '--outDir', dir, '--emptyOutDir', '--logLevel', 'warn'], {
    cwd: pageRoot,
    stdio: 'inherit',
  })
  return { dir, remove: () => rmSync(dir, { recursive: true, force: true }) }
}

// Answers GET requests for the files of `dir` on a free loopback port; `delays` holds the
// milliseconds to wait before answering files by their extension (e.g. { '.css': 1000 }).
export async function serve(dir, { delays = {} } = {}) {
  const server = createServer(async (request, response) => {
    const urlPath = new URL(request.url, 'http://localhost').pathname
    const file = path.join(dir, path.normalize(urlPath === '/' ? '/index.html' : urlPath))
    try {
      const body = await readFile(file)
      const delay = delays[path.extname(file)]
      if (delay) await new Promise((resolve) => setTimeout(resolve, delay))
      response.writeHead(200, { 'Content-Type': CONTENT_TYPES[path.extname(file)] ?? 'application/octet-stream' })
      response.end(body)
    } catch {
      response.writeHead(404).end()
    }
  })
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve))
  return { url: `http://127.0.0.1:${server.address().port}/`, close: () => new Promise((r) => server.close(r)) }
}

function chromiumOnPath() {
  for (const dir of (process.env.PATH ?? '').split(path.delimiter)) {
    const candidate = path.join(dir, 'chromium')
    try {
      accessSync(candidate, constants.X_OK)
      return candidate
    } catch {}
  }
  throw new Error('chromium not found on PATH')
}

// Runs in the page before its scripts: the shell's message handlers, recording every call.
// generate_chart (and generate_graphviz) answer window.standInShell.answers[code] when the test
// put one there ({ ok, dot } or { ok: false, message, span }), else the sample's DOT for any
// text that holds "int main", fail with the text after "FAIL:" when the code holds it, and
// otherwise fail as the application does; generate_chart with function_at answers
// window.standInShell.chartsAt[function_at]. list_functions answers
// window.standInShell.outlines[code] (the application's form), else no functions; with
// code_of_last_chart, for the code of the last chart call; its arguments are kept in `listed`.
// take_restored_text answers window.standInShell.restored.
function installStandInShell({ sampleDot }) {
  const log = { generated: [], listed: [], lastChartCode: null, dialogs: [], writes: [], answers: {}, outlines: {}, chartsAt: {}, restored: null, savePath: '/tmp/flowchart.svg', writeFailure: null }
  window.standInShell = log
  const handler = (answer) => ({ postMessage: async (message) => answer(message) })
  const convert = (code) => {
    if (Object.hasOwn(log.answers, code)) return log.answers[code]
    const failure = code.match(/FAIL:([\s\S]*)$/)
    if (failure) return { ok: false, message: failure[1], span: null }
    if (!code.includes('int main')) return { ok: false, message: 'target function not found', span: null }
    return { ok: true, dot: sampleDot }
  }
  window.webkit = {
    messageHandlers: {
      invoke: handler(async ({ cmd, args }) => {
        if (cmd === 'take_restored_text') return JSON.stringify(log.restored)
        if (cmd === 'list_functions') {
          log.listed.push(args)
          return JSON.stringify(log.outlines[args.code_of_last_chart ? log.lastChartCode : args.code] ?? [])
        }
        if (cmd !== 'generate_chart' && cmd !== 'generate_graphviz') throw new Error(`command ${cmd} not found`)
        log.lastChartCode = args.code
        log.generated.push({ cmd, code: args.code, functionAt: args.function_at, at: performance.now() })
        const answer = Number.isInteger(args.function_at) ? log.chartsAt[args.function_at] : convert(args.code)
        if (cmd === 'generate_chart') return JSON.stringify(answer)
        if (!answer.ok) throw new Error(answer.message)
        return answer.dot
      }),
      saveDialog: handler(async (request) => {
        log.dialogs.push(request)
        return log.savePath
      }),
      writeTextFile: handler(async (request) => {
        log.writes.push(request)
        if (log.writeFailure) throw new Error(log.writeFailure)
        return null
      }),
    },
  }
}

const CHROMIUM_FLAGS = [
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
]

// Chromium on a fresh profile; open pages with openPage. Close with close().
export async function launchBrowser() {
  const profile = mkdtempSync(path.join(tmpdir(), 'tarnwick-chromium-'))
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumOnPath(),
    headless: true,
    args: CHROMIUM_FLAGS,
    viewport: { width: 800, height: 600 },
  })
  await context.addInitScript(installStandInShell, { sampleDot: SAMPLE_DOT })
  return {
    context,
    async close() {
      await context.close()
      rmSync(profile, { recursive: true, force: true })
    },
  }
}

// The built page served and Debian's Chromium running for the tests of one file (set up before
// them, released after them): open(options) shows the page in a new tab, as openPage does.
export function servePage() {
  let dist
  let server
  let browser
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
  return { open: (options) => openPage(browser, server.url, options) }
}

// A fresh tab of `served` (servePage's) for each test of the file: `shown(tab)` gets it once it
// shows `selector` (null: at once), and may prepare it further (the test waits for the promise
// it returns); after the test the tab must have had no uncaught error (and with `localOnly`, no
// request elsewhere), and is closed.
export function tabPerTest(served, shown, { selector = '#img > svg', localOnly = false } = {}) {
  let tab
  beforeEach(async () => {
    tab = await served.open()
    if (selector) await tab.page.waitForSelector(selector)
    await shown(tab)
  })
  afterEach(async () => {
    expect(tab.pageErrors).toEqual([])
    if (localOnly) expect(tab.foreignRequests).toEqual([])
    await tab.page.close()
  })
}

// A new 800 × 600 tab showing the page at `url`, with its console, uncaught errors, the paths it
// requested from `url` and the addresses of anything else it requested recorded.
// `restored`: what take_restored_text answers at start; `init`: a function run in the page
// before its scripts.
export async function openPage(browser, url, { restored = null, init = null } = {}) {
  const page = await browser.context.newPage()
  if (restored) await page.addInitScript((r) => (window.standInShell.restored = r), restored)
  if (init) await page.addInitScript(init)
  const consoleMessages = []
  page.on('console', (message) => consoleMessages.push({ type: message.type(), text: message.text() }))
  const pageErrors = []
  page.on('pageerror', (error) => pageErrors.push(error))
  const requests = []
  const foreignRequests = []
  page.on('request', (request) => {
    if (request.url().startsWith(url)) requests.push(new URL(request.url()).pathname)
    else if (!request.url().startsWith('data:')) foreignRequests.push(request.url())
  })
  await page.goto(url)
  return { page, consoleMessages, pageErrors, requests, foreignRequests }
}
