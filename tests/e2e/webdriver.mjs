// A small W3C WebDriver client over plain HTTP: just the calls the end-to-end suite needs.

// Key codes of the WebDriver key table used by callers.
export const Key = Object.freeze({
  backspace: '\uE003',
  tab: '\uE004',
  enter: '\uE007',
  shift: '\uE008',
  control: '\uE009',
  escape: '\uE00C',
  end: '\uE010',
  home: '\uE011',
  left: '\uE012',
  up: '\uE013',
  down: '\uE015',
  down: '\uE015',
})

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf'

// Thrown for any failed command; `error` is WebDriver's error code ("no such element", ...).
export class WebDriverError extends Error {
  constructor(command, error, message) {
    super(`${command}: ${error}${message ? `: ${message}` : ''}`)
    this.error = error
  }
}

async function call(base, method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { 'content-type': 'application/json; charset=utf-8' },
    body: body === undefined ? undefined : JSON.stringify(body),
  })
  const { value } = await response.json()
  if (!response.ok) throw new WebDriverError(`${method} ${path}`, value?.error, value?.message)
  return value
}

// Polls `probe` until it yields a truthy value and returns it; fails after `timeoutMs` with
// `what` and the last probe failure, so a slow machine only makes the wait longer.
export async function waitFor(what, probe, { timeoutMs = 60000, intervalMs = 50 } = {}) {
  const deadline = Date.now() + timeoutMs
  let lastFailure = null
  for (;;) {
    try {
      const value = await probe()
      if (value) return value
    } catch (failure) {
      lastFailure = failure
    }
    if (Date.now() > deadline) {
      throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}${lastFailure ? ` (${lastFailure.message})` : ''}`)
    }
    await new Promise((resolve) => setTimeout(resolve, intervalMs))
  }
}

// Answers once the driver at `base` (http://host:port) takes commands.
export async function waitForDriver(base) {
  await waitFor(`WebDriver at ${base}`, async () => (await call(base, 'GET', '/status')).ready)
}

// One automation session: the browsing context of the program the driver started.
export class Session {
  static async create(base, capabilities) {
    const { sessionId } = await call(base, 'POST', '/session', { capabilities: { alwaysMatch: capabilities } })
    return new Session(base, sessionId)
  }

  constructor(base, id) {
    this.base = base
    this.path = `/session/${id}`
  }

  command(method, path, body) {
    return call(this.base, method, this.path + path, body)
  }

  // The element reference of the first match of `css`; fails with "no such element".
  async find(css) {
    const found = await this.command('POST', '/element', { using: 'css selector', value: css })
    return found[ELEMENT]
  }

  click(element) {
    return this.command('POST', `/element/${element}/click`, {})
  }

  // Clicks `element` with the pointer at (x, y) CSS pixels from its centre.
  async clickAt(element, x, y) {
    const origin = { [ELEMENT]: element }
    const actions = [
      { type: 'pointerMove', origin, x: Math.round(x), y: Math.round(y) },
      { type: 'pointerDown', button: 0 },
      { type: 'pointerUp', button: 0 },
    ]
    await this.command('POST', '/actions', { actions: [{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions }] })
    await this.command('DELETE', '/actions')
  }

  // Runs `script` (a function body) in the page with `args`; returns its value.
  execute(script, ...args) {
    return this.command('POST', '/execute/sync', { script, args })
  }

  // Like execute, but the script's last argument is a callback that delivers the result.
  executeAsync(script, ...args) {
    return this.command('POST', '/execute/async', { script, args })
  }

  // Types `keys` as real key presses into whatever has the focus: a string character by
  // character, an array as one chord (all pressed in order, then released in reverse).
  async pressKeys(...keys) {
    const chord = (chordKeys) => [
      ...chordKeys.map((value) => ({ type: 'keyDown', value })),
      ...[...chordKeys].reverse().map((value) => ({ type: 'keyUp', value })),
    ]
    const actions = keys.flatMap((item) => (Array.isArray(item) ? chord(item) : [...item].flatMap((key) => chord([key]))))
    await this.command('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard', actions }] })
    await this.command('DELETE', '/actions')
  }

  async close() {
    await this.command('DELETE', '')
  }
}
