// Measures, in Debian's Chromium with the built page and a stand-in shell, how long a typed key
// takes to show in the editor: each key timed from its keydown event to the first animation
// frame after the editor's lines changed, keys typed every INTERVAL ms into a function in the
// middle of the text, for the built-in sample, a 200-line main and a generated file of about
// MEGABYTES MB (functions of 16 lines, comments with multi-byte characters). The stand-in answers
// list_functions with the real outline of the file as first shown and generate_chart with a
// small chart, at once; in the application both take longer, off the page's thread.
// Usage: node scripts/measure-typing.mjs [KEY_PRESSES] [MEGABYTES] [INTERVAL] [--profile]
//        (defaults 20, 13, 200; --profile prints the functions that took the most time of the
//        page's thread while typing into the large file; TARNWICK_PAGE_DIST: a built page)
import { launchBrowser, openPage, pageDist, serve } from '../test/page-harness.mjs'
import { generatedProgram, manyFunctionsFile } from '../../tests/e2e/programs.mjs'

const args = process.argv.slice(2)
const profile = args.includes('--profile')
const [presses = 20, megabytes = 13, interval = 200] = args.filter((a) => a !== '--profile').map(Number)

// The functions of `text` as the application lists them (UTF-8 byte offsets): every line that
// begins with "int " and ends with "{" opens a function that the next line "}" closes.
function outline(text) {
  const functions = []
  let bytes = 0
  let open = null
  let line = 1
  for (const row of text.split('\n')) {
    if (/^int \w+\(.*\) \{$/.test(row)) {
      const name = row.slice(4, row.indexOf('('))
      open = { name, qualified_name: name, signature: row.slice(0, -2), line, column: 1, definition: { begin: bytes }, body: { begin: bytes + Buffer.byteLength(row) - 1 } }
    } else if (row === '}' && open) {
      open.definition.end = open.body.end = bytes + 1
      functions.push(open)
      open = null
    }
    bytes += Buffer.byteLength(row) + 1
    line++
  }
  return functions
}

// The stand-in's answers, kept in the page: the outline for every text, a chart of one box.
function answerQuickly(listing) {
  const invoke = window.webkit.messageHandlers.invoke
  const standIn = invoke.postMessage
  const dot = 'digraph {\nD0 [shape=box, style=rounded, label="begin"];\n{rank = sink; D1 [shape=box, style=rounded, label="end"];}\nD0 -> D1;\n}\n'
  invoke.postMessage = async (message) => {
    if (message.cmd === 'list_functions') return listing
    if (message.cmd === 'generate_chart') return JSON.stringify({ ok: true, dot, nodes: [] })
    return standIn(message)
  }
}

const ARM = () => {
  const result = (window.typingResult = { done: false })
  document.addEventListener('keydown', () => (result.keyAt = performance.now()), { capture: true, once: true })
  const observer = new MutationObserver(() => {
    if (result.keyAt === undefined) return
    observer.disconnect()
    requestAnimationFrame(() => {
      result.drawnAt = performance.now()
      result.done = true
    })
  })
  observer.observe(document.querySelector('#split-0 .CodeMirror-code'), { subtree: true, childList: true, characterData: true })
}

const stats = (values) => {
  const sorted = [...values].sort((a, b) => a - b)
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))]
  return `median ${at(0.5).toFixed(1)} ms, 90th percentile ${at(0.9).toFixed(1)} ms, max ${sorted.at(-1).toFixed(1)} ms`
}

