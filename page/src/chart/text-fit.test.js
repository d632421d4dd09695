import { describe, expect, it } from 'vitest'
import { createBoxSizer, diamondFactor, drawnAsMeasured, drawnText, nodeStatements, sizingGraph, svgNodes, widenedNodes, withWidths } from './text-fit.js'

// Graphviz's SVG of a rounded box, a box of two lines and a diamond (shortened to what is read).
const SVG = `<svg width="300pt" height="200pt">
<g id="graph0" class="graph">
<g id="node1" class="node">
<title>D0</title>
<path fill="none" stroke="black" d="M42,-36C42,-36 12,-36 12,-36 6,-36 0,-30 0,-24 0,-24 0,-12 0,-12 0,-6 6,0 12,0 12,0 42,0 42,0 48,0 54,-6 54,-12 54,-12 54,-24 54,-24 54,-30 48,-36 42,-36"/>
<text text-anchor="middle" x="27" y="-13.8" font-family="Times,serif" font-size="14.00">begin</text>
</g>
<g id="node2" class="node">
<title>D4</title>
<polygon fill="none" stroke="black" points="120,-41.6 20,-41.6 20,0 120,0 120,-41.6"/>
<text text-anchor="middle" x="70" y="-25.4" font-family="Times,serif" font-size="14.00">if (a &lt; b) &#160;{</text>
<text text-anchor="middle" x="70" y="-8.6" font-family="Times New Roman,serif" font-size="14.00">你好</text>
</g>
<g id="node3" class="node">
<title>D10</title>
<polygon fill="none" stroke="black" points="100,-36 39.43,-18 100,0 160.57,-18 100,-36"/>
<text text-anchor="middle" x="100" y="-13.8" font-family="Times,serif" font-size="14.00">i &lt;= n?</text>
</g>
</g>
</svg>`

describe('nodeStatements and sizingGraph', () => {
  it('finds every node with its attributes, the end node in its rank subgraph, and no edge', () => {
    const dot = 'digraph {\nD0 [shape=box, style=rounded, label="begin"];\n{rank = sink; D1 [shape=box, style=rounded, label="end"];}\nD4 [shape=box, label="x;"];\nD10:e -> D4:n [xlabel=N];\nD0 -> D4;\nD4 -> D1;\n}\n'
    expect(nodeStatements(dot)).toEqual([
      { id: 'D0', attributes: '[shape=box, style=rounded, label="begin"]' },
      { id: 'D1', attributes: '[shape=box, style=rounded, label="end"]' },
      { id: 'D4', attributes: '[shape=box, label="x;"]' },
    ])
    expect(sizingGraph(['[shape=box, label="x;"]', '[shape=diamond, label="y?"]'])).toBe(
      'digraph {\nnode [pos="0,0!"];\nN0 [shape=box, label="x;"];\nN1 [shape=diamond, label="y?"];\n}\n',
    )
  })

  it('never takes a line of a quoted label for a statement, escaped quotes and backslashes included', () => {
    const label = 's = \\"\\\\\\";\nD0 [x];\n\\"x\\" + \\"\nD4 -> D6; a[i];'
    const dot = `digraph {\nD4 [shape=box, label="${label}"];\nD6 [shape=box, label="a\nD4 -> D6;"];\nD4 -> D6;\n}\n`
    expect(nodeStatements(dot)).toEqual([
      { id: 'D4', attributes: `[shape=box, label="${label}"]` },
      { id: 'D6', attributes: '[shape=box, label="a\nD4 -> D6;"]' },
    ])
  })

  it('follows labels split into quoted pieces joined with +', () => {
    const dot = 'digraph {\nD4 [shape=box, label="abc];" + "\nD1 [x];" + "def"];\nD4 -> D1;\n}\n'
    expect(nodeStatements(dot)).toEqual([{ id: 'D4', attributes: '[shape=box, label="abc];" + "\nD1 [x];" + "def"]' }])
  })
})

describe('drawnText', () => {
  it.each([
    ['a &lt;&lt; b &amp;&amp; c &gt; &quot;d&quot; &apos;e&apos;', 'a << b && c > "d" \'e\''],
    ['&#233;&#x4F60;&#128512;', 'é你😀'],
    ['a &#160;&#160;b', 'a \u00a0\u00a0b'],
    ['a\tb \t c', 'a b c'],
    ['  lead and trail  ', 'lead and trail'],
    ['x&#13;', 'x'],
    ['&unknown; stays', '&unknown; stays'],
  ])('draws %j as %j', (xml, drawn) => {
    expect(drawnText(xml)).toBe(drawn)
  })
})

describe('svgNodes', () => {
  it('reads each node: its shape, its size in points and its lines with their fonts', () => {
    expect(svgNodes(SVG)).toEqual([
      { id: 'D0', shape: 'box', width: 54, height: 36, fontSize: 14, lines: [{ text: 'begin', font: '14px Times, serif' }] },
      {
        id: 'D4',
        shape: 'box',
        width: 100,
        height: 41.6,
        fontSize: 14,
        lines: [
          { text: 'if (a < b) \u00a0{', font: '14px Times, serif' },
          { text: '你好', font: '14px "Times New Roman", serif' },
        ],
      },
      { id: 'D10', shape: 'diamond', width: expect.closeTo(121.14, 6), height: 36, fontSize: 14, lines: [{ text: 'i <= n?', font: '14px Times, serif' }] },
    ])
  })
})

