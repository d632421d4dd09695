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
export async function saveDialog({ title, filters }) {
  return (await post('saveDialog', { title, filters })) ?? null
}

// Writes `contents` as UTF-8 to `path` (the path the save dialog answered last); resolves with null.
export async function writeTextFile(path, contents) {
  await post('writeTextFile', { path, contents })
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
