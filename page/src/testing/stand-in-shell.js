// A stand-in for the desktop shell's message handlers, for tests in jsdom.
import { vi } from 'vitest'

// answers: { invoke, saveDialog, writeTextFile, writePicture, copyPicture, copyText, document },
// each an async function of the posted message.
export function installStandInShell(answers) {
  const handlers = {}
  for (const name of ['invoke', 'saveDialog', 'writeTextFile', 'writePicture', 'copyPicture', 'copyText', 'document']) {
    handlers[name] = { postMessage: vi.fn(answers[name] ?? (async () => null)) }
  }
  window.webkit = { messageHandlers: handlers }
  return handlers
}