async function measure(browser, url, name, text, withProfile) {
  const listing = JSON.stringify(outline(text))
  const { page, pageErrors } = await openPage(browser, url, { init: answerQuickly, ...{} })
  await page.evaluate((listing) => {
    const invoke = window.webkit.messageHandlers.invoke
    const post = invoke.postMessage
    invoke.postMessage = (m) => (m.cmd === 'list_functions' ? Promise.resolve(listing) : post(m))
  }, listing)
  await page.waitForSelector('.CodeMirror')
  await page.evaluate((text) => document.querySelector('.CodeMirror').CodeMirror.setValue(text), text)
  // The caret into the middle function's first statement, then time to settle.
  await page.click('.CodeMirror')
  await page.evaluate(() => {
    const editor = document.querySelector('.CodeMirror').CodeMirror
    const lines = editor.lineCount()
    let line = Math.floor(lines / 2)
    while (line < lines && !editor.getLine(line).includes('int sum = 0;')) line++
    if (line === lines) line = 3
    editor.setCursor({ line, ch: editor.getLine(line).length - 1 })
  })
  await page.waitForTimeout(2000)
  let cdp = null
  if (withProfile) {
    cdp = await page.context().newCDPSession(page)
    await cdp.send('Profiler.enable')
    await cdp.send('Profiler.setSamplingInterval', { interval: 200 })
    await cdp.send('Profiler.start')
  }
  const latencies = []
  for (let i = 0; i < presses; i++) {
    await page.evaluate(ARM)
    await page.keyboard.press(i % 2 === 0 ? 'x' : 'Backspace')
    await page.waitForFunction(() => window.typingResult.done, null, { timeout: 60000 })
    latencies.push(await page.evaluate(() => window.typingResult.drawnAt - window.typingResult.keyAt))
    await page.waitForTimeout(interval)
  }
  const lines = await page.evaluate(() => document.querySelector('.CodeMirror').CodeMirror.lineCount())
  console.log(`${name} (${(Buffer.byteLength(text) / 1e6).toFixed(2)} MB, ${lines} lines): key → drawn ${stats(latencies)}`)
  if (pageErrors.length) console.log(`  page errors: ${pageErrors.map(String).join('; ')}`)
  if (cdp) printProfile((await cdp.send('Profiler.stop')).profile)
  await page.close()
}

// The functions with the most time of their own, and the same with their callees.
function printProfile(profile) {
  const byId = new Map(profile.nodes.map((n) => [n.id, n]))
  const self = new Map()
  const dt = new Map()
  profile.samples.forEach((id, i) => dt.set(id, (dt.get(id) ?? 0) + (profile.timeDeltas[i + 1] ?? 0) / 1000))
  const label = (n) => `${n.callFrame.functionName || '(anonymous)'} ${n.callFrame.url.split('/').pop()}:${n.callFrame.lineNumber + 1}`
  const parent = new Map()
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id)
  const total = new Map()
  for (const [id, ms] of dt) {
    const n = byId.get(id)
    self.set(label(n), (self.get(label(n)) ?? 0) + ms)
    const seen = new Set()
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const l = label(byId.get(at))
      if (seen.has(l)) continue
      seen.add(l)
      total.set(l, (total.get(l) ?? 0) + ms)
    }
  }
  const top = (map, title) => {
    console.log(`  ${title}:`)
    for (const [l, ms] of [...map].sort((a, b) => b[1] - a[1]).filter(([l]) => !/^\((idle|program|root)\)/.test(l)).slice(0, 18)) console.log(`    ${ms.toFixed(0).padStart(7)} ms  ${l}`)
  }
  top(self, 'own time')
  top(total, 'with callees')
  // Where the page's own code asked for the time: the first caller outside the packages.
  const ours = new Map()
  for (const [id, ms] of dt) {
    let at = id
    while (at !== undefined && !/\/js\/app\./.test(byId.get(at).callFrame.url)) at = parent.get(at)
    const l = at === undefined ? '(outside the page code)' : label(byId.get(at))
    ours.set(l, (ours.get(l) ?? 0) + ms)
  }
  top(ours, 'by the page function asking')
}

const dist = pageDist()
const server = await serve(dist.dir)
const browser = await launchBrowser()
try {
  const sample = '#include <iostream>\nusing namespace std;\nint main() {\n  int a, b;\n  cin >> a >> b;\n  cout << a + b << endl;\n}\n'
  await measure(browser, server.url, 'sample', sample, false)
  await measure(browser, server.url, '200-line main', generatedProgram(120).text, false)
  await measure(browser, server.url, 'generated file', manyFunctionsFile(megabytes * 1e6).text, profile)
} finally {
  await browser.close()
  await server.close()
  dist.remove()
}
