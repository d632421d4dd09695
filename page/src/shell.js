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
