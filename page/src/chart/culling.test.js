import { describe, expect, it } from 'vitest'
import { contains, createCulling, partsOf, renderedArea } from './culling.js'

// A column of 100 parts, each 100 × 40 pixels, 100 pixels apart: the picture is 100 × 10,000.
const picture = { x: 0, y: 0, width: 100, height: 10000 }
function column() {
  const parts = Array.from({ length: 100 }, (_, i) => {
    const part = document.createElementNS('http://www.w3.org/2000/svg', 'g')
    part.rect = { x: 0, y: i * 100, width: 100, height: 40 }
    return part
  })
  let measured = 0
  const culling = createCulling(parts, (part) => (measured++, part.rect), picture)
  const renderedOnes = () => parts.flatMap((part, i) => (part.style.display === 'none' ? [] : [i]))
  return { parts, culling, renderedOnes, measured: () => measured }
}
const range = (from, to) => Array.from({ length: to - from }, (_, i) => from + i)

describe('culling the parts of a big picture', () => {
  it('renders everything, measuring nothing, while the whole picture is in view', () => {
    const { culling, renderedOnes, measured } = column()
    culling.show({ x: -50, y: 0, width: 200, height: 10000 })
    expect(renderedOnes()).toEqual(range(0, 100))
    expect(measured()).toBe(0)
  })

  it('renders only the parts within one view around the view, measuring each part once', () => {
    const { culling, renderedOnes, measured } = column()
    // The view shows y 5,000 to 5,300; the parts rendered lie in 4,700 to 5,600.
    culling.show({ x: 0, y: 5000, width: 100, height: 300 })
    expect(renderedOnes()).toEqual(range(47, 56))
    culling.show({ x: 0, y: 5000, width: 100, height: 10000 - 5000 })
    expect(measured()).toBe(100)
  })

  it('leaves the parts alone while the view stays in the rendered area, and moves it when the view leaves', () => {
    const { culling, renderedOnes } = column()
    culling.show({ x: 0, y: 5000, width: 100, height: 300 })
    culling.show({ x: 0, y: 5250, width: 100, height: 300 })
    expect(renderedOnes()).toEqual(range(47, 56))
    culling.show({ x: 0, y: 5400, width: 100, height: 300 })
    expect(renderedOnes()).toEqual(range(51, 60))
  })

  it('renders everything again when the view takes in the whole picture', () => {
    const { culling, renderedOnes } = column()
    culling.show({ x: 0, y: 5000, width: 100, height: 300 })
    culling.show({ x: -100, y: -100, width: 400, height: 20000 })
    expect(renderedOnes()).toEqual(range(0, 100))
  })

  it('knows the rectangle of a part not rendered, and of an element inside one', () => {
    const { parts, culling } = column()
    const inside = parts[90].appendChild(document.createElementNS('http://www.w3.org/2000/svg', 'text'))
    expect(culling.rectOf(inside)).toBe(null)
    culling.show({ x: 0, y: 0, width: 100, height: 300 })
    expect(parts[90].style.display).toBe('none')
    expect(culling.rectOf(inside)).toEqual({ x: 0, y: 9000, width: 100, height: 40 })
    expect(culling.rectOf(document.body)).toBe(null)
  })
})

describe('the areas', () => {
  it('takes the view and as much again on every side', () => {
    expect(renderedArea({ x: 10, y: 20, width: 30, height: 40 })).toEqual({ x: -20, y: -20, width: 90, height: 120 })
    expect(contains({ x: 0, y: 0, width: 10, height: 10 }, { x: 0, y: 0, width: 10, height: 10 })).toBe(true)
    expect(contains({ x: 0, y: 0, width: 10, height: 10 }, { x: 1, y: 0, width: 10, height: 10 })).toBe(false)
  })

  it("culls Graphviz's node and edge groups, not the graph group or its title", () => {
    const svg = new DOMParser().parseFromString(
      '<svg xmlns="http://www.w3.org/2000/svg"><g class="graph"><title>G</title><polygon/><g class="node"><title>D0</title></g><g class="edge"><title>D0-&gt;D1</title></g></g></svg>',
      'image/svg+xml',
    ).documentElement
    expect(partsOf(svg).map((part) => part.getAttribute('class'))).toEqual(['node', 'edge'])
  })
})
