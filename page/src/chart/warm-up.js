// The layout thread's Graphviz is slow for its first few dozen layouts: the engine compiles and
// optimises the WebAssembly functions as they are first called and grow hot, so in a fresh
// worker the sample's 4 boxes took 25–60 ms a layout for the first ten layouts and about 1 ms
// from the twentieth on. A key typed into a small function would wait for that. So once a
// worker has answered the layout of a small chart, it rehearses that layout in its idle time,
// one run a task, until it has made enough; a job that comes meanwhile goes first, and the
// rehearsal goes on after the next small chart.

// Layouts rehearsed per worker, and the largest chart (in boxes) rehearsed: one run of it, cold,
// is all a job can have to wait for.
export const REHEARSALS = 24
export const REHEARSED_BOXES = 40

// rehearse(dot): a promise of one layout of `dot` as a job makes it, its boxes sized afresh;
// later(step): runs step in a task of its own and answers a function that cancels it.
export function createWarmUp({ rehearse, later = defaultLater, rehearsals = REHEARSALS, largest = REHEARSED_BOXES }) {
  let left = rehearsals
  // The next rehearsal's cancel function while one waits for its task; whether one runs.
  let pending = null
  let running = false
  let paused = false

  function next(dot) {
    pending = later(async () => {
      pending = null
      running = true
      try {
        await rehearse(dot)
        left--
      } catch {
        // A text Graphviz fails on warms nothing; the jobs report their own failures.
        left = 0
      }
      running = false
      if (left > 0 && !paused) next(dot)
    })
  }

  return {
    // After the layout of `dot`, a chart of `boxes` boxes, was answered.
    answered(dot, boxes) {
      paused = false
      if (left > 0 && boxes <= largest && !pending && !running) next(dot)
    },
    // A job came: no rehearsal starts before it has been answered.
    interrupt() {
      paused = true
      pending?.()
      pending = null
    },
  }
}

function defaultLater(run) {
  const timer = setTimeout(run, 0)
  return () => clearTimeout(timer)
}