describe('widenedNodes', () => {
  const box = (width, text) => ({ id: 'D4', shape: 'box', width, height: 36, fontSize: 14, lines: [{ text, font: 'f' }] })
  const byLength = (text) => text.length

  it.each([
    ['a text with at least half the margin on each side keeps its box', box(100, 'x'.repeat(92)), []],
    ['a text closer to the sides gets the full margin', box(100, 'x'.repeat(93)), [{ id: 'D4', width: 1.5139 }]],
    ['a text wider than its box gets the full margin', box(100, 'x'.repeat(200)), [{ id: 'D4', width: 3.0 }]],
    ['a short text keeps the least width', box(54, 'x'.repeat(46)), []],
    ['a node without text keeps its box', { ...box(54, ''), lines: [] }, []],
  ])('%s', (_, node, widened) => {
    expect(widenedNodes([node], byLength)).toEqual(widened)
  })

  it('sizes by the widest line, measured in each line\'s own font', () => {
    const node = { ...box(100, ''), lines: [{ text: 'abc', font: 'narrow' }, { text: 'ab', font: 'wide' }] }
    const measure = (text, font) => text.length * (font === 'wide' ? 60 : 10)
    expect(widenedNodes([node], measure)).toEqual([{ id: 'D4', width: 1.8889 }])
  })

  it('gives a diamond the factor Graphviz gives its label, for one line and for several', () => {
    const one = { id: 'D10', shape: 'diamond', width: 121.14, height: 36, fontSize: 14, lines: [{ text: 'x'.repeat(100), font: 'f' }] }
    const factor = diamondFactor(one)
    expect(factor).toBeCloseTo(1.951, 3)
    expect(widenedNodes([one], byLength)[0].width).toBeCloseTo((factor * 116) / 72, 3)
    const two = { ...one, height: 83.2, lines: [...one.lines, { text: 'y', font: 'f' }] }
    expect(diamondFactor(two)).toBe(2)
    // A diamond whose text keeps half its margin at the factor stays.
    expect(widenedNodes([{ ...one, width: factor * 108 }], byLength)).toEqual([])
  })
})

describe('withWidths and drawnAsMeasured', () => {
  it('states the widths before the closing brace, and leaves a text without any as it is', () => {
    const dot = 'digraph {\nD4 [shape=box, label="}"];\n}\n'
    expect(withWidths(dot, [{ id: 'D4', width: 1.5 }, { id: 'D6', width: 2 }])).toBe('digraph {\nD4 [shape=box, label="}"];\nD4 [width=1.5];\nD6 [width=2];\n}\n')
    expect(withWidths(dot, [])).toBe(dot)
  })

  it('asks for text laid out at its own font size on the root element only', () => {
    const svg = '<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN">\n<svg width="62pt"><g><text>svg</text></g></svg>'
    expect(drawnAsMeasured(svg)).toBe('<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN">\n<svg text-rendering="geometricPrecision" width="62pt"><g><text>svg</text></g></svg>')
  })
})

describe('createBoxSizer', () => {
  // Graphviz's SVG of nodes N0, N1, …: boxes 54 points wide, each text the node's label.
  const svgOf = (graph) =>
    [...graph.matchAll(/^(N\d+) \[shape=box, label="([^"]*)"\];$/gm)]
      .map(([, id, label]) => `<g id="x" class="node">\n<title>${id}</title>\n<polygon points="0,0 54,0 54,36 0,36 0,0"/>\n<text font-family="Times,serif" font-size="14.00">${label}</text>\n</g>`)
      .join('\n')
  const dotOf = (...labels) => `digraph {\n${labels.map((l, i) => `D${i} [shape=box, label="${l}"];\n`).join('')}D0 -> D1;\n}\n`

  it('widens what the measure says does not fit, and sizes each node statement once', async () => {
    const sized = []
    const nodesToWiden = createBoxSizer({
      size: async (graph) => {
        sized.push(graph)
        return svgOf(graph)
      },
      measure: (text) => (text.startsWith('wide') ? 200 : 10),
    })
    expect(await nodesToWiden(dotOf('a', 'wide 1', 'a'))).toEqual([{ id: 'D1', width: 3.0 }])
    expect(sized).toEqual(['digraph {\nnode [pos="0,0!"];\nN0 [shape=box, label="a"];\nN1 [shape=box, label="wide 1"];\n}\n'])

    // After an edit only the new statement is sized; the others are known, wherever they are.
    expect(await nodesToWiden(dotOf('wide 1', 'b', 'a'))).toEqual([{ id: 'D0', width: 3.0 }])
    expect(sized.at(-1)).toBe('digraph {\nnode [pos="0,0!"];\nN0 [shape=box, label="b"];\n}\n')
    expect(await nodesToWiden(dotOf('b', 'a'))).toEqual([])
    expect(sized).toHaveLength(2)
  })
})
