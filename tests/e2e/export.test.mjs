// The chart leaves the window as the user takes it out: PNG and PDF pictures written through the
// native save dialog, the dialog's suggestion of the function's name in the folder of the last
// export, and the picture and the texts copied to the desktop's clipboard, read back with xclip.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test export.test.mjs
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { readFile } from 'node:fs/promises'
import { join } from 'node:path'
import { describe, it } from 'node:test'
import { promisify } from 'node:util'
import { answerFileChooser, desktopEnv } from './desktop.mjs'
import { svgTexts } from './app_session.mjs'
import { Key, waitFor } from './webdriver.mjs'
import { programPerSuite } from './suite.mjs'
import { SAMPLE_DOT } from '../../page/test/sample-chart.mjs'

const run = promisify(execFile)
const SAMPLE_STATEMENTS = ['int a, b;', 'cin >> a >> b;', 'cout << a + b << endl;']
const SAMPLE_PICTURE = ['begin', 'end', ...SAMPLE_STATEMENTS]
const DECISION_PICTURE = ['begin', 'end', '(a > b)?', 'x = a;', 'x = b;', 'return x;', 'Y', 'N']

// Width and height of a PNG, from its header chunk.
function pngSize(png) {
  assert.equal(png.subarray(0, 8).toString('latin1'), '\x89PNG\r\n\x1a\n', 'a PNG')
  return { width: png.readUInt32BE(16), height: png.readUInt32BE(20) }
}

// The size an SVG of Graphviz states, in points.
function svgPoints(svg) {
  const match = /<svg\b[^>]*\swidth="([\d.]+)pt" height="([\d.]+)pt"/.exec(svg)
  return { width: Number(match[1]), height: Number(match[2]) }
}

