// The layout thread's Graphviz is slow for its first few dozen layouts: the engine compiles and
// optimises the WebAssembly functions as they are first called and grow hot. In a fresh worker
// the sample's 4 boxes took 25–60 ms a layout for the first ten layouts and about 1 ms from the
// twentieth on; a 200-statement chart after those took 115 ms at first and 25–30 ms from its
// fifteenth layout on (the earlier build, Graphviz on the page's thread, took about 45 ms from
// the first). A key typed would wait for that. So once a worker has answered a chart that it
// laid out quickly enough, it rehearses that layout in its idle time, one run a task, until the
// runs stop getting faster; a job that comes meanwhile goes first, and the rehearsal goes on
// after the next chart. A chart no bigger than one rehearsed to the end, or than the one being
// rehearsed, is not rehearsed.

export const WARM_UP_LIMITS = {
  // Charts laid out more slowly than this are not rehearsed: one run is all a job can have to
  // wait for.
  slowestMs: 120,
  // The rehearsals of a chart end after this many runs in a row none of which was a tenth
  // faster than its fastest run before, or after `most` runs.
  steady: 5,
  most: 30,
  // A worker's rehearsals take no more than this in all.
  budgetMs: 2000,
}

// rehearse(dot): a promise of one layout of `dot` as a job makes it, its boxes sized afresh;
// later(step): runs step in a task of its own and answers a function that cancels it; now():
// milliseconds.
export function createWarmUp({ rehearse, later = defaultLater, now = () => performance.now(), limits = WARM_UP_LIMITS }) {
  let spentMs = 0
  // The boxes of the biggest chart rehearsed until its runs were steady.
  let warmBoxes = 0
  // The chart being rehearsed: { dot, boxes, runs, fastest, steady }.
  let chart = null
  let pending = null
  let running = false
  let paused = false

  function finish(steadied) {
    if (steadied) warmBoxes = Math.max(warmBoxes, chart.boxes)
    chart = null
  }

  function next() {
    pending = later(async () => {
      pending = null
      running = true
      const started = now()
      try {
        await rehearse(chart.dot)
      } catch {
        // A text Graphviz fails on warms nothing; the jobs report their own failures.
        running = false
        return finish(false)
      }
      running = false
      const ms = now() - started
      spentMs += ms
      chart.runs++
      if (ms < 0.9 * chart.fastest) {
        chart.fastest = ms
        chart.steady = 0
      } else {
        chart.steady++
      }
      if (chart.steady >= limits.steady || chart.runs >= limits.most) return finish(true)
      if (spentMs < limits.budgetMs && !paused) next()
    })
  }

  return {
    // After the layout of `dot`, a chart of `boxes` boxes, was answered; it took `ms`.
    answered(dot, boxes, ms) {
      paused = false
      if (pending || running || spentMs >= limits.budgetMs) return
      // A bigger chart takes the place of the one rehearsed (typing into that one changes little).
      if (ms <= limits.slowestMs && boxes > Math.max(warmBoxes, chart?.boxes ?? 0)) chart = { dot, boxes, runs: 0, fastest: ms, steady: 0 }
      if (chart) next()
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
