// The real window under the desktop's dark preference (GTK's prefer-dark setting, as a user's
// settings.ini states it): the web view reports it to the page, the editor, the panes and the
// chart go dark, and the saved SVG stays black on white.
// Run: TARNWICK_GUI=path/to/tarnwick-gui-automation node --test dark_theme.test.mjs
import assert from 'node:assert/strict'
import { mkdir, mkdtemp, readFile, rm, writeFile } from 'node:fs/promises'
import { tmpdir } from 'node:os'
import { join } from 'node:path'
import { after, before, describe, it } from 'node:test'
import { answerFileChooser } from './desktop.mjs'
import { startApp } from './app_session.mjs'
import { waitFor } from './webdriver.mjs'
import { pageColoursScript } from '../../page/test/page-colours.mjs'

describe('the dark theme in the real window', () => {
  let app
  let scratch
  const environment = {}
  before(async () => {
    assert.ok(process.env.TARNWICK_GUI, 'TARNWICK_GUI names the automation build of the program')
    scratch = await mkdtemp(join(tmpdir(), 'tarnwick-e2e-'))
    await mkdir(join(scratch, 'config', 'gtk-3.0'), { recursive: true })
    await writeFile(join(scratch, 'config', 'gtk-3.0', 'settings.ini'), '[Settings]\ngtk-application-prefer-dark-theme=1\n')
    for (const name of ['XDG_CONFIG_HOME', 'GTK_THEME']) environment[name] = process.env[name]
    process.env.XDG_CONFIG_HOME = join(scratch, 'config')
    delete process.env.GTK_THEME
    app = await startApp(process.env.TARNWICK_GUI)
    await waitFor('the first flowchart', async () => (await app.shown()).picture !== null)
  })
  after(async () => {
    await app?.stop()
    for (const [name, value] of Object.entries(environment)) {
      if (value === undefined) delete process.env[name]
      else process.env[name] = value
    }
    if (scratch) await rm(scratch, { recursive: true, force: true })
  })

  it('shows the editor, the panes and the chart dark', async () => {
    const shown = await app.session.execute(pageColoursScript)
    assert.equal(shown.reported, true)
    assert.equal(shown.editorTheme, 'cm-s-material-darker')
    assert.equal(shown.editor, 'rgb(33, 33, 33)')
    assert.equal(shown.page, 'rgb(24, 24, 24)')
    assert.equal(shown.text, 'rgb(224, 224, 224)')
    assert.equal(shown.divider, 'rgb(42, 42, 42)')
    assert.equal(shown.saveButton, 'rgb(58, 58, 58)')
    assert.equal(shown.chart, 'invert(0.87) hue-rotate(180deg)')
  })

  it('saves the chart black on white', async () => {
    const file = join(scratch, 'dark.svg')
    await app.session.click(await app.session.find('.float-btn'))
    await answerFileChooser(app.display, 'Save your SVG file', file)
    const saved = await waitFor('the saved file', () => readFile(file, 'utf8'))
    assert.match(saved, /^<\?xml [\s\S]*<\/svg>\n$/)
    assert.doesNotMatch(saved, /#212121|#dedede|rgb\(/)
    assert.match(saved, /<polygon fill="white" stroke="none"/)
    assert.match(saved, /stroke="black"/)
  })
})
