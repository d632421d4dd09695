// Wraps `run` so that a call runs it at once when the last run is more than `interval` ms ago,
// and a call that does not (one of a burst) runs it `interval` ms after the latest such call:
// each replaces the pending timer, so that trailing run sees the final state. A call that ran
// at once leaves nothing to run after it, so an isolated call runs once.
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
    else timer = setTimeout(fire, interval)
  }
  call.cancel = () => clearTimeout(timer)
  return call
}
