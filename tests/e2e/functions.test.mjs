// Any function of a real file charted in the real window, started with the file: a method
// picked above the chart with real key presses, an overload, the chart following the caret
// moved with real keys, the editor showing a function picked in a long file, the keys left with
// the editor by the Follow caret toggle, and the keyboard alone into the picker and out.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test functions.test.mjs
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { manyFunctionsFile } from './programs.mjs'
import { Key, waitFor } from './webdriver.mjs'
import { programPerSuite } from './suite.mjs'

// Line 1 holds accented, CJK and emoji text, so byte offsets and editor positions differ.
const SHAPES = `// Formen: größer, 流程图 🙂
#include <cmath>
namespace geo {
struct Shape {
  double w = 1, h = 2;
  double area() const {
    if (w < 0) return 0;
    return w * h;
  }
  void grow(double by) { w *= by; }
  void grow(int by) { w += by; }
};
double scale(Shape& s, double f) {
  for (int i = 0; i < 3; i++) s.grow(f);
  return s.area();
}
}  // namespace geo
int main() {
  geo::Shape s;
  geo::scale(s, 2);
}
`
const AREA_DOT = `digraph {
D0 [shape=box, style=rounded, label="begin"];
{rank = sink; D1 [shape=box, style=rounded, label="end"];}
D4 [shape=diamond, label="(w < 0)?"];
D7 [shape=box, label="return 0;"];
D9 [shape=box, label="return w * h;"];
D4:e -> D9:n [xlabel=N];
D7 -> D1;
D4:s -> D7:n [xlabel=Y];
D9 -> D1;
D0 -> D4;
}
`
const TERMINALS = ['begin', 'end']

// Records every generate_chart answer with the offset it was asked for.
const RECORD_CHARTS = `
  const handlers = Object.getPrototypeOf(window.webkit.messageHandlers.invoke)
  const post = handlers.postMessage
  window.tarnwickCharts = []
  handlers.postMessage = function (message) {
    const answer = post.call(this, message)
    if (message?.cmd === 'generate_chart')
      answer.then((text) => window.tarnwickCharts.push({ functionAt: message.args.function_at ?? null, answer: JSON.parse(text) }), () => {})
    return answer
  }`

