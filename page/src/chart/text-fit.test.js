import { describe, expect, it } from 'vitest'
import { diamondFactor, drawnAsMeasured, drawnText, nodesOnly, nodesToWiden, svgNodes, widenedNodes, withWidths } from './text-fit.js'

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

describe('nodesOnly', () => {
  it('keeps the nodes, pinned at the origin, and leaves every edge out', () => {
    const dot = 'digraph {\nD0 [shape=box, style=rounded, label="begin"];\n{rank = sink; D1 [shape=box, style=rounded, label="end"];}\nD4 [shape=box, label="x;"];\nD10:e -> D4:n [xlabel=N];\nD0 -> D4;\nD4 -> D1;\n}\n'
    expect(nodesOnly(dot)).toBe(
      'digraph {\nnode [pos="0,0!"];\nD0 [shape=box, style=rounded, label="begin"];\n{rank = sink; D1 [shape=box, style=rounded, label="end"];}\nD4 [shape=box, label="x;"];\n}\n',
    )
  })

  it('never takes a line of a quoted label for an edge, escaped quotes and backslashes included', () => {
    const dot = 'digraph {\nD4 [shape=box, label="s = \\"\\\\\\";\nD0 -> D1;\n\\"x\\" + \\"\n-> y"];\nD6 [shape=box, label="a\nD4 -> D6;"];\nD4 -> D6;\n}\n'
    const kept = nodesOnly(dot)
    expect(kept).toContain('label="s = \\"\\\\\\";\nD0 -> D1;\n\\"x\\" + \\"\n-> y"];\n')
    expect(kept).toContain('label="a\nD4 -> D6;"];\n}')
    expect(kept.match(/-> /g)).toHaveLength(3)
  })

  it('follows labels split into quoted pieces joined with +', () => {
    const dot = 'digraph {\nD4 [shape=box, label="abc" + "\nD1 -> D2;" + "def"];\nD4 -> D1;\n}\n'
    expect(nodesOnly(dot)).toBe('digraph {\nnode [pos="0,0!"];\nD4 [shape=box, label="abc" + "\nD1 -> D2;" + "def"];\n}\n')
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

describe('nodesToWiden', () => {
  it('sizes the nodes alone and widens what the measure says does not fit', async () => {
    const sized = []
    const size = async (text) => {
      sized.push(text)
      return SVG
    }
    const widened = await nodesToWiden('digraph {\nD4 [shape=box, label="x"];\nD4 -> D4;\n}\n', { size, measure: (text) => (text === '你好' ? 200 : 1) })
    expect(sized).toEqual(['digraph {\nnode [pos="0,0!"];\nD4 [shape=box, label="x"];\n}\n'])
    expect(widened).toEqual([{ id: 'D4', width: 3.0 }])
  })
})
