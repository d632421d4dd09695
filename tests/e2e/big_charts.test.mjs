// Big functions in the real tarnwick-gui: a pasted 3,000-statement main is laid out in the
// layout worker while the editor keeps taking keys, and its chart appears for the latest text.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test big_charts.test.mjs
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { FIRST_STATEMENT, generatedProgram } from './programs.mjs'
import { waitFor } from './webdriver.mjs'
import { programPerSuite } from './suite.mjs'

describe('tarnwick-gui with big functions', { concurrency: false }, () => {
  let app
  programPerSuite(async (started) => {
    app = started.app
    await app.waitForNewPicture(null)
  })

  it('lays out a pasted 3,000-statement main while keys typed meanwhile reach the editor, then shows its chart', async () => {
    const program = generatedProgram(3000)
    const { picture: before } = await app.shown()
    await app.setEditorText(program.text)
    const boxes = await waitFor('the layout status', async () => {
      const status = await app.session.execute(`return document.querySelector('.layout-progress')?.textContent ?? null`)
      if (status) return status
      throw new Error('no status shown')
    })
    assert.match(boxes, /^Laying out [\d,]+ boxes…$/)
    assert.ok(Number(boxes.replace(/\D/g, '')) > 3000, boxes)
    // The last picture is dimmed, not shown as if it were the new text's.
    assert.equal(await app.session.execute(`return document.querySelector('#img').className`), 'chart-stale')

    // Real key presses into the first statement while the layout runs: each is in the editor
    // (and drawn there) while the pane still says that it is laying out.
    await app.focusEditor()
    await app.session.execute(`
      const editor = document.querySelector('.CodeMirror').CodeMirror
      const line = editor.getValue().split('\\n').findIndex((l) => l.includes(arguments[0]))
      editor.setCursor({ line, ch: editor.getLine(line).indexOf(';') })`, FIRST_STATEMENT)
    for (const key of 'xyz') {
      await app.session.pressKeys(key)
      const seen = await app.session.execute(`
        const drawn = [...document.querySelectorAll('#split-0 .CodeMirror-line')].map((l) => l.textContent)
        return { drawn: drawn.some((l) => l.includes(arguments[0])), laying: !!document.querySelector('.layout-progress') }`, key)
      assert.deepEqual(seen, { drawn: true, laying: true }, `key ${key}`)
    }

    const shown = await waitFor('the chart of the latest text', async () => {
      const now = await app.shown()
      if (now.caughtUp && now.error === null && now.picture !== before && now.texts?.includes('int a, bxyz;')) return now
      throw new Error(`last seen: ${JSON.stringify({ caughtUp: now.caughtUp, error: now.error, pictured: now.texts?.length })}`)
    }, { timeoutMs: 120000 })
    assert.equal(await app.session.execute(`return document.querySelector('#img').className`), '')
    assert.ok(shown.texts.includes(`a += 0;`))
    // Under the application's own scheme, where the layout worker was started.
    assert.equal(await app.session.execute('return location.protocol'), 'tarnwick:')
  })
})
