import { describe, expect, it } from 'vitest'
import { BIG_GRAPH_BOXES, boxCount, compressed, isAreaFailure, layoutAttempts, literalAmpersands } from './graphviz-options.js'

const SAMPLE_DOT = `digraph {
D0 [shape=box, style=rounded, label="begin"];
{rank = sink; D1 [shape=box, style=rounded, label="end"];}
D4 [shape=box, label="int a, b;"];
D6 [shape=diamond, label="a > 0?"];
D4 -> D6;
D6 -> D1 [xlabel=Y];
D0 -> D4;
}
`
// A chain of `boxes` boxes in the library's form.
function chain(boxes) {
  const nodes = Array.from({ length: boxes }, (_, i) => `D${i} [shape=box, label="x${i};"];`)
  const edges = Array.from({ length: boxes - 1 }, (_, i) => `D${i} -> D${i + 1};`)
  return `digraph {\n${[...nodes, ...edges].join('\n')}\n}\n`
}

describe('the layout input', () => {
  it('counts the boxes, the sink-ranked end included, and no edge', () => {
    expect(boxCount(SAMPLE_DOT)).toBe(4)
    expect(boxCount(chain(2400))).toBe(2400)
    expect(boxCount('')).toBe(0)
  })

  it('adds the compressing graph attributes after the opening brace and keeps the text', () => {
    const text = compressed(SAMPLE_DOT)
    expect(text).toBe(SAMPLE_DOT.replace('digraph {', 'digraph {\ngraph [ratio=compress, size="30,100000"];'))
  })

  it('tries a small graph as it is, then compressed; a big one compressed only', () => {
    expect(layoutAttempts(SAMPLE_DOT)).toEqual([SAMPLE_DOT, compressed(SAMPLE_DOT)])
    expect(layoutAttempts(chain(BIG_GRAPH_BOXES - 1))).toHaveLength(2)
    expect(layoutAttempts(chain(BIG_GRAPH_BOXES))).toEqual([compressed(chain(BIG_GRAPH_BOXES))])
  })

  it('makes every ampersand of the labels literal, in each attempt', () => {
    const dot = SAMPLE_DOT.replace('int a, b;', 'a && b &lt; &#60; &nbsp; &foo;')
    const literal = SAMPLE_DOT.replace('int a, b;', 'a &amp;&amp; b &amp;lt; &amp;#60; &amp;nbsp; &amp;foo;')
    expect(literalAmpersands(dot)).toBe(literal)
    expect(layoutAttempts(dot)).toEqual([literal, compressed(literal)])
  })

  it("recognises Graphviz's R-tree area failure only", () => {
    expect(isAreaFailure('label: area too large for rtree\n')).toBe(true)
    expect(isAreaFailure('syntax error in line 1 near }')).toBe(false)
  })
})
