// One key typed into the editor of the real window, timed with the page's own clock: from its
// keydown event to the first animation frame after the editor's lines changed.
import { Key, waitFor } from './webdriver.mjs'

// Arms the page for one key: the keydown time, the frame after the lines changed, and whether
// the chart pane was still laying out at that frame.
const ARM_TYPING = `
  const result = (window.tarnwickTyping = { done: false })
  document.addEventListener('keydown', () => { result.keyAt = performance.now() }, { capture: true, once: true })
  const observer = new MutationObserver(() => {
    if (result.keyAt === undefined) return
    observer.disconnect()
    requestAnimationFrame(() => {
      result.drawnAt = performance.now()
      result.laying = !!document.querySelector('.layout-progress')
      result.done = true
    })
  })
  observer.observe(document.querySelector('#split-0 .CodeMirror-code'), { subtree: true, childList: true, characterData: true })`

// Types key number `i` (alternately "x" and Backspace, so the text comes back) and answers
// { keyAt, drawnAt, laying, latency } in ms of the page's clock. `options` go to waitFor.
export async function timeOneKey(app, i, options) {
  await app.session.execute(ARM_TYPING)
  await app.session.pressKeys(i % 2 === 0 ? 'x' : Key.backspace)
  const result = await waitFor('the drawn key', async () => {
    const state = await app.session.execute('return window.tarnwickTyping')
    if (state.done) return state
    throw new Error(`last seen: ${JSON.stringify(state)}`)
  }, options)
  return { ...result, latency: result.drawnAt - result.keyAt }
}
