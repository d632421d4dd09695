// The chart pane in Debian's Chromium: layouts in the worker, big charts, failures in words,
// errors a user can read, saving, and the start-up with a slow style sheet.
import { readFileSync } from 'node:fs'
import { gunzipSync } from 'node:zlib'
import { afterEach, describe, expect, it } from 'vitest'
import { SAMPLE_DOT, SAMPLE_PROGRAM, servePage, shownTexts } from './page-harness.mjs'

const BIG_DOT = gunzipSync(readFileSync(new URL('./fixtures/main-2000.dot.gz', import.meta.url))).toString()
const BIG_BOXES = BIG_DOT.match(/^(?:\{rank = sink; )?D\d+ \[/gm).length

const served = servePage()
let tab
let page

afterEach(async () => {
  expect(tab.pageErrors).toEqual([])
  await page.close()
})

async function open(options) {
  tab = await served.open(options)
  page = tab.page
}
// Makes the stand-in shell answer `answer` for the text `code`, then pastes `code`.
async function paste(code, answer) {
  await page.evaluate(([c, a]) => {
    if (a) window.standInShell.answers[c] = a
    document.querySelector('.CodeMirror').CodeMirror.setValue(c)
  }, [code, answer])
}
const rect = (selector) => page.evaluate((s) => document.querySelector(s).getBoundingClientRect().toJSON(), selector)
const dotWith = (label) => SAMPLE_DOT.replace('int a, b;', label)

describe('layouts in the worker', () => {
  it(`lays out a chart of ${BIG_BOXES.toLocaleString('en-US')} boxes, saying so over the dimmed last picture meanwhile`, async () => {
    await open()
    await page.waitForSelector('#img')
    await paste('int main() { big }', { ok: true, dot: BIG_DOT })
    const progress = page.locator('.layout-progress')
    await progress.waitFor()
    expect(await progress.textContent()).toBe(`Laying out ${BIG_BOXES.toLocaleString('en-US')} boxes…`)
    expect(await page.$eval('#img', (picture) => [picture.className, getComputedStyle(picture).opacity])).toEqual(['chart-stale', '0.35'])
    // The page's own thread stays free while Graphviz works: a timer set now runs while the
    // pane still says that it is laying out.
    expect(await page.evaluate(() => new Promise((resolve) => setTimeout(() => resolve(!!document.querySelector('.layout-progress')), 10)))).toBe(true)

    await progress.waitFor({ state: 'detached', timeout: 60000 })
    expect(await shownTexts(page)).toContain('a += 0;')
    expect(await page.locator('#img > svg g.node').count()).toBe(BIG_BOXES)
    expect(await page.$eval('#img', (picture) => picture.className)).toBe('')
  }, 90000)

  it('abandons a running layout when a newer text arrives, and shows the newer chart', async () => {
    // Every worker the page starts, and whether it was ended.
    await open({
      init: () => {
        const Native = window.Worker
        const workers = (window.startedWorkers = [])
        window.Worker = class extends Native {
          constructor(...args) {
            super(...args)
            this.record = { ended: false }
            workers.push(this.record)
          }
          terminate() {
            this.record.ended = true
            super.terminate()
          }
        }
      },
    })
    await page.waitForSelector('#img')
    await paste('int main() { big }', { ok: true, dot: BIG_DOT })
    await page.locator('.layout-progress').waitFor()
    await paste('int main() { latest }', { ok: true, dot: dotWith('latest;') })
    await page.waitForFunction(() => !document.querySelector('.layout-progress'), null, { timeout: 20000 })
    await expect.poll(async () => (await shownTexts(page)).includes('latest;')).toBe(true)
    // The worker that had the big chart was ended; a fresh one drew the latest.
    expect(await page.evaluate(() => window.startedWorkers)).toEqual([{ ended: true }, { ended: false }])
    expect(tab.requests.filter((path) => path === '/graphvizlib.wasm')).toHaveLength(1)
  })

  it('says in words when Graphviz fails, and hides the picture of the other code', async () => {
    await open()
    await page.waitForSelector('#img')
    await paste('int main() { broken }', { ok: true, dot: 'digraph { D0 -> }' })
    const failure = page.locator('.layout-failure')
    await failure.waitFor()
    expect(await failure.textContent()).toMatch(/^The chart could not be laid out: syntax error in line 1/)
    expect(await page.locator('#img').count()).toBe(0)
    await paste(SAMPLE_PROGRAM)
    await page.waitForSelector('#img')
    expect(await failure.count()).toBe(0)
  })
})

describe('the picture in the document', () => {
  it('shows statements that look like markup, CDATA ends or entities literally, and runs nothing', async () => {
    const statements = [
      's = "<script>window.ran = 1</script>";',
      't = "<img src=x onerror=\'window.ran = 2\'>";',
      'u = "]]>";',
      'v = "&lt; &amp;&amp; &#60; &nbsp; &foo;";',
      'w = "<svg onload=\'window.ran = 3\'><foreignObject>";',
    ]
    const label = (text) => text.replaceAll('\\', '\\\\').replaceAll('"', '\\"')
    const dot = [
      'digraph {',
      'D0 [shape=box, style=rounded, label="begin"];',
      '{rank = sink; D1 [shape=box, style=rounded, label="end"];}',
      ...statements.map((text, i) => `D${i + 2} [shape=box, label="${label(text)}"];`),
      ...statements.map((_, i) => `D${i === 0 ? 0 : i + 1} -> D${i + 2};`),
      `D${statements.length + 1} -> D1;`,
      '}',
      '',
    ].join('\n')
    await open()
    await page.waitForSelector('#img')
    await paste(`int main() {\n${statements.join('\n')}\n}\n`, { ok: true, dot })
    await expect.poll(async () => (await shownTexts(page)).includes(statements[0])).toBe(true)
    expect(await shownTexts(page)).toEqual(expect.arrayContaining(['begin', 'end', ...statements]))
    const inside = await page.$$eval('#img *', (elements) => [...new Set(elements.map((e) => e.localName))].sort())
    expect(inside).toEqual(['g', 'path', 'polygon', 'svg', 'text'])
    await page.waitForTimeout(200)
    expect(await page.evaluate(() => window.ran)).toBeUndefined()
  })
})

describe('errors a user can read', () => {
  const listing = ['label not found: nowhere', 'nodes:', ...Array.from({ length: 3000 }, (_, i) => `  ${i} Statement`)].join('\n')
  const code = 'int main() {\n  // 流程图 é 🙂\n  /* 图 */ goto nowhere;\n}\n'
  const utf8 = (text) => Buffer.byteLength(text, 'utf8')
  const span = { offset: utf8(code.slice(0, code.indexOf('goto'))), length: utf8('goto nowhere;') }

  it('puts the headline first, folds the listing, gives line and column and marks the statement', async () => {
    await open()
    await page.waitForSelector('#img')
    await paste(code, { ok: false, message: listing, span })
    await page.waitForSelector('.chart-error')
    expect(await page.locator('.chart-error-headline').textContent()).toBe('label not found: nowhere')
    expect(await page.locator('.chart-error-location').textContent()).toBe('Line 3, column 11')
    expect(await page.locator('.chart-error-details').evaluate((d) => d.open)).toBe(false)
    expect((await page.locator('.chart-error-mark').allTextContents()).join('')).toBe('goto nowhere;')

    // Unfolded, the listing scrolls inside the pane, above the Save button, and the page does not.
    await page.click('.chart-error-details summary')
    const [panel, container, button] = await Promise.all(['.chart-error', '#split-1 .container', '.float-btn'].map(rect))
    expect(panel.bottom).toBeLessThanOrEqual(container.bottom + 0.5)
    expect(panel.bottom).toBeLessThanOrEqual(button.top)
    await page.mouse.move(panel.x + panel.width / 2, panel.y + panel.height / 2)
    await page.mouse.wheel(0, 2000)
    await expect.poll(() => page.$eval('.chart-error', (p) => p.scrollTop)).toBeGreaterThan(0)
    expect(await page.evaluate(() => document.scrollingElement.scrollTop)).toBe(0)
  })
})

describe('saving', () => {
  it('shows the reason of a failed save in the pane, clear of the controls, and gives the editor the focus', async () => {
    await open()
    await page.waitForSelector('#img')
    await page.evaluate(() => (window.standInShell.writeFailure = 'Could not save flowchart.svg: permission denied'))
    await page.click('.float-btn')
    const notice = page.locator('.pane-notice')
    await notice.waitFor()
    expect(await notice.textContent()).toContain('Could not save flowchart.svg: permission denied')
    const [box, button] = await Promise.all([rect('.pane-notice'), rect('.float-btn')])
    expect(box.bottom < button.top || box.right < button.left).toBe(true)
    expect(tab.consoleMessages.some((m) => m.text === 'Could not save flowchart.svg: permission denied')).toBe(true)
    expect(await page.evaluate(() => document.querySelector('.CodeMirror').CodeMirror.hasFocus())).toBe(true)
  })

  it('refuses Save, Export and Ctrl+C while the chart is not of the current text, and saves again once it is', async () => {
    // Layouts asked for while window.heldLayouts is a list wait there until released.
    await open({
      init: () => {
        const post = Worker.prototype.postMessage
        Worker.prototype.postMessage = function (...message) {
          if (window.heldLayouts) window.heldLayouts.push(() => post.apply(this, message))
          else post.apply(this, message)
        }
      },
    })
    await page.waitForSelector('#img')
    const save = page.locator('.float-btn')
    // The title of Save and what the pane says of a refused Save, Export and Ctrl+C on the chart
    // (clicked as a user does, which Playwright holds back from a button marked disabled).
    async function refusal() {
      const title = await save.getAttribute('title')
      const said = []
      const keys = []
      for (const act of [() => save.click({ force: true }), () => page.click('.export-btn', { force: true }), async () => {
        await save.focus()
        await page.keyboard.press('Control+c')
      }]) {
        if (await page.locator('.pane-notice').count()) await page.click('.pane-notice-close')
        await act()
        said.push(await page.locator('.pane-notice').textContent())
        keys.push(await page.evaluate(() => document.querySelector('.CodeMirror').CodeMirror.hasFocus()))
      }
      expect(await page.locator('.export-list').count()).toBe(0)
      // A refused click on Save or Export gives the editor the keys, as a save does.
      expect(keys).toEqual([true, true, false])
      return { title, said: [...new Set(said.map((text) => text.replace('×', '').trim()))] }
    }

    await paste('int main() { FAIL:broken }')
    await page.waitForSelector('.chart-error')
    const error = 'The chart is out of date: the code has an error.'
    expect(await refusal()).toEqual({ title: error, said: [error] })
    // Dimmed, once the state has lasted a moment.
    await expect.poll(() => save.evaluate((b) => getComputedStyle(b).opacity)).toBe('0.45')

    await page.evaluate(() => (window.heldLayouts = []))
    await paste('int main() { held }', { ok: true, dot: dotWith('held;') })
    await page.locator('.layout-progress').waitFor()
    const running = 'The chart is out of date: the changed code is still being laid out.'
    expect(await refusal()).toEqual({ title: running, said: [running] })
    expect(await page.evaluate(() => [window.standInShell.dialogs, window.standInShell.writes])).toEqual([[], []])

    await page.evaluate(() => {
      for (const release of window.heldLayouts.splice(0)) release()
      window.heldLayouts = null
    })
    await page.locator('.layout-progress').waitFor({ state: 'detached' })
    expect(await save.getAttribute('aria-disabled')).toBeNull()
    expect(await save.evaluate((b) => getComputedStyle(b).opacity)).toBe('1')
    await save.click()
    await page.waitForFunction(() => window.standInShell.writes.length === 1)
    expect((await page.evaluate(() => window.standInShell.writes[0].contents)).includes('>held;<')).toBe(true)
  })

  it('shows no browser menu over the chart', async () => {
    await open()
    await page.waitForSelector('#img')
    const prevented = await page.$eval('#img > svg', (picture) => {
      const menu = new MouseEvent('contextmenu', { bubbles: true, cancelable: true })
      picture.dispatchEvent(menu)
      return menu.defaultPrevented
    })
    expect(prevented).toBe(true)
  })

  it('keeps the chart clear of the Save button in a 500 × 400 window', async () => {
    await open()
    await page.setViewportSize({ width: 500, height: 400 })
    await page.waitForSelector('#img')
    const [picture, button] = await Promise.all([rect('#img > svg'), rect('.float-btn')])
    const overlaps = picture.left < button.right && button.left < picture.right && picture.top < button.bottom && button.top < picture.bottom
    expect(overlaps).toBe(false)
  })
})

describe('the start', () => {
  it('shows the text the application restored, and its notice', async () => {
    const restored = { code: 'int main() {\n  restored();\n}\n', notice: "The editor's page stopped unexpectedly; your text was restored." }
    await open({ restored })
    await page.waitForSelector('#img')
    expect(await page.evaluate(() => document.querySelector('.CodeMirror').CodeMirror.getValue())).toBe(restored.code)
    expect(await page.locator('.pane-notice').textContent()).toContain(restored.notice)
    expect((await page.evaluate(() => window.standInShell.generated)).map((call) => call.code)).toEqual([restored.code])
  })
})
