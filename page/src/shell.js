// The desktop shell's page services. Everything that knows how the page reaches the native
// side lives here, so a port to another web view changes only this file.

// WebKit rejects a call with an Error whose message is the native failure text; callers get
// that text alone, as a string.
function failureText(reason) {
  return reason instanceof Error ? reason.message : String(reason)
}

async function post(handler, message) {
  try {
    return await window.webkit.messageHandlers[handler].postMessage(message)
  } catch (reason) {
    throw failureText(reason)
  }
}

// Runs the native command `cmd`; resolves with its text result, rejects with its failure text.
export function invoke(cmd, args) {
  return post('invoke', { cmd, args })
}

// Opens the native save dialog; resolves with the chosen path, or null when the user cancelled.
// `name` is the file name it suggests; a dialog of `kind` 'chart' opens in the folder the last
// chart was saved to in this run.
export async function saveDialog({ title, filters, name, kind }) {
  const message = { title, filters }
  if (name) Object.assign(message, { name, kind })
  return (await post('saveDialog', message)) ?? null
}

// Writes `contents` as UTF-8 to `path` (the path the save dialog answered last); resolves with null.
export async function writeTextFile(path, contents) {
  await post('writeTextFile', { path, contents })
  return null
}

// Draws `svg` as a PNG of `scale` pixels per CSS pixel, or as a vector PDF (`format` 'png' or
// 'pdf'), and writes it to `path` (the path the save dialog answered last); resolves with null.
export async function writePicture(path, svg, format, scale = 1) {
  await post('writePicture', { path, svg, format, scale })
  return null
}

// Puts the picture of `svg`, drawn as a PNG of `scale` pixels per CSS pixel, on the clipboard.
export async function copyPicture(svg, scale = 1) {
  await post('copyPicture', { svg, scale })
  return null
}

// Puts `text` on the clipboard.
export async function copyText(text) {
  await post('copyText', { text })
  return null
}

// Makes a request of the application's document handler ("open", "save", ...); resolves with
// its answer (JSON text), rejects with its failure text.
export function documentRequest(action, args) {
  return post('document', { action, args })
}

// What the application calls in the page: receive(name, detail) hands over an event, answer(name)
// gives back what a provider returns. One handler per name; a later one replaces it.
const eventHandlers = new Map()
const answerProviders = new Map()
window.tarnwickShell = {
  receive(name, detail) {
    eventHandlers.get(name)?.(detail)
  },
  answer(name) {
    const provide = answerProviders.get(name)
    if (!provide) throw new Error(`the page has no answer for ${name}`)
    return provide()
  },
}

// Calls `handler(detail)` for each event `name` of the application; returns the function that
// stops it.
export function onShellEvent(name, handler) {
  eventHandlers.set(name, handler)
  return () => eventHandlers.get(name) === handler && eventHandlers.delete(name)
}

// Answers the application's question `name` with `provide()`; returns the function that stops it.
export function provideAnswer(name, provide) {
  answerProviders.set(name, provide)
  return () => answerProviders.get(name) === provide && answerProviders.delete(name)
}
