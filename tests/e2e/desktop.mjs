// The desktop the application runs on in tests: a private Xvfb display, WebKitGTK's WebDriver
// and xdotool for the native windows that WebDriver cannot reach (the save dialog).
import { execFile, spawn } from 'node:child_process'
import { once } from 'node:events'
import { readFile, readdir, readlink } from 'node:fs/promises'
import { createServer } from 'node:net'
import { promisify } from 'node:util'
import { waitFor, waitForDriver } from './webdriver.mjs'

const run = promisify(execFile)

// Starts Xvfb on a display it picks itself (-displayfd), so parallel runs never race for one,
// with the keyboard's auto-repeat off (-r): a key the X server holds down must not type on into
// the window that has the focus (see pressInWindow). Resolves with { display, stop }. Xvfb's
// complaints about the numbers it skipped are shown only if it fails.
export async function startDisplay({ width = 1280, height = 1024 } = {}) {
  const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp', '-r'], {
    stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
  })
  let complaints = ''
  xvfb.stderr.on('data', (chunk) => (complaints += chunk))
  let number = ''
  for await (const chunk of xvfb.stdio[3]) {
    number += chunk
    if (number.includes('\n')) break
  }
  if (!/^\d+\n/.test(number)) throw new Error(`Xvfb did not start: ${complaints}`)
  return { display: `:${number.trim()}`, stop: () => stopProcess(xvfb) }
}

export async function stopProcess(child) {
  if (child.exitCode !== null || child.signalCode !== null) return
  child.kill('SIGTERM')
  await once(child, 'exit')
}

// A local TCP port that is free now. Another process may take it before the program it is meant
// for binds it: see startInspectedProgram.
async function freePort() {
  const server = createServer().listen(0, '127.0.0.1')
  await once(server, 'listening')
  const { port } = server.address()
  server.close()
  await once(server, 'close')
  return port
}

// The TCP ports the process `pid` listens on (IPv4 and IPv6), as Linux shows them: the
// listening sockets of /proc/PID/net/tcp and tcp6 whose inode is one of the process's files.
export async function listeningPorts(pid) {
  const sockets = new Set()
  for (const fd of await readdir(`/proc/${pid}/fd`)) {
    const target = await readlink(`/proc/${pid}/fd/${fd}`).catch(() => '')
    const socket = /^socket:\[(\d+)\]$/.exec(target)
    if (socket) sockets.add(socket[1])
  }
  const LISTEN = '0A'
  const ports = new Set()
  for (const table of ['tcp', 'tcp6']) {
    for (const line of (await readFile(`/proc/${pid}/net/${table}`, 'utf8')).split('\n').slice(1)) {
      const [, local, , state, , , , , , inode] = line.trim().split(/\s+/)
      if (state === LISTEN && sockets.has(inode)) ports.add(parseInt(local.split(':').pop(), 16))
    }
  }
  return [...ports]
}

// Resolves as `waiting` does, or rejects once `child` has exited: with `name` and the exit code,
// and what it wrote to its standard error if `complaints` gives that.
function whileRunning(child, name, waiting, complaints = () => '') {
  const exited = once(child, 'exit').then(([code, signal]) =>
    Promise.reject(new Error(`${name} exited with ${code ?? signal} ${complaints()}`.trim())))
  return Promise.race([waiting, exited])
}

// The environment of every program started on `display`: GSettings kept in memory and no
// accessibility bus, since the test machine has no session bus; and WebKit painting on the
// CPU. Xvfb has no GPU, so WebKit's GPU painting runs on Mesa's software rasteriser, which
// crashed the web process (SIGSEGV in swrast_dri.so) in about one run of the suite in forty.
export function desktopEnv(display) {
  return {
    ...process.env,
    DISPLAY: display,
    GDK_BACKEND: 'x11',
    GSETTINGS_BACKEND: 'memory',
    NO_AT_BRIDGE: '1',
    WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1',
  }
}

