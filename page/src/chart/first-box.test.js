import { describe, expect, it } from 'vitest'
import { firstBoxAcross } from './first-box.js'

// Graphviz's SVG text, cut to what matters: its size, its graph group and its first node.
const svg = ({ viewBox = '0.00 0.00 6299.31 11348.00', transform = 'scale(1 1) rotate(0) translate(4 11344)', node = '<text text-anchor="middle" x="67.1" y="-11318.3">begin</text>' } = {}) =>
  `<svg width="6299pt" height="11348pt"\n viewBox="${viewBox}" xmlns="http://www.w3.org/2000/svg">\n<g id="graph0" class="graph" transform="${transform}">\n<title>%3</title>\n<polygon fill="white" points="-4,4 -4,-11344 6295.31,-11344 6295.31,4 -4,4"/>\n<!-- D0 -->\n<g id="node1" class="node">\n<title>D0</title>\n<path d="M83,-11340"/>\n${node}\n</g>\n<g id="node2" class="node"><title>D4</title><text x="3000">x</text></g>\n</g>\n</svg>\n`

describe('firstBoxAcross', () => {
  it.each([
    // A 200-statement main whose layout drifts right as it goes down: begin near the left edge.
    ['begin at the left of a wide chart', svg(), (67.1 + 4) / 6299.31],
    ['a chart Graphviz scaled down to its size', svg({ viewBox: '0 0 3149.66 5674', transform: 'scale(0.5 0.5) rotate(0) translate(4 11344)' }), (0.5 * (67.1 + 4)) / 3149.66],
    ['a first text past the right edge', svg({ node: '<text x="9000">begin</text>' }), 1],
  ])('finds %s', (_, text, across) => {
    expect(firstBoxAcross(text)).toBeCloseTo(across, 9)
  })

  it.each([
    ['no node', '<svg viewBox="0 0 10 10"><g class="graph" transform="scale(1 1) rotate(0) translate(4 10)"></g></svg>'],
    ['no viewBox', svg().replace(/ viewBox="[^"]*"/, '')],
    ['no graph transform', svg({ transform: '' })],
    ['an empty text', ''],
  ])('gives null for %s', (_, text) => {
    expect(firstBoxAcross(text)).toBeNull()
  })
})