describe('tarnwick-gui exports and copies', { concurrency: false }, () => {
  let app
  let scratch
  let picture
  programPerSuite(async (started) => {
    app = started.app
    scratch = started.scratch
    picture = await app.waitForPicture(SAMPLE_PICTURE)
  }, { scratch: 'tarnwick-export-' })

  // Chooses `id` in the export menu.
  async function choose(id) {
    await app.session.click(await app.session.find('.export-btn'))
    await app.session.click(await app.session.find(`[data-export="${id}"]`))
  }
  const fileOf = (path) => waitFor(`the file ${path}`, async () => {
    const bytes = await readFile(path)
    return bytes.length > 0 && bytes
  })
  // What the clipboard holds as `target`, read by xclip as another program would paste it.
  async function clipboard(target) {
    const { stdout } = await run('xclip', ['-selection', 'clipboard', '-t', target, '-o'], {
      env: desktopEnv(app.display),
      encoding: 'buffer',
      maxBuffer: 64 * 1024 * 1024,
    })
    return stdout
  }
  const clipboardHas = (target) => waitFor(`the clipboard to offer ${target}`, async () =>
    (await clipboard('TARGETS')).toString().split('\n').includes(target))

  let onePixel
  let saved
  it('saves the SVG with the Save button, and the next dialog opens in that folder with the function\'s name', async () => {
    await app.session.click(await app.session.find('.float-btn'))
    await answerFileChooser(app.display, 'Save your SVG file', join(scratch, 'chart.svg'))
    saved = (await fileOf(join(scratch, 'chart.svg'))).toString('utf8')
    assert.deepEqual(svgTexts(saved), picture.texts)

    // Taken as the dialog suggests it: main.png beside chart.svg.
    await choose('png1')
    await answerFileChooser(app.display, 'Export the chart as PNG', null)
    onePixel = pngSize(await fileOf(join(scratch, 'main.png')))
    const points = svgPoints(saved)
    // 96 pixels an inch for Graphviz's 72 points.
    assert.deepEqual(onePixel, { width: Math.ceil((points.width * 4) / 3), height: Math.ceil((points.height * 4) / 3) })
  })

  it('writes a PNG at the scale chosen', async () => {
    await choose('png4')
    await answerFileChooser(app.display, 'Export the chart as PNG', join(scratch, 'four.png'))
    const four = pngSize(await fileOf(join(scratch, 'four.png')))
    assert.ok(Math.abs(four.width - 4 * onePixel.width) <= 4, `4× width ${four.width} of ${onePixel.width}`)
    assert.ok(Math.abs(four.height - 4 * onePixel.height) <= 4, `4× height ${four.height} of ${onePixel.height}`)
  })

  it('writes the DOT and Mermaid texts of the charted function', async () => {
    await choose('dot')
    await answerFileChooser(app.display, 'Export the chart as DOT', null)
    assert.equal((await fileOf(join(scratch, 'main.dot'))).toString('utf8'), SAMPLE_DOT)
    await choose('mermaid')
    await answerFileChooser(app.display, 'Export the chart as Mermaid', join(scratch, 'sample.mmd'))
    const mermaid = (await fileOf(join(scratch, 'sample.mmd'))).toString('utf8')
    assert.match(mermaid, /^flowchart TD\n/)
    for (const statement of ['int a, b;', 'cout #lt;#lt; a + b #lt;#lt; endl;']) assert.ok(mermaid.includes(statement), mermaid)
  })

  it('copies the DOT text, the picture as PNG, and the picture again with Ctrl+C on the chart', async () => {
    await choose('copy-dot')
    await waitFor('the DOT text on the clipboard', async () => (await clipboard('UTF8_STRING')).toString('utf8') === SAMPLE_DOT)

    await choose('copy-png')
    await clipboardHas('image/png')
    const copied = pngSize(await clipboard('image/png'))
    assert.ok(Math.abs(copied.width - 2 * onePixel.width) <= 2, `copied width ${copied.width} of ${onePixel.width}`)

    await choose('copy-mermaid')
    await waitFor('the Mermaid text on the clipboard', async () =>
      (await clipboard('UTF8_STRING')).toString('utf8').startsWith('flowchart TD\n'))
    // A click on the chart's ground gives the chart the keys.
    const chart = await app.session.find('#img')
    const { width, height } = await app.session.execute(
      "const r = document.querySelector('#img').getBoundingClientRect(); return { width: r.width, height: r.height }",
    )
    await app.session.clickAt(chart, 8 - width / 2, 8 - height / 2)
    await app.session.pressKeys([Key.control, 'c'])
    await clipboardHas('image/png')
    assert.deepEqual(pngSize(await clipboard('image/png')), copied)

    // In the editor, Ctrl+C copies the editor's selection as text, as before.
    await app.typeInEditor([Key.control, Key.home], [Key.shift, Key.end], [Key.control, 'c'])
    await waitFor('the editor line on the clipboard', async () =>
      (await clipboard('UTF8_STRING')).toString('utf8') === '#include <iostream>')
  })
  it('exports the function the chart shows, under its name', async () => {
    await app.setEditorText('int main() { return 1; }\ndouble area(double w) {\n  if (w < 0) return 0;\n  return w * w;\n}\n')
    await app.waitForPicture(['begin', 'end', 'return 1;'])
    // The chart follows the caret into area.
    await app.typeInEditor([Key.control, Key.home], Key.down, Key.down)
    await app.waitForPicture(['begin', 'end', '(w < 0)?', 'return 0;', 'return w * w;', 'Y', 'N'])
    await choose('tikz')
    await answerFileChooser(app.display, 'Export the chart as TikZ', null)
    const tex = (await fileOf(join(scratch, 'area.tex'))).toString('utf8')
    assert.match(tex, /\\begin\{document\}/)
    for (const statement of ['(w < 0)', 'return w * w;']) assert.ok(tex.includes(`\\spverb$${statement}$`), tex)
    assert.ok(!tex.includes('return 1;'), tex)
  })

  it('writes a vector PDF of the picture, its statements readable as text', async () => {
    await app.setEditorText('int main() {\n  if (a > b) x = a; else x = b;\n  return x;\n}\n')
    picture = await app.waitForPicture(DECISION_PICTURE)
    await app.session.click(await app.session.find('.float-btn'))
    // Save suggests main.svg, in the folder of the last export.
    await answerFileChooser(app.display, 'Save your SVG file', null)
    saved = (await fileOf(join(scratch, 'main.svg'))).toString('utf8')
    assert.deepEqual(svgTexts(saved), picture.texts)
    const file = join(scratch, 'chart.pdf')
    await choose('pdf')
    await answerFileChooser(app.display, 'Export the chart as PDF', file)
    await fileOf(file)
    const { stdout: text } = await run('pdftotext', [file, '-'])
    for (const statement of DECISION_PICTURE) assert.ok(text.includes(statement), `${statement} in ${text}`)
    const { stdout: info } = await run('pdfinfo', [file])
    const points = svgPoints(saved)
    assert.match(info, new RegExp(`Page size: +${Math.round(points.width)} x ${Math.round(points.height)} pts`))
  })

})

describe('tarnwick-gui with a file open', { concurrency: false }, () => {
  let app
  let scratch
  programPerSuite(
    async (started) => {
      app = started.app
      scratch = started.scratch
      await app.waitForPicture(['begin', 'end', 'int side = 3;', 'return side * side;'])
    },
    { scratch: 'tarnwick-export-file-', opens: ['shape.cpp', 'int main() {\n  int side = 3;\n  return side * side;\n}\n'] },
  )

  it("suggests the opened file's folder for the first export", async () => {
    await app.session.click(await app.session.find('.export-btn'))
    await app.session.click(await app.session.find('[data-export="pdf"]'))
    await answerFileChooser(app.display, 'Export the chart as PDF', null)
    const file = join(scratch, 'main.pdf')
    await waitFor(`the file ${file}`, async () => (await readFile(file)).length > 0)
    const { stdout: text } = await run('pdftotext', [file, '-'])
    assert.ok(text.includes('return side * side;'), text)
  })
})
