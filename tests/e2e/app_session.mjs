// tarnwick-gui under automation: its one window on a private display, driven through WebDriver,
// with readers for what the page shows.
import { captureWindow, childrenNamed, desktopEnv, startDisplay, startDriver, startInspectedProgram, stopProcess, waitForWindow } from './desktop.mjs'
import { Key, Session, WebDriverError, waitFor } from './webdriver.mjs'
import { xmlText } from '../../page/src/chart/xml-text.js'

// Records the page's conversion calls (generate_chart, or generate_graphviz) (when each was sent and answered, by the page's
// clock) and the text of the last one answered, so a script can tell when the answers have
// caught up with the editor. It wraps the message handlers' shared prototype: the handler
// objects themselves are made afresh on every access.
const TRACK_REGENERATIONS = `
  const handlers = Object.getPrototypeOf(window.webkit.messageHandlers.invoke)
  const post = handlers.postMessage
  const track = (window.tarnwickRegenerations = { calls: [], answered: 0, code: null })
  handlers.postMessage = function (message) {
    const answer = post.call(this, message)
    if (message?.cmd !== 'generate_chart' && message?.cmd !== 'generate_graphviz') return answer
    const call = { sentAt: performance.now(), answeredAt: null }
    track.calls.push(call)
    const settle = () => {
      call.answeredAt = performance.now()
      track.answered += 1
      track.code = message.args.code
    }
    answer.then(settle, settle)
    return answer
  }`

// Runs `start(display, stops)` on a display of its own: `stops` holds what is to be stopped, the
// display last; when the start fails, all of it is stopped.
async function onOwnDisplay(start) {
  const display = await startDisplay()
  const stops = [display.stop]
  try {
    return await start(display.display, stops)
  } catch (failure) {
    for (const stop of stops) await stop()
    throw failure
  }
}

// Starts the automation build of the program at `binary` with the command-line arguments
// `args` and waits until its page has loaded. Resolves with an AppSession; call stop() when done.
export function startApp(binary, { args = [] } = {}) {
  return onOwnDisplay(async (display, stops) => {
    const driver = await startDriver(display)
    stops.unshift(driver.stop)
    const session = await Session.create(driver.url, { 'webkitgtk:browserOptions': { binary, args } })
    const app = new AppSession(display, session, stops)
    await app.pageLoaded()
    return app
  })
}

// Like startApp, but the program is started here, with WebKit's inspector server on, and the
// driver attaches to it: WebDriver ends a session when the page's process is lost, and a
// program attached so takes a new session (reconnect()). `app.pid` is the program's.
export function startAttachedApp(binary, { args = [] } = {}) {
  return onOwnDisplay(async (display, stops) => {
    const { program, inspector } = await startInspectedProgram(binary, args, desktopEnv(display))
    stops.unshift(() => stopProcess(program))
    const driver = await startDriver(display, [`--target=${inspector}`])
    stops.unshift(driver.stop)
    const app = new AppSession(display, null, stops)
    app.pid = program.pid
    app.driverUrl = driver.url
    await app.reconnect()
    return app
  })
}

// The texts of an SVG's <text> elements in document order, XML character references resolved.
export function svgTexts(svg) {
  return [...svg.matchAll(/<text\b[^>]*>([^<]*)<\/text>/g)].map((match) => xmlText(match[1]))
}

const sorted = (texts) => [...texts].sort()

export class AppSession {
  constructor(display, session, stops) {
    this.display = display
    this.session = session
    this.stops = stops
  }

  // Waits until the page has loaded, and tracks its regenerations from then on.
  async pageLoaded() {
    await waitFor('the editor', () => this.session.execute('return !!document.querySelector(".CodeMirror")'))
    await this.session.execute(TRACK_REGENERATIONS)
  }

  // Opens a new session on an attached program (startAttachedApp) once its page has loaded.
  async reconnect() {
    this.session = await waitFor('a session with the program', () => Session.create(this.driverUrl, {}))
    await this.pageLoaded()
  }

  // Kills the page's web process as a crash would and takes a session with the page the program
  // loads again (an attached program only); resolves with the killed process's id.
  async crashPage() {
    const [webProcess] = await childrenNamed(this.pid, 'WebKitWebProcess')
    if (!webProcess) throw new Error('the program has no web view process')
    process.kill(webProcess, 'SIGKILL')
    // WebDriver ends the session with the lost page; the program takes a new one.
    await waitFor('the session to end', () =>
      this.session.execute('return 1').then(
        () => false,
        (failure) => failure instanceof WebDriverError && failure.error === 'invalid session id',
      ),
    )
    await this.reconnect()
    return webProcess
  }

