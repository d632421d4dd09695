// The screenshot script (scripts/screenshot) against the real window: it photographs the chart of
// the function it is given, also when that function is the one charted already, or when the
// source has no `main` to chart before it.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test screenshot.test.mjs
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { mkdtemp, readFile, rm, writeFile } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { after, before, describe, it } from 'node:test'
import { promisify } from 'node:util'

const SCRIPT = new URL('take_screenshot.mjs', import.meta.url).pathname
const SOURCE = new URL('../../docs/screenshot-example.cpp', import.meta.url).pathname
const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])

describe('the screenshot script', { concurrency: false }, () => {
  let folder
  before(async () => {
    assert.ok(process.env.TARNWICK_GUI, 'TARNWICK_GUI names the automation build of the program')
    folder = await mkdtemp(join(tmpdir(), 'tarnwick-e2e-screenshot-'))
    await writeFile(join(folder, 'no-main.cpp'), '// The caret starts outside any function.\nint twice(int x) {\n  if (x > 0) return 2 * x;\n  return 0;\n}\n')
  })
  after(() => rm(folder, { recursive: true, force: true }))

  for (const [what, name, source = () => SOURCE] of [
    ['a function it picks', 'first_outlier'],
    // Picked again, it gives the chart shown already, no new one.
    ['the function charted already', 'main'],
    // Until it is picked, the pane says that the text has no `main`.
    ['a function of a source without main', 'twice', () => join(folder, 'no-main.cpp')],
  ]) {
    it(`photographs the window with the chart of ${what}`, async () => {
      const output = join(folder, `${name}.png`)
      const { stdout } = await promisify(execFile)(process.execPath, [SCRIPT, process.env.TARNWICK_GUI, output, source(), name])
      assert.equal(stdout, `wrote ${output}\n`)
      const png = await readFile(output)
      assert.deepEqual(png.subarray(0, 8), PNG_SIGNATURE)
      // The width and height in its header: the whole window.
      assert.ok(png.readUInt32BE(16) >= 640 && png.readUInt32BE(20) >= 480, `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`)
    })
  }
})
