// The screenshot script (scripts/screenshot) against the real window: it photographs the chart of
// the function it is given, also when that function is the one charted already.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test screenshot.test.mjs
import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import { mkdtemp, readFile, rm } from 'node:fs/promises'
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
  })
  after(() => rm(folder, { recursive: true, force: true }))

  for (const [what, name] of [
    ['a function it picks', 'first_outlier'],
    // Picked again, it gives the chart shown already, no new one.
    ['the function charted already', 'main'],
  ]) {
    it(`photographs the window with the chart of ${what}`, async () => {
      const output = join(folder, `${name}.png`)
      const { stdout } = await promisify(execFile)(process.execPath, [SCRIPT, process.env.TARNWICK_GUI, output, SOURCE, name])
      assert.equal(stdout, `wrote ${output}\n`)
      const png = await readFile(output)
      assert.deepEqual(png.subarray(0, 8), PNG_SIGNATURE)
      // The width and height in its header: the whole window.
      assert.ok(png.readUInt32BE(16) >= 640 && png.readUInt32BE(20) >= 480, `${png.readUInt32BE(16)}x${png.readUInt32BE(20)}`)
    })
  }
})