// Starts WebKitWebDriver for programs on `display`, with `args` added to its command line.
// It listens on a port the system gives it (port 0), read back from the running driver, so no
// other process can take the port between its choice and the driver's bind. Resolves with
// { url, stop }.
export async function startDriver(display, args = []) {
  const driver = spawn('WebKitWebDriver', ['--port=0', ...args], { env: desktopEnv(display), stdio: ['ignore', 'ignore', 'inherit'] })
  try {
    const listening = waitFor('WebKitWebDriver to listen', async () => (await listeningPorts(driver.pid))[0])
    const url = `http://127.0.0.1:${await whileRunning(driver, 'WebKitWebDriver', listening)}`
    await whileRunning(driver, 'WebKitWebDriver', waitForDriver(url))
    return { url, stop: () => stopProcess(driver) }
  } catch (failure) {
    await stopProcess(driver)
    throw failure
  }
}

// Starts `binary` with `args` in the environment `env` and WebKit's inspector server on a local
// port, and waits until the program itself listens there. Its port must be given beforehand;
// when another process has taken it meanwhile the program says so and runs on without the
// server, and it is started once more on another port. Resolves with { program, inspector },
// the address to attach WebKitWebDriver to (--target).
export async function startInspectedProgram(binary, args, env) {
  const BIND_FAILED = 'Failed to start remote inspector server'
  for (let start = 1; ; start++) {
    const port = await freePort()
    const inspector = `127.0.0.1:${port}`
    const program = spawn(binary, args, { env: { ...env, WEBKIT_INSPECTOR_SERVER: inspector }, stdio: ['ignore', 'ignore', 'pipe'] })
    let complaints = ''
    program.stderr.on('data', (chunk) => {
      complaints += chunk
      process.stderr.write(chunk)
    })
    try {
      const bound = waitFor(`the inspector server on ${inspector}`, async () =>
        complaints.includes(BIND_FAILED) ? 'taken' : (await listeningPorts(program.pid)).includes(port) && 'listening')
      if ((await whileRunning(program, binary, bound, () => complaints)) === 'listening') return { program, inspector }
      if (start === 5) throw new Error(`${binary}: ${complaints}`)
    } catch (failure) {
      await stopProcess(program)
      throw failure
    }
    await stopProcess(program)
  }
}

// Runs xdotool on `display`; resolves with its trimmed output, or '' when it found nothing.
// A window that goes away while `search` walks the window tree (GTK makes and drops windows as
// dialogs open and close) stops xdotool with an X error (BadWindow) and no output, which says
// nothing about the windows sought: such a search is walked again until one walk completes.
export async function xdotool(display, ...args) {
  for (let walk = 1; ; walk++) {
    try {
      const { stdout } = await run('xdotool', args, { env: desktopEnv(display) })
      return stdout.trim()
    } catch (failure) {
      if (args[0] !== 'search' || !/X Error/.test(failure.stderr ?? '')) return ''
      if (walk === 100) throw new Error(`xdotool ${args.join(' ')}: ${failure.stderr}`)
    }
  }
}

// Presses and releases `key` in the window `windowId` on `display`. xdotool's key --window sends
// a key through XTEST while that window has the focus and as an event to the window otherwise,
// deciding again for the release: a key that closes its window (Return in a dialog) moves the
// focus before the release, which then goes to the closed window as an event, and the X server
// holds the key down (with auto-repeat on it typed Return into the editor until the test timed
// out). So the key is released through XTEST too; the server ignores the release of a key it
// does not hold.
export async function pressInWindow(display, windowId, key) {
  await xdotool(display, 'key', '--window', windowId, key)
  await xdotool(display, 'keyup', key)
}

// Resolves with the id of the first window on `display` titled exactly `title`, once one is mapped.
export function waitForWindow(display, title, options) {
  return waitFor(`a window titled "${title}"`, async () => {
    const ids = await xdotool(display, 'search', '--onlyvisible', '--name', `^${escapeRegExp(title)}$`)
    return ids.split('\n')[0]
  }, options)
}

function escapeRegExp(text) {
  return text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')
}

