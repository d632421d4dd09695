import { describe, expect, it } from 'vitest'
import { createWarmUp } from './warm-up.js'

// Tasks run only when the test says so; a cancelled one never runs.
function taskQueue() {
  const tasks = []
  return {
    later(run) {
      const task = { run, cancelled: false }
      tasks.push(task)
      return () => (task.cancelled = true)
    },
    get waiting() {
      return tasks.filter((task) => !task.cancelled).length
    },
    // Runs the waiting tasks, and those they queue, one after the other.
    async drain() {
      while (tasks.length > 0) {
        const task = tasks.shift()
        if (!task.cancelled) await task.run()
      }
    },
    // Runs the first waiting task alone.
    async runOne() {
      const task = tasks.shift()
      if (task && !task.cancelled) await task.run()
    },
  }
}

function warmUp({ rehearsals = 3, largest = 10, fail = () => false } = {}) {
  const queue = taskQueue()
  const rehearsed = []
  const warm = createWarmUp({
    rehearse: async (dot) => {
      rehearsed.push(dot)
      if (fail(dot)) throw new Error('syntax error in line 1')
    },
    later: queue.later,
    rehearsals,
    largest,
  })
  return { queue, rehearsed, warm }
}

describe('the layout thread warming up', () => {
  it('rehearses a small chart it answered, one run a task, as often as asked and no more', async () => {
    const { queue, rehearsed, warm } = warmUp({ rehearsals: 3 })
    warm.answered('digraph { a }', 1)
    expect(rehearsed).toEqual([])
    await queue.runOne()
    expect(rehearsed).toEqual(['digraph { a }'])
    expect(queue.waiting).toBe(1)
    await queue.drain()
    expect(rehearsed).toEqual(['digraph { a }', 'digraph { a }', 'digraph { a }'])
    warm.answered('digraph { b }', 1)
    await queue.drain()
    expect(rehearsed).toHaveLength(3)
  })

  it('leaves a chart bigger than the limit to the jobs, and rehearses the next small one', async () => {
    const { queue, rehearsed, warm } = warmUp({ rehearsals: 2, largest: 10 })
    warm.answered('digraph { big }', 11)
    expect(queue.waiting).toBe(0)
    warm.answered('digraph { small }', 10)
    await queue.drain()
    expect(rehearsed).toEqual(['digraph { small }', 'digraph { small }'])
  })

  it('stops for a job and goes on with what is left after the next small chart, with its text', async () => {
    const { queue, rehearsed, warm } = warmUp({ rehearsals: 4 })
    warm.answered('digraph { a }', 1)
    await queue.runOne()
    warm.interrupt()
    await queue.drain()
    expect(rehearsed).toEqual(['digraph { a }'])
    warm.answered('digraph { b }', 1)
    await queue.drain()
    expect(rehearsed).toEqual(['digraph { a }', 'digraph { b }', 'digraph { b }', 'digraph { b }'])
  })

  it('starts no second series while one rehearsal is queued or running', async () => {
    const { queue, rehearsed, warm } = warmUp({ rehearsals: 2 })
    warm.answered('digraph { a }', 1)
    warm.answered('digraph { a }', 1)
    expect(queue.waiting).toBe(1)
    await queue.drain()
    expect(rehearsed).toHaveLength(2)
  })

  it('gives up quietly on a text Graphviz fails on', async () => {
    const { queue, rehearsed, warm } = warmUp({ rehearsals: 3, fail: (dot) => dot.includes('bad') })
    warm.answered('digraph { bad', 1)
    await queue.drain()
    warm.answered('digraph { good }', 1)
    await queue.drain()
    expect(rehearsed).toEqual(['digraph { bad'])
  })
})
