// The real window as a new user meets it: a regeneration posts the editor's text once, however
// long, while the picker still lists the text's functions; a drag of the chart selects no text;
// the window is made no smaller than its controls need; and in a small window an error's
// unfolded listing is readable inside the chart pane.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test new_user.test.mjs
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { xdotool } from './desktop.mjs'
import { generatedProgram } from './programs.mjs'
import { Key, waitFor } from './webdriver.mjs'
import { programPerSuite } from './suite.mjs'

// Records each command call the page posts: its name and its arguments but the code, and the
// length of the code it carried (null when none).
const RECORD_POSTS = `
  const handlers = Object.getPrototypeOf(window.webkit.messageHandlers.invoke)
  const post = handlers.postMessage
  window.tarnwickPosts = []
  handlers.postMessage = function (message) {
    const { code, ...rest } = message?.args ?? {}
    window.tarnwickPosts.push({ cmd: message?.cmd, args: rest, codeLength: typeof code === 'string' ? code.length : null })
    return post.call(this, message)
  }`

describe('tarnwick-gui as a new user meets it', { concurrency: false }, () => {
  let app
  programPerSuite(async (started) => {
    app = started.app
    await app.waitForNewPicture(null)
    await app.session.execute(RECORD_POSTS)
  })

  const execute = (script, ...args) => app.session.execute(script, ...args)

  it('posts the text once per regeneration, and the picker lists the functions of the text typed', async () => {
    const { text: body } = generatedProgram(400)
    const text = `int helper(int x) {\n  return x + 1;\n}\n${body}`
    await app.setEditorText(text)
    const first = await app.waitForNewPicture(null, { timeoutMs: 120000 })
    // Typing inside main: the chart follows the caret there, each key's text is charted and listed.
    await app.focusEditor()
    await execute(`const cm = document.querySelector('.CodeMirror').CodeMirror; cm.setCursor({ line: 5, ch: 2 })`)
    await execute('window.tarnwickPosts.length = 0')
    let picture = first.picture
    for (const key of ['x', Key.backspace]) {
      await app.session.pressKeys(key)
      picture = (await app.waitForNewPicture(picture, { timeoutMs: 120000 })).picture
    }
    const posts = await execute('return window.tarnwickPosts')
    const charts = posts.filter((p) => p.cmd === 'generate_chart')
    const listings = posts.filter((p) => p.cmd === 'list_functions')
    assert.ok(charts.length >= 2 && listings.length >= 2, JSON.stringify(posts))
    for (const chart of charts) assert.ok(chart.codeLength >= text.length, JSON.stringify(chart))
    assert.deepEqual(listings, listings.map(() => ({ cmd: 'list_functions', args: { code_of_last_chart: true }, codeLength: null })))

    await app.session.click(await app.session.find('.function-picker-input'))
    const names = await waitFor('the list of functions', async () => {
      const listed = await execute(`return [...document.querySelectorAll('.function-picker-options .function-option-name')].map((e) => e.textContent)`)
      if (listed.length) return listed
      throw new Error('no list')
    })
    assert.deepEqual(names, ['helper', 'main'])
    await app.session.pressKeys(Key.escape)
  })

  it('selects no text of the page when a drag of the chart goes on over the editor', async () => {
    await app.setEditorText('int main() {\n  int a = 1;\n  a++;\n}\n')
    await app.waitForPicture(['begin', 'end', 'int a = 1;', 'a++;'])
    const [view, editor] = await execute(`return ['.chart-view', '.CodeMirror'].map((s) => {
      const r = document.querySelector(s).getBoundingClientRect()
      return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) }
    })`)
    const window = await app.window()
    await xdotool(app.display, 'mousemove', '--window', window, String(view.x), String(view.y))
    await xdotool(app.display, 'mousedown', '1')
    for (const step of [0.25, 0.5, 0.75, 1]) {
      const at = (from, to) => String(Math.round(from + (to - from) * step))
      await xdotool(app.display, 'mousemove', '--window', window, at(view.x, editor.x), at(view.y, editor.y))
      await new Promise((resolve) => setTimeout(resolve, 80))
    }
    await xdotool(app.display, 'mouseup', '1')
    await app.picturePainted()
    const selected = await execute(`return {
      page: window.getSelection().toString(),
      editor: document.querySelector('.CodeMirror').CodeMirror.getSelection(),
      focus: document.activeElement.className,
    }`)
    assert.deepEqual(selected, { page: '', editor: '', focus: 'chart-view' })
  })

  it('keeps the window 500 × 400 at the least, so that every control stays inside it', async () => {
    const window = await app.window()
    // Each size asked for, and the size the window takes.
    for (const [asked, taken] of [[[300, 240], [500, 400]], [[499, 700], [500, 700]], [[700, 399], [700, 400]]]) {
      await xdotool(app.display, 'windowsize', '--sync', window, ...asked.map(String))
      const shown = await waitFor(`the window asked to be ${asked.join(' × ')}`, async () => {
        const shown = await execute(`return {
          size: [innerWidth, innerHeight],
          controls: [...document.querySelectorAll('.file-bar button, .function-picker-input, .function-picker-follow, .export-btn, .float-btn')]
            .map((e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom } }),
        }`)
        if (shown.size[0] === taken[0] && shown.size[1] === taken[1]) return shown
        throw new Error(JSON.stringify(shown.size))
      })
      for (const control of shown.controls) {
        assert.ok(control.left >= 0 && control.top >= 0 && control.right <= taken[0] && control.bottom <= taken[1], JSON.stringify({ asked, control }))
      }
    }
  })

  it('shows an unfolded error listing in a 500 × 400 window, many lines at once, inside the chart pane', async () => {
    await xdotool(app.display, 'windowsize', '--sync', await app.window(), '500', '400')
    await waitFor('the window to be 500 × 400', async () => {
      const size = await execute('return [innerWidth, innerHeight]')
      if (size[0] === 500 && size[1] === 400) return true
      throw new Error(JSON.stringify(size))
    })
    const { text } = generatedProgram(200)
    await app.setEditorText(text.replace('cin >> a >> b;', 'cin >> a >> b;\n  goto nowhere;'))
    await waitFor('the error', async () => (await app.shown()).error ?? false, { timeoutMs: 60000 })
    await app.session.click(await app.session.find('.chart-error-details summary'))
    await app.picturePainted()
    const shown = await execute(`
      const box = document.querySelector('.chart-error')
      const pre = box.querySelector('pre')
      const area = box.getBoundingClientRect()
      const listing = pre.getBoundingClientRect()
      const style = getComputedStyle(pre)
      const lineHeight = parseFloat(style.lineHeight) || 1.2 * parseFloat(style.fontSize)
      const rect = (e) => { const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right, bottom: r.bottom } }
      return {
        linesInView: (Math.min(area.bottom, listing.bottom) - Math.max(area.top, listing.top)) / lineHeight,
        cutSideways: box.scrollWidth > box.clientWidth,
        box: rect(box),
        pane: rect(document.querySelector('#split-1')),
        controls: [...document.querySelectorAll('.function-picker-input, .export-btn, .float-btn')].map(rect),
      }`)
    assert.ok(shown.linesInView >= 10, JSON.stringify(shown))
    assert.equal(shown.cutSideways, false)
    const overlap = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom
    for (const control of shown.controls) assert.equal(overlap(shown.box, control), false, JSON.stringify({ box: shown.box, control }))
    assert.ok(shown.box.left >= shown.pane.left && shown.box.right <= shown.pane.right, JSON.stringify(shown))
  })
})
