// The chart pane in the real tarnwick-gui as a user meets it: the editor has the keys again after
// a function is picked, Save and Export refuse the picture of other code, a chart too big to show
// whole starts at its top, and the box of the caret's statement is brought wholly into view on a
// 3,000-statement chart at 1:1.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test chart_pane.test.mjs
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { xdotool } from './desktop.mjs'
import { generatedProgram } from './programs.mjs'
import { Key, waitFor } from './webdriver.mjs'
import { programPerSuite } from './suite.mjs'

const TWO_FUNCTIONS = 'int helper(int x) {\n  return x + 1;\n}\nint main() {\n  int a = helper(1);\n}\n'

describe('the chart pane in tarnwick-gui', { concurrency: false }, () => {
  let app
  programPerSuite(async (started) => {
    app = started.app
    await app.waitForNewPicture(null)
  })

  const execute = (script, ...args) => app.session.execute(script, ...args)

  it('gives the editor the keys back once a function is picked with the keys', async () => {
    // The whole text replaced leaves the caret at its start, in helper, and the chart follows it
    // there once the text is listed: the caret goes into main, whose chart is the one to see.
    await app.setEditorText(TWO_FUNCTIONS)
    await execute(`
      const editor = document.querySelector('.CodeMirror').CodeMirror
      editor.setCursor(editor.posFromIndex(editor.getValue().indexOf('int a')))`)
    await app.waitForPicture(['begin', 'end', 'int a = helper(1);'])
    await app.session.click(await app.session.find('.function-picker-input'))
    await app.session.pressKeys('help', Key.enter)
    await app.waitForPicture(['begin', 'end', 'return x + 1;'])
    await app.session.pressKeys('z')
    const after = await waitFor('the key in the editor', async () => {
      const state = await execute(`return {
        text: document.querySelector('.CodeMirror').CodeMirror.getValue(),
        picker: document.querySelector('.function-picker-input').value,
      }`)
      if (state.text !== TWO_FUNCTIONS) return state
      throw new Error(JSON.stringify(state))
    })
    assert.equal(after.text.replace('z', ''), TWO_FUNCTIONS)
    assert.equal(after.picker, 'helper')
  })

  it('refuses to save the last good picture while the code has an error, and saves once it is mended', async () => {
    await app.setEditorText('int main() {\n  goto nowhere;\n}\n')
    const shownOnce = (what, selector) =>
      waitFor(what, async () => {
        const text = await execute('return document.querySelector(arguments[0])?.textContent ?? null', selector)
        if (text !== null) return text
        throw new Error(`no ${selector}`)
      })
    await shownOnce('the error', '.chart-error-headline')
    const reason = 'The chart is out of date: the code has an error.'
    const save = await app.session.find('.float-btn')
    assert.deepEqual(await execute(`const b = document.querySelector('.float-btn'); return [b.getAttribute('aria-disabled'), b.title]`), ['true', reason])
    await app.session.click(save)
    assert.ok((await shownOnce('the refusal', '.pane-notice')).includes(reason))
    // The keys go back to the editor, as after a save.
    await waitFor('the editor to have the keys', async () => {
      if (await execute(`return document.querySelector('.CodeMirror').CodeMirror.hasFocus()`)) return true
      throw new Error(`the focus is on ${await execute('return document.activeElement.className')}`)
    })
    // No save dialog opens.
    await new Promise((resolve) => setTimeout(resolve, 500))
    assert.equal(await xdotool(app.display, 'search', '--onlyvisible', '--name', '^Save your SVG file$'), '')

    await app.setEditorText('int main() {\n  mended();\n}\n')
    await app.waitForPicture(['begin', 'end', 'mended();'])
    assert.equal(await execute(`return document.querySelector('.float-btn').getAttribute('aria-disabled')`), null)
  })

  // The view's place and scale, and where the begin box and the box `arguments[0]` (a DOT id)
  // stand in the viewport (their outlines as painted).
  const VIEW = `
    const svg = document.querySelector('#img > svg')
    const view = document.querySelector('.chart-view').getBoundingClientRect()
    const box = (id) => {
      const group = [...svg.querySelectorAll('g.node')].find((g) => g.getAttribute('data-title') === id)
      if (!group) return null
      const shape = group.querySelector('polygon, path')
      const half = (parseFloat(getComputedStyle(shape).strokeWidth) * shape.getScreenCTM().a) / 2
      const drawn = shape.getBoundingClientRect()
      return {
        top: drawn.top - half - view.top,
        bottom: view.bottom - drawn.bottom - half,
        left: drawn.left - half - view.left,
        right: view.right - drawn.right - half,
        shapeBottom: view.bottom - drawn.bottom,
      }
    }
    const picture = svg.getBoundingClientRect()
    return {
      scale: picture.width / (parseFloat(svg.getAttribute('width')) * 4 / 3),
      top: picture.top - view.top,
      height: picture.height,
      viewHeight: view.height,
      // The bottom of the zoom buttons over the chart.
      band: Math.max(...[...document.querySelectorAll('.chart-zoom button')].map((b) => b.getBoundingClientRect().bottom)) - view.top,
      begin: box('D0'),
      box: arguments[0] ? box(arguments[0]) : null,
    }`
  const inside = (box) => Math.min(box.top, box.bottom, box.left, box.right)

  it('starts a 3,000-statement chart at its top, and shows the whole outline of the caret box at 1:1', async () => {
    const { picture: previous } = await app.shown()
    const program = generatedProgram(3000)
    await app.setEditorText(program.text)
    await app.waitForNewPicture(previous, { timeoutMs: 180000 })
    const start = await execute(VIEW)
    assert.ok(start.viewHeight / start.height < 0.05, `the whole chart would be at ${start.viewHeight / start.height} of this view`)
    assert.ok(start.scale >= 0.05 - 1e-9, `scale ${start.scale}`)
    assert.ok(start.top >= start.band && start.top < start.band + 8, `top ${start.top}, the zoom buttons end at ${start.band}`)
    assert.ok(inside(start.begin) >= 0, `begin ${JSON.stringify(start.begin)}`)

    // At 1:1, a statement's box put with its shape at the viewport's bottom edge, then the caret
    // moved into that statement.
    await app.session.click(await app.session.find('.chart-zoom-actual'))
    const target = await execute(`
      const svg = document.querySelector('#img > svg')
      const view = document.querySelector('.chart-view').getBoundingClientRect()
      // The first box of a plain statement wholly below the view.
      const group = [...svg.querySelectorAll('g.node')].find((g) => {
        const text = g.querySelector('text')?.textContent ?? ''
        const shape = g.querySelector('polygon')
        return /^a \\+= \\d+;$/.test(text) && shape && g.style.display !== 'none' && shape.getBoundingClientRect().top > view.bottom + 20
      })
      return { id: group.getAttribute('data-title'), text: group.querySelector('text').textContent }`)
    const edge = await execute(`return document.querySelector('.chart-view').getBoundingClientRect().toJSON()`)
    const drop = (await execute(VIEW, target.id)).box.shapeBottom
    // The wheel moves the chart by its pixels: the shape's bottom onto the view's bottom edge, so
    // that the shape is inside and its outline is not.
    await execute(`
      const view = document.querySelector('.chart-view')
      view.dispatchEvent(new WheelEvent('wheel', { deltaY: arguments[0], deltaMode: 0, bubbles: true, cancelable: true, clientX: arguments[1], clientY: arguments[2] }))`,
      -drop, edge.left + 10, edge.top + edge.height / 2)
    const placed = await waitFor('the box at the edge', async () => {
      const { box } = await execute(VIEW, target.id)
      if (box && Math.abs(box.shapeBottom) < 0.5) return box
      throw new Error(JSON.stringify(box))
    })
    assert.ok(placed.bottom < 0)
    await execute(`
      const editor = document.querySelector('.CodeMirror').CodeMirror
      editor.focus()
      editor.setCursor(editor.posFromIndex(editor.getValue().indexOf(arguments[0]) + 2))`, target.text)
    const shown = await waitFor('the box brought into view', async () => {
      const { box } = await execute(VIEW, target.id)
      const current = await execute(`return [...document.querySelectorAll('#img > svg g.node.node-link-current')].map((g) => g.getAttribute('data-title'))`)
      if (current.includes(target.id) && inside(box) >= 4) return box
      throw new Error(JSON.stringify({ current, box }))
    })
    assert.ok(inside(shown) >= 4, JSON.stringify(shown))
  })

  it('shows the whole outline of a box far off at 1:1 after the chart was measured seen whole', async () => {
    // Zoomed out to the whole chart, then another chart of main, which keeps that view: its
    // boxes are first measured on the zoom step after it, at about 1/400.
    await app.session.click(await app.session.find('.chart-zoom-fit'))
    await app.session.pressKeys('-'.repeat(24))
    await waitFor('the whole chart', async () => {
      const view = await execute(VIEW)
      if (view.height <= view.viewHeight + 1) return view
      throw new Error(JSON.stringify(view))
    })
    const { picture: previous } = await app.shown()
    await app.setEditorText(generatedProgram(3000).text.replace('a += 0;', 'a += 1000000;'))
    await app.waitForNewPicture(previous, { timeoutMs: 180000 })
    await app.session.pressKeys('+')
    await app.session.pressKeys('1')
    await waitFor('the actual size', async () => {
      const { scale } = await execute(VIEW)
      if (Math.abs(scale - 1) < 1e-3) return scale
      throw new Error(`scale ${scale}`)
    })
    for (const statement of ['a += 1145;', 'a += 600;', 'a += 1000000;']) {
      const id = await execute(`
        const group = [...document.querySelectorAll('#img > svg g.node')].find((g) => g.querySelector('text')?.textContent === arguments[0])
        return group.getAttribute('data-title')`, statement)
      await execute(`
        const editor = document.querySelector('.CodeMirror').CodeMirror
        editor.focus()
        editor.setCursor(editor.posFromIndex(editor.getValue().indexOf(arguments[0]) + 2))`, statement)
      const box = await waitFor(`the box of ${statement} in view`, async () => {
        const { box } = await execute(VIEW, id)
        if (box && inside(box) > -50) return box
        throw new Error(JSON.stringify(box))
      })
      // The view is judged once it stays the same over frames drawn in between, not after a
      // fixed pause, which a loaded machine's page may still be moving the view in.
      const settled = await waitFor(`the view of ${statement} to settle`, async () => {
        const before = (await execute(VIEW, id)).box
        await app.picturePainted()
        await new Promise((resolve) => setTimeout(resolve, 300))
        const after = (await execute(VIEW, id)).box
        if (JSON.stringify(after) === JSON.stringify(before)) return after
        throw new Error(`moving: ${JSON.stringify(after)}`)
      })
      assert.ok(inside(settled) >= 4, `${statement}: ${JSON.stringify(settled)} (first seen ${JSON.stringify(box)})`)
    }
  })
})