describe('tarnwick-gui charts any function of the text', { concurrency: false }, () => {
  let app
  let scratch
  programPerSuite(
    async (started) => {
      app = started.app
      scratch = started.scratch
      await app.session.execute(RECORD_CHARTS)
    },
    { scratch: 'tarnwick-e2e-functions-', opens: ['shapes.cpp', SHAPES] },
  )

  const charts = () => app.session.execute('return window.tarnwickCharts')
  const picker = () =>
    app.session.execute(`
      const input = document.querySelector('.function-picker-input')
      return { value: input.value, line: document.querySelector('.function-picker-line')?.textContent ?? null }`)
  async function pick(...keys) {
    await app.session.click(await app.session.find('.function-picker-input'))
    await waitFor('the list of functions', () => app.session.execute('return !!document.querySelector(".function-picker-options")'))
    await app.session.pressKeys(...keys)
  }

  it('opens with the chart of main of a file of several functions and a class, as before', async () => {
    const shown = await app.waitForPicture([...TERMINALS, 'geo::Shape s;', 'geo::scale(s, 2);'])
    assert.equal(shown.text, SHAPES)
    // Charts asked for after the recording began (the first one may come before it): of main.
    assert.ok((await charts()).every((c) => c.functionAt === null))
    assert.deepEqual(await picker(), { value: 'main', line: 'line 18' })
  })

  it('charts a method of the class picked by typing part of its name', async () => {
    await pick('area', Key.enter)
    await app.waitForPicture([...TERMINALS, '(w < 0)?', 'return 0;', 'return w * h;', 'Y', 'N'])
    const last = (await charts()).at(-1)
    // The bytes of line 1 and the lines up to the method, its indentation included.
    assert.equal(last.functionAt, Buffer.byteLength(SHAPES.slice(0, SHAPES.indexOf('double area'))))
    assert.equal(last.answer.dot, AREA_DOT)
    assert.deepEqual(await picker(), { value: 'geo::Shape::area', line: 'line 6' })
  })

  it('charts the second of two overloads chosen with the arrow keys', async () => {
    await pick('grow', Key.down, Key.enter)
    await app.waitForPicture([...TERMINALS, 'w += by;'])
    assert.deepEqual(await picker(), { value: 'geo::Shape::grow', line: 'line 11' })
  })

  it('follows the caret into another function, and stays while the caret is outside every function', async () => {
    // Ctrl+Home: line 1, a comment; then down to the first column of line 13, where scale begins.
    await app.typeInEditor([Key.control, Key.home])
    await app.session.pressKeys(...Array(12).fill(Key.down))
    await app.waitForPicture([...TERMINALS, 'int i = 0;', 'i < 3?', 's.grow(f);', 'i++', 'return s.area();', 'Y', 'N'])
    assert.deepEqual(await picker(), { value: 'geo::scale', line: 'line 13' })

    // Up to `};` of the class, outside every function: no new chart (once the throttle's
    // later run for the last move is done).
    await waitFor('an idle throttle', () =>
      app.session.execute(`
        const track = window.tarnwickRegenerations
        return track.answered === track.calls.length && performance.now() - track.calls.at(-1).sentAt > 700`))
    const asked = (await charts()).length
    await app.session.pressKeys(Key.up)
    await new Promise((resolve) => setTimeout(resolve, 1500))
    assert.equal((await charts()).length, asked)
    await app.waitForPicture([...TERMINALS, 'int i = 0;', 'i < 3?', 's.grow(f);', 'i++', 'return s.area();', 'Y', 'N'])

    // Up to the first column of the line above, still outside; to its end, the method's
    // closing brace: the chart follows; typing in the method shows in its chart.
    await app.session.pressKeys(Key.up, Key.end)
    await app.waitForPicture([...TERMINALS, 'w += by;'])
    await app.session.pressKeys(Key.left, ' w--;')
    await app.waitForPicture([...TERMINALS, 'w += by;', 'w--;'])
    assert.deepEqual(await picker(), { value: 'geo::Shape::grow', line: 'line 11' })
  })

  // The editor's lines in view (zero-based, the last one partly), its caret and whether it has
  // the keys.
  const editorView = () =>
    app.session.execute(`
      const editor = document.querySelector('.CodeMirror').CodeMirror
      const { top, clientHeight } = editor.getScrollInfo()
      return {
        first: editor.lineAtHeight(top, 'local'),
        last: editor.lineAtHeight(top + clientHeight - 1, 'local'),
        caret: editor.getCursor(),
        keys: editor.hasFocus(),
      }`)
  // The view after a pick of a function out of view: the line where its head `head` begins at
  // the top of the view, after a line or two of what comes before, the caret at its start and
  // the keys in the editor.
  async function assertShown(head) {
    const text = (await app.shown()).text
    const at = text.indexOf(head)
    const line = text.slice(0, at).split('\n').length - 1
    const view = await editorView()
    assert.ok(view.first <= line && line <= view.first + 2, `line ${line} of ${head}, view ${JSON.stringify(view)}`)
    assert.deepEqual([view.caret.line, view.caret.ch, view.keys], [line, at - text.lastIndexOf('\n', at - 1) - 1, true])
  }

  it('shows the function picked in a long file in the editor, which takes the keys at its start', async () => {
    const file = manyFunctionsFile(40000).text
    await app.setEditorText(file)
    await app.waitForCurrentPicture()
    assert.equal((await editorView()).first, 0)

    // With the keys, far down the file, once the picker lists the file's functions; what is typed
    // next goes before its head.
    await pick('f100')
    await waitFor('f100 in the list', () =>
      app.session.execute(`return [...document.querySelectorAll('.function-picker-options .function-option-name')].some((e) => e.textContent === 'f100')`))
    await app.session.pressKeys(Key.enter)
    await app.waitForCurrentPicture()
    assert.deepEqual(await picker(), { value: 'f100', line: `line ${file.slice(0, file.indexOf('int f100(')).split('\n').length}` })
    await assertShown('int f100(')
    await app.session.pressKeys('static ')
    await app.waitForCurrentPicture()
    assert.equal((await app.shown()).text, file.replace('int f100(', 'static int f100('))

    // With the mouse, back up near the start.
    await app.session.click(await app.session.find('.function-picker-input'))
    const option = await waitFor('f3 in the list', async () => {
      const index = await app.session.execute(
        `return [...document.querySelectorAll('.function-picker-options .function-option-name')].findIndex((e) => e.textContent === 'f3')`)
      return index >= 0 && app.session.find(`#function-picker-option-${index}`)
    })
    await app.session.click(option)
    await app.waitForCurrentPicture()
    await assertShown('int f3(')
  })

  it('leaves the keys with the editor when Follow caret is turned with the mouse, on its box or its name', async () => {
    const toggle = () => app.session.execute(`return document.querySelector('.function-picker-follow input').checked`)
    // A short text, whose lines the click that focuses the editor finds in view.
    await app.setEditorText(SHAPES)
    await app.waitForCurrentPicture()
    await app.focusEditor()
    for (const [part, typed, on] of [['.function-picker-follow input', 'x', false], ['.function-picker-follow', ' ', true]]) {
      await app.session.click(await app.session.find(part))
      await waitFor('the editor to have the keys', () =>
        app.session.execute(`return document.querySelector('.CodeMirror').CodeMirror.hasFocus()`))
      await app.session.pressKeys(typed)
      assert.equal(await toggle(), on)
    }
    await app.waitForCurrentPicture()
    assert.equal((await app.shown()).text.length, SHAPES.length + 2)
  })

  it('takes the keyboard alone from the editor to the picker and a function, and on out of the editor backwards', async () => {
    const focused = () =>
      app.session.execute(`
        if (document.querySelector('.CodeMirror').CodeMirror.hasFocus()) return 'editor'
        return document.activeElement.getAttribute('aria-label') || document.activeElement.textContent.trim()`)
    await app.setEditorText(SHAPES)
    await app.waitForCurrentPicture()
    await app.focusEditor()
    await app.session.pressKeys(Key.escape, Key.tab)
    assert.equal(await focused(), 'Function to chart')
    await app.session.pressKeys('scale', Key.enter)
    await app.waitForPicture([...TERMINALS, 'int i = 0;', 'i < 3?', 's.grow(f);', 'i++', 'return s.area();', 'Y', 'N'])
    assert.equal(await focused(), 'editor')
    // Backwards, onto the file button before the editor, the text as it was.
    await app.session.pressKeys(Key.escape, [Key.shift, Key.tab])
    assert.equal(await focused(), 'Save As')
    assert.equal((await app.shown()).text, SHAPES)
  })
})
