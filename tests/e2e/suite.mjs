// The program for the tests of one describe(), as node --test runs them.
import assert from 'node:assert/strict'
import { mkdtemp, rm } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { after, before } from 'node:test'
import { startApp, startAttachedApp } from './app_session.mjs'

// Before the tests: a fresh folder (when `scratch` gives its name's start), the automation build
// of the program (TARNWICK_GUI) started with the command-line arguments `args(folder)` gives
// (`attached`: by startAttachedApp), then `started({ app, scratch: folder })`, whose promise they
// wait for. After them: the program stopped (`mayHaveEnded`: the tests may have ended it, and the
// driver then finds no session to end) and the folder removed.
export function programPerSuite(started, { scratch = null, args = () => [], attached = false, mayHaveEnded = false } = {}) {
  let app
  let folder
  before(async () => {
    assert.ok(process.env.TARNWICK_GUI, 'TARNWICK_GUI names the automation build of the program')
    if (scratch) folder = await mkdtemp(join(tmpdir(), scratch))
    const start = attached ? startAttachedApp : startApp
    app = await start(process.env.TARNWICK_GUI, { args: await args(folder) })
    await started({ app, scratch: folder })
  })
  after(async () => {
    const stopped = app?.stop()
    await (mayHaveEnded ? stopped?.catch(() => {}) : stopped)
    if (folder) await rm(folder, { recursive: true, force: true })
  })
}