// Answers GTK's file chooser titled `title` with `path`: types it into the name field, which
// has the focus in a save dialog (an open dialog shows its location field first, with `open`),
// and presses Return until the dialog has gone (the chooser ignores Return while it is still
// completing the typed folder). With `replace`, the chooser's question whether to replace the
// existing file is answered with its default, Replace. With `path` null, the dialog's own
// suggestion (its folder and file name) is taken.
export async function answerFileChooser(display, title, path, { replace = false, open = false } = {}) {
  const dialog = await waitForWindow(display, title)
  await xdotool(display, 'windowfocus', '--sync', dialog)
  if (path !== null) {
    if (open) await xdotool(display, 'key', '--clearmodifiers', 'ctrl+l')
    await xdotool(display, 'key', '--clearmodifiers', 'ctrl+a')
    await xdotool(display, 'type', '--delay', '10', path)
  }
  await waitFor(`the dialog "${title}" to close`, async () => {
    const open = await xdotool(display, 'search', '--onlyvisible', '--name', `^${escapeRegExp(title)}$`)
    if (!open) return true
    const question = replace ? await replaceQuestion(display) : null
    if (question) {
      await xdotool(display, 'windowfocus', '--sync', question)
      await xdotool(display, 'key', 'Return')
    } else {
      await pressInWindow(display, dialog, 'Return')
    }
    await new Promise((resolve) => setTimeout(resolve, 250))
    return false
  })
}

// The chooser's untitled message window asking whether to replace a file, if it is shown.
async function replaceQuestion(display) {
  const screen = (await xdotool(display, 'getdisplaygeometry')).replace(' ', 'x')
  for (const id of (await xdotool(display, 'search', '--onlyvisible', '--name', '^$')).split('\n')) {
    const geometry = /Geometry: (\d+)x(\d+)/.exec(await xdotool(display, 'getwindowgeometry', id))
    if (!geometry) continue
    const [width, height] = [Number(geometry[1]), Number(geometry[2])]
    // Not the root window, nor GTK's 1 x 1 helper windows.
    if (width > 100 && height > 50 && `${width}x${height}` !== screen) return id
  }
  return null
}

// Writes a PNG of the window `windowId` on `display` to `file` (ImageMagick's import).
export async function captureWindow(display, windowId, file) {
  await run('import', ['-window', windowId, file], { env: desktopEnv(display) })
}

// The pids of the live children of `pid` whose command name is `name` (as ps shows it, cut to
// 15 characters); a killed child stays a zombie until it is reaped.
export async function childrenNamed(pid, name) {
  const { stdout } = await run('ps', ['--ppid', String(pid), '-o', 'pid=,stat=,comm='])
  return stdout
    .split('\n')
    .map((line) => line.trim().split(/\s+/))
    .filter(([, stat, comm]) => !stat?.startsWith('Z') && comm === name.slice(0, 15))
    .map(([child]) => Number(child))
}

// Drags the file `file` from a window of the drag source helper (`dragFileSource`, at x = 900)
// into the application's editor pane with the mouse, as from a file manager. Resolves with the
// helper's reports ("ready", "drag-begin", "drag-failed REASON", "drag-end").
export async function dragFileOnto(display, dragFileSource, file) {
  const env = desktopEnv(display)
  const source = spawn(dragFileSource, [file], { env, stdio: ['ignore', 'pipe', 'inherit'] })
  let reported = ''
  source.stdout.on('data', (chunk) => (reported += chunk))
  const reports = () => reported.split('\n').filter(Boolean)
  const pointer = (...args) => run('xdotool', args, { env })
  try {
    await waitFor('the drag source to be shown', () => reports().includes('ready'))
    await waitForWindow(display, 'drag source')
    await pointer('mousemove', '1000', '100')
    await pointer('mousedown', '1')
    // The pauses let GTK see a moving pointer, as from a hand.
    for (const x of [980, 950, 900, 800, 600, 400, 200, 150]) {
      await pointer('mousemove', String(x), '120')
      await new Promise((resolve) => setTimeout(resolve, 100))
    }
    await waitFor('the drag to begin', () => reports().includes('drag-begin'))
    await pointer('mouseup', '1')
    await waitFor('the drag to end', () => reports().includes('drag-end'))
    return reports()
  } finally {
    await stopProcess(source)
  }
}
