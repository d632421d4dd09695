// Wraps `run` so that a burst of calls runs it at once when the last run is more than
// `interval` ms ago, and always once more `interval` ms after the latest call: each call
// replaces the pending timer, so the trailing run sees the final state.
export function throttleBothEdges(run, interval) {
  let lastRun = -Infinity
  let timer = null
  const fire = () => {
    lastRun = performance.now()
    run()
  }
  const call = () => {
    clearTimeout(timer)
    if (performance.now() - lastRun > interval) fire()
    timer = setTimeout(fire, interval)
  }
  call.cancel = () => clearTimeout(timer)
  return call
}
