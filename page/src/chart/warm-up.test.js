import { describe, expect, it } from 'vitest'
import { createWarmUp } from './warm-up.js'

const LIMITS = { slowestMs: 100, steady: 2, most: 6, budgetMs: 1000 }

// A worker's idle time: tasks run when the test says so (a cancelled one never runs), each
// rehearsal takes the time the test gives for it (by default 10 ms), and a rehearsal of a text
// with "bad" in it fails.
function warmUp({ durations = [], limits = LIMITS } = {}) {
  const tasks = []
  const rehearsed = []
  let clock = 0
  const warm = createWarmUp({
    rehearse: async (dot) => {
      rehearsed.push(dot)
      clock += durations[rehearsed.length - 1] ?? 10
      if (dot.includes('bad')) throw new Error('syntax error in line 1')
    },
    later(run) {
      const task = { run, cancelled: false }
      tasks.push(task)
      return () => (task.cancelled = true)
    },
    now: () => clock,
    limits,
  })
  return {
    warm,
    rehearsed,
    waiting: () => tasks.filter((task) => !task.cancelled).length,
    // Runs the first waiting task, or all of them and those they queue.
    async runOne() {
      const task = tasks.shift()
      if (task && !task.cancelled) await task.run()
    },
    async drain() {
      while (tasks.length > 0) await this.runOne()
    },
  }
}

describe('the layout thread warming up', () => {
  it('rehearses a chart it laid out quickly, one run a task, until its runs stop getting faster', async () => {
    // Fastest 40, then 30 (a quarter faster), 28 and 29 (neither a tenth faster): steady after two.
    const idle = warmUp({ durations: [40, 30, 28, 29, 5] })
    idle.warm.answered('digraph { a }', 4, 50)
    expect(idle.rehearsed).toEqual([])
    await idle.runOne()
    expect(idle.rehearsed).toEqual(['digraph { a }'])
    expect(idle.waiting()).toBe(1)
    await idle.drain()
    expect(idle.rehearsed).toHaveLength(4)
  })

  it.each([
    ['a chart laid out too slowly', [['digraph { slow }', 50, 101]], 0],
    ['a chart no bigger than one rehearsed to the end', [['digraph { a }', 50, 10], ['digraph { b }', 50, 10]], LIMITS.steady],
    ['a chart bigger than one rehearsed to the end', [['digraph { a }', 50, 10], ['digraph { bigger }', 51, 10]], 2 * LIMITS.steady],
  ])('for %s: rehearsals in all as expected', async (_, charts, expected) => {
    const idle = warmUp()
    for (const [dot, boxes, ms] of charts) {
      idle.warm.answered(dot, boxes, ms)
      await idle.drain()
    }
    expect(idle.rehearsed).toHaveLength(expected)
  })

  it('stops for a job and goes on after the next chart; a bigger chart takes the place of the one rehearsed', async () => {
    const idle = warmUp({ durations: [40, 30, 20, 10, 10, 10, 10, 10] })
    idle.warm.answered('digraph { a }', 4, 50)
    await idle.runOne()
    idle.warm.interrupt()
    await idle.drain()
    expect(idle.rehearsed).toEqual(['digraph { a }'])
    // Typing into the chart rehearsed: it goes on with the chart it had.
    idle.warm.answered('digraph { a2 }', 4, 50)
    await idle.runOne()
    idle.warm.interrupt()
    idle.warm.answered('digraph { big }', 200, 90)
    await idle.drain()
    expect(idle.rehearsed).toEqual(['digraph { a }', 'digraph { a }', 'digraph { big }', 'digraph { big }', 'digraph { big }', 'digraph { big }'])
  })

  it('ends a chart after the most runs, and all rehearsals once the budget is spent', async () => {
    // Each run a quarter faster than the one before: never steady.
    const falling = Array.from({ length: 20 }, (_, i) => 90 * 0.75 ** i)
    const endless = warmUp({ durations: falling })
    endless.warm.answered('digraph { a }', 4, 99)
    await endless.drain()
    expect(endless.rehearsed).toHaveLength(LIMITS.most)

    // Still getting faster when the budget is spent.
    const costly = warmUp({ durations: [600, 500, 400], limits: { ...LIMITS, slowestMs: 1000, most: 30 } })
    costly.warm.answered('digraph { a }', 4, 990)
    await costly.drain()
    costly.warm.answered('digraph { b }', 500, 99)
    await costly.drain()
    expect(costly.rehearsed).toEqual(['digraph { a }', 'digraph { a }'])
  })

  it('starts one rehearsal at a time, and gives up quietly on a text Graphviz fails on', async () => {
    const idle = warmUp()
    idle.warm.answered('digraph { bad', 4, 10)
    idle.warm.answered('digraph { bad', 4, 10)
    expect(idle.waiting()).toBe(1)
    await idle.drain()
    expect(idle.rehearsed).toEqual(['digraph { bad'])
    idle.warm.answered('digraph { good }', 5, 10)
    await idle.drain()
    expect(idle.rehearsed.slice(1)).toEqual(Array(LIMITS.steady).fill('digraph { good }'))
  })
})
