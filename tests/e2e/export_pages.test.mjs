// A chart too large for one PDF page that viewers open (at most 14,400 points a side), exported
// from the window: equal pages within that size, every statement readable on its own page.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test export_pages.test.mjs
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { readFile } from 'node:fs/promises'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { promisify } from 'node:util'
import { answerFileChooser } from './desktop.mjs'
import { waitFor } from './webdriver.mjs'
import { programPerSuite } from './suite.mjs'

const run = promisify(execFile)
const STATEMENTS = 2000
const statement = (i) => `x = ${i};`

describe('tarnwick-gui exports a tall chart as PDF pages', { concurrency: false }, () => {
  let app
  let scratch
  programPerSuite(
    async (started) => {
      app = started.app
      scratch = started.scratch
      const shown = await app.waitForNewPicture(null, { timeoutMs: 180000 })
      assert.ok(shown.texts.includes(statement(STATEMENTS - 1)), 'the whole chart is shown')
    },
    {
      scratch: 'tarnwick-export-pages-',
      opens: ['tall.c', `int main() {\n${Array.from({ length: STATEMENTS }, (_, i) => `  ${statement(i)}\n`).join('')}}\n`],
    },
  )

  it('writes pages of at most 14,400 points, each with its part of the chart', async () => {
    await app.session.click(await app.session.find('.export-btn'))
    await app.session.click(await app.session.find('[data-export="pdf"]'))
    const file = join(scratch, 'tall.pdf')
    await answerFileChooser(app.display, 'Export the chart as PDF', file)
    await waitFor(`the file ${file}`, async () => (await readFile(file).catch(() => '')).length > 0,
      { timeoutMs: 180000 })
    const { stdout: info } = await run('pdfinfo', ['-f', '1', '-l', '1000', file])
    const sizes = [...info.matchAll(/Page +\d+ size: +([\d.]+) x ([\d.]+) pts/g)].map((m) => [Number(m[1]), Number(m[2])])
    assert.ok(sizes.length >= 2, info)
    for (const [width, height] of sizes) {
      assert.ok(width <= 14400 && height <= 14400, info)
      assert.deepEqual([width, height], sizes[0], info)
    }
    // Every statement once, on the page that shows it: the first on page 1, the last on the last.
    const { stdout: text } = await run('pdftotext', [file, '-'], { maxBuffer: 64 * 1024 * 1024 })
    for (let i = 0; i < STATEMENTS; i++) assert.ok(text.includes(`${statement(i)}\n`), statement(i))
    const page = async (n) => (await run('pdftotext', ['-f', String(n), '-l', String(n), file, '-'])).stdout
    assert.ok((await page(1)).includes(statement(0)))
    assert.ok((await page(sizes.length)).includes(statement(STATEMENTS - 1)))
  })
})
