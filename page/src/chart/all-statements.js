// Whether the chart shows every statement: the window's setting for its session. sessionStorage
// outlives a reload of the page, also the one after its web process was lost, and the window's
// ephemeral web context drops it when the program ends.
import { ref, watch } from 'vue'

const KEY = 'tarnwick.allStatements'

// A ref of the setting, read from `storage` and written back on every change; a storage that
// refuses (or none) leaves the setting off and for this page only.
export function allStatementsSetting(storage = globalThis.sessionStorage) {
  const on = ref(read(storage))
  watch(on, (value) => {
    try {
      storage?.setItem(KEY, value ? 'on' : 'off')
    } catch {
      // Kept for this page only.
    }
  })
  return on
}

function read(storage) {
  try {
    return storage?.getItem(KEY) === 'on'
  } catch {
    return false
  }
}