  // What the page shows now: the editor's text; the flowchart pane's picture (a number that
  // tells one picture from the next; null when there is none) and its texts in document order;
  // the pane's error headline or layout failure (null when none); whether every regeneration
  // asked for has been answered, the last one for this text; and whether the picture is that of
  // the last answer, laid out (Save takes it then).
  shown() {
    return this.session.execute(`
      const text = document.querySelector('.CodeMirror').CodeMirror.getValue()
      const container = document.querySelector('#split-1 .container')
      const svg = container.querySelector('#img > svg')
      const message = container.querySelector('.chart-error-headline, .layout-failure')
      const track = window.tarnwickRegenerations
      if (svg && !svg.tarnwickPicture) svg.tarnwickPicture = window.tarnwickPictures = (window.tarnwickPictures ?? 0) + 1
      return {
        text,
        picture: svg ? svg.tarnwickPicture : null,
        texts: svg ? [...svg.querySelectorAll('text')].map((t) => t.textContent) : null,
        error: message ? message.textContent : null,
        caughtUp: track.calls.length === track.answered && (track.answered === 0 || track.code === text),
        current: !document.querySelector('.float-btn').hasAttribute('aria-disabled'),
      }`)
  }

  // Waits until the answers have caught up with the editor and the pane shows the picture whose
  // texts are `texts` (in any order: begin, end, statements, conditions and branch labels)
  // and no error; resolves with shown().
  waitForPicture(texts) {
    return this.#waitForShown(`a flowchart of ${JSON.stringify(texts)}`, (shown) =>
      shown.error === null && shown.texts !== null && sorted(shown.texts).join('\n') === sorted(texts).join('\n'))
  }

  // Waits until the answers have caught up with the editor and the pane shows a picture other
  // than `previous` (shown().picture) and no error; resolves with shown(). Sound after an edit
  // made in one change (a paste, one key press): the throttle's later run gets the same text
  // and so leaves the picture as it is. options: those of waitFor (timeoutMs for a big chart).
  waitForNewPicture(previous, options) {
    return this.#waitForShown('a new flowchart', (shown) => shown.error === null && shown.picture !== null && shown.picture !== previous, options)
  }

  // Waits until the answers have caught up with the editor and the pane shows the picture of the
  // last one and no error; resolves with shown(). Unlike waitForNewPicture, sound when the answer
  // may be the chart shown already (the function charted picked again), once the text changed
  // or a pick asked for the regeneration (it does so at once).
  waitForCurrentPicture(options) {
    return this.#waitForShown('the current flowchart', (shown) => shown.error === null && shown.picture !== null && shown.current, options)
  }

  // Waits until the answers have caught up with the editor, whatever the pane shows (a text
  // without `main` answers with an error); resolves with shown().
  waitForAnswers(options) {
    return this.#waitForShown('the answers to the text', () => true, options)
  }

  // Waits until the answers have caught up with the editor and the pane shows the error text
  // `message` and no picture; resolves with shown().
  waitForError(message) {
    return this.#waitForShown(`the message ${JSON.stringify(message)}`, (shown) => shown.error === message && shown.picture === null)
  }

  #waitForShown(what, wanted, options) {
    return waitFor(what, async () => {
      const shown = await this.shown()
      if (shown.caughtUp && wanted(shown)) return shown
      const { text, error, texts, caughtUp, current } = shown
      throw new Error(`last seen: ${JSON.stringify({ text, caughtUp, current, error, texts })}`)
    }, options)
  }

  // Clicks into the editor's text until the editor has the keyboard focus.
  focusEditor() {
    return waitFor('the editor to have the focus', async () => {
      await this.session.click(await this.session.find('.CodeMirror-code'))
      const focus = await this.session.execute(`
        const active = document.activeElement
        return {
          editor: document.querySelector('.CodeMirror').CodeMirror.hasFocus(),
          page: document.hasFocus(),
          active: active && active.tagName + '.' + active.className,
        }`)
      if (focus.editor) return true
      throw new Error(`focus: ${JSON.stringify(focus)}`)
    })
  }

  // Clicks into the editor's text, then types `keys` (see Session.pressKeys) as real key presses.
  async typeInEditor(...keys) {
    await this.focusEditor()
    await this.session.pressKeys(...keys)
  }

  // Selects the whole text with Ctrl+A and deletes it with Backspace.
  clearEditor() {
    return this.typeInEditor([Key.control, 'a'], Key.backspace)
  }

  // Replaces the editor's whole text in one change, the way a paste does.
  setEditorText(text) {
    return this.session.execute('document.querySelector(".CodeMirror").CodeMirror.setValue(arguments[0])', text)
  }

  // Resolves once a frame holding the pane's picture as it is now has been drawn.
  picturePainted() {
    return this.session.executeAsync(`
      const done = arguments[arguments.length - 1]
      requestAnimationFrame(() => requestAnimationFrame(() => done(true)))`)
  }

  // The X window of the application, found by its title.
  window() {
    return waitForWindow(this.display, 'tarnwick')
  }

  async screenshot(file) {
    await captureWindow(this.display, await this.window(), file)
  }

  // Ends the session, which ends the program, then the driver and the display.
  async stop() {
    try {
      await this.session.close()
    } catch (failure) {
      // The driver closes the window first and may then report that it has gone.
      if (!(failure instanceof WebDriverError && failure.error === 'no such window')) throw failure
    } finally {
      for (const stop of this.stops) await stop()
    }
  }
}
