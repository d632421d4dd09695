// Starts of the real tarnwick-gui: each shows the sample drawn in the editor pane and takes a
// typed key. A few starts here; scripts/check-startups runs fifty.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test startup.test.mjs
import assert from 'node:assert/strict'
import { describe, it } from 'node:test'
import { SAMPLE_PROGRAM } from './programs.mjs'
import { checkOneStart } from './startup_check.mjs'

const STARTS = Number(process.env.TARNWICK_STARTS ?? 5)

describe('tarnwick-gui at start', { concurrency: false }, () => {
  for (let i = 1; i <= STARTS; i++) {
    it(`start ${i} of ${STARTS} draws the sample in the editor and takes a key`, async () => {
      assert.ok(process.env.TARNWICK_GUI, 'TARNWICK_GUI names the automation build of the program')
      assert.deepEqual(await checkOneStart(process.env.TARNWICK_GUI, SAMPLE_PROGRAM), [])
    })
  }
})
