// The program for the tests of one describe(), as node --test runs them.
import assert from 'node:assert/strict'
import { mkdtemp, rm, writeFile } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { after, before } from 'node:test'
import { startApp, startAttachedApp } from './app_session.mjs'

// Before the tests: a fresh folder (when `scratch` gives its name's start), the automation build
// of the program (TARNWICK_GUI) started with the command-line arguments `args(folder)` gives, or
// with the one file `opens` ([name, text]) written in the folder (`attached`: by
// startAttachedApp), then `started({ app, scratch: folder })`, whose promise they wait for.
// After them: the program stopped (`mayHaveEnded`: the tests may have ended it, and the driver
// then finds no session to end) and the folder removed.
export function programPerSuite(started, { scratch = null, opens = null, args = () => [], attached = false, mayHaveEnded = false } = {}) {
  let app
  let folder
  const commandLine = async () => {
    if (!opens) return args(folder)
    const file = join(folder, opens[0])
    await writeFile(file, opens[1])
    return [file]
  }
  before(async () => {
    assert.ok(process.env.TARNWICK_GUI, 'TARNWICK_GUI names the automation build of the program')
    if (scratch) folder = await mkdtemp(join(tmpdir(), scratch))
    const start = attached ? startAttachedApp : startApp
    app = await start(process.env.TARNWICK_GUI, { args: await commandLine() })
    await started({ app, scratch: folder })
  })
  after(async () => {
    const stopped = app?.stop()
    await (mayHaveEnded ? stopped?.catch(() => {}) : stopped)
    if (folder) await rm(folder, { recursive: true, force: true })
  })
}
