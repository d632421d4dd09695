import { describe, expect, it, vi } from 'vitest'
import { createFunctionChoice } from './function-choice.js'
import { insideOf, listed } from '../testing/outline.js'

// A choice over texts whose listings the test gives (outlines[code]); the editor holds `editor.code`.
function choiceOver(outlines, code) {
  const editor = { code }
  const listFunctions = vi.fn(async (text) => outlines[text] ?? [])
  const retarget = vi.fn()
  const choice = createFunctionChoice({ listFunctions, currentCode: () => editor.code, retarget })
  return { choice, editor, listFunctions, retarget }
}
const flush = () => new Promise((resolve) => setTimeout(resolve, 0))
// The function charted at the options' offset in `list`, or main.
const nameAt = (list, { functionAt }) =>
  functionAt === undefined ? 'main' : (list?.find((f) => f.definition.begin === functionAt)?.qualifiedName ?? 'no function there')
// What a regeneration of `code` charts (null when its answer is not to be applied).
async function charted(choice, code, outlines) {
  const result = await choice.regenerate(code, async (options) => nameAt(outlines[code], options))
  return result && result.answer
}
// A regeneration whose answer is the options it charted with.
const regenerated = (choice, code) => choice.regenerate(code, async (options) => options)

const F = 'int f(int a) { return a; }'
const G = 'int g() { puts("流程"); }'
const H = 'int h() { h2(); }'

describe('the function choice', () => {
  it('charts main while nothing is chosen, without waiting for the listing', async () => {
    const { choice, listFunctions } = choiceOver({}, 'x')
    listFunctions.mockReturnValue(new Promise(() => {}))
    expect(await regenerated(choice, 'x')).toEqual({ answer: {}, name: 'main' })
    expect(listFunctions).toHaveBeenCalledWith('x')
  })

  // Each case: the text, its listing, what is chosen (an index into the listing); the edited
  // text and its listing; what the chart is then of (a qualified name and its line), or null
  // when the choice is gone (main is charted then).
  const before = `// Ünïcødé 🙂\n${F}\n${G}\n`
  it.each([
    {
      name: 'a function moved down by a new one before it (after non-ASCII text)',
      text: before,
      outline: (t) => [listed(t, F, 'f'), listed(t, G, 'g')],
      chosen: 1,
      edited: `// Ünïcødé 🙂\n${F}\n${H}\n${G}\n`,
      editedOutline: (t) => [listed(t, F, 'f'), listed(t, H, 'h'), listed(t, G, 'g')],
      found: ['g', 4],
    },
    {
      name: 'the second of two overloads, the first one edited',
      text: 'struct S {\n  void grow(int by) { w += by; }\n  void grow(double by) { w *= by; }\n};\n',
      outline: (t) => [listed(t, 'void grow(int by) { w += by; }', 'S::grow'), listed(t, 'void grow(double by) { w *= by; }', 'S::grow')],
      chosen: 1,
      edited: 'struct S {\n  void grow(int by) { w += by; w++; }\n  void grow(double by) { w *= by; }\n};\n',
      editedOutline: (t) => [listed(t, 'void grow(int by) { w += by; w++; }', 'S::grow'), listed(t, 'void grow(double by) { w *= by; }', 'S::grow')],
      found: ['S::grow', 3],
      signature: 'void grow(double by)',
    },
    {
      name: 'the second of two equal definitions (the branches of an #if)',
      text: `#if A\n${F}\n#else\n${F}\n#endif\n`,
      outline: (t) => [listed(t, F, 'f'), listed(t, F, 'f', 1)],
      chosen: 1,
      edited: `#if A\n// the first one\n${F}\n#else\n${F}\n#endif\n`,
      editedOutline: (t) => [listed(t, F, 'f'), listed(t, F, 'f', 1)],
      found: ['f', 5],
    },
    {
      name: 'a function whose parameters were edited',
      text: `${F}\n${G}\n`,
      outline: (t) => [listed(t, F, 'f'), listed(t, G, 'g')],
      chosen: 0,
      edited: `int f(int a, int b) { return a; }\n${G}\n`,
      editedOutline: (t) => [listed(t, 'int f(int a, int b) { return a; }', 'f'), listed(t, G, 'g')],
      found: ['f', 1],
      signature: 'int f(int a, int b)',
    },
    {
      name: 'a renamed function',
      text: `${F}\n${G}\n`,
      outline: (t) => [listed(t, F, 'f'), listed(t, G, 'g')],
      chosen: 0,
      edited: `int f2(int a) { return a; }\n${G}\n`,
      editedOutline: (t) => [listed(t, 'int f2(int a) { return a; }', 'f2'), listed(t, G, 'g')],
      found: null,
    },
    {
      name: 'one of two overloads whose parameters were edited, a third one added',
      text: 'void p(int a) { x(); }\nvoid p(long a) { y(); }\n',
      outline: (t) => [listed(t, 'void p(int a) { x(); }', 'p'), listed(t, 'void p(long a) { y(); }', 'p')],
      chosen: 0,
      edited: 'void p(short a) { x(); }\nvoid p(long a) { y(); }\nvoid p() {}\n',
      editedOutline: (t) => [listed(t, 'void p(short a) { x(); }', 'p'), listed(t, 'void p(long a) { y(); }', 'p'), listed(t, 'void p() {}', 'p')],
      found: null,
    },
  ])('finds its choice again after an edit: $name', async ({ text, outline, chosen, edited, editedOutline, found, signature }) => {
    const outlines = { [text]: outline(text), [edited]: editedOutline(edited) }
    const { choice, editor } = choiceOver(outlines, text)
    await charted(choice, text, outlines)
    choice.choose(choice.state.functions[chosen])
    const picked = choice.state.functions[chosen]
    expect(await charted(choice, text, outlines)).toBe(picked.qualifiedName)

    editor.code = edited
    const { answer: options, name } = await regenerated(choice, edited)
    if (!found) {
      // Said so; charted as with no choice.
      expect([options, name]).toEqual([{}, 'main'])
      expect(choice.state).toMatchObject({ chosen: null, goneName: picked.qualifiedName })
      // Undone, the function is back, and so is its chart.
      editor.code = text
      expect(await charted(choice, text, outlines)).toBe(picked.qualifiedName)
      expect(choice.state.goneName).toBe('')
      return
    }
    const entry = outlines[edited].find((f) => f.definition.begin === options.functionAt)
    expect([entry.qualifiedName, entry.line]).toEqual(found)
    expect(entry.signature).toBe(signature ?? picked.signature)
    expect(name).toBe(entry.name)
    expect(choice.state).toMatchObject({ goneName: '' })
    expect(choice.state.chosen.definition).toEqual(entry.definition)
  })

  it('gives UTF-16 ranges to offsets after CJK, accented and emoji text', async () => {
    const text = `/* 流程图 é 🙂 */ ${F}\n${G}`
    const { choice } = choiceOver({ [text]: [listed(text, F, 'f'), listed(text, G, 'g')] }, text)
    await charted(choice, text, {})
    expect(choice.state.functions.map((f) => text.slice(f.from, f.to))).toEqual([F, G])
  })

  // Where g of the listed text stands in the editor's text after an edit not listed yet: the
  // text the range covers then, or null when its start is unknown.
  it.each([
    ['the listed text', (t) => t, G],
    ['a line added above it (after non-ASCII text)', (t) => t.replace('\n', '\n// 流程 🙂\n'), G],
    // As long as listed: one character shorter, it reaches the next line.
    ['an edit in its body', (t) => t.replace('puts', 'put'), 'int g() { put("流程"); }\n'],
    ['an edit after it', (t) => `${t}int h() {}\n`, G],
    ['its head edited', (t) => t.replace('int g()', 'int g(int n)'), null],
    ['the text replaced', () => 'int main() {}\n', null],
  ])('places a function after %s', async (_, edit, shown) => {
    const text = `// Ünïcødé 🙂\n${F}\n${G}\n`
    const { choice, editor } = choiceOver({ [text]: [listed(text, F, 'f'), listed(text, G, 'g')] }, text)
    await charted(choice, text, {})
    editor.code = edit(text)
    const range = choice.rangeNow(choice.state.functions[1])
    expect(range && editor.code.slice(range.from, range.to)).toBe(shown)
  })

  describe('following the caret', () => {
    const N = 'void outer() { struct L { int m() { return 1; } }; }'
    const text = `// 🙂\n${F}\n${G}\n\n${H}\n${N}\n`
    const outlines = { [text]: [listed(text, F, 'f'), listed(text, G, 'g'), listed(text, H, 'h'), listed(text, N, 'outer'), listed(text, 'int m() { return 1; }', 'outer()::L::m')] }
    async function opened() {
      const opened = choiceOver(outlines, text)
      await charted(opened.choice, text, outlines)
      return opened
    }
    const chosenName = (choice) => choice.state.chosen?.qualifiedName ?? null

    it('charts the function the caret moves into; outside every function the chart stays', async () => {
      const { choice } = await opened()
      expect(choice.caretMoved(insideOf(text, G))).toBe(true)
      expect(chosenName(choice)).toBe('g')
      expect(await charted(choice, text, outlines)).toBe('g')
      expect(choice.caretMoved(insideOf(text, G) + 3)).toBe(false)
      expect(choice.caretMoved(text.indexOf('\n\n') + 1)).toBe(false)
      expect(chosenName(choice)).toBe('g')
      // Right after the closing brace still counts as inside.
      expect(choice.caretMoved(text.indexOf(H) + H.length)).toBe(true)
      expect(chosenName(choice)).toBe('h')
      // The innermost of nested functions.
      expect(choice.caretMoved(insideOf(text, 'int m()'))).toBe(true)
      expect(chosenName(choice)).toBe('outer()::L::m')
      expect(choice.caretMoved(insideOf(text, N))).toBe(true)
      expect(chosenName(choice)).toBe('outer')
    })

    it('keeps a function picked in the picker until the caret moves into another function', async () => {
      const { choice } = await opened()
      choice.caretMoved(insideOf(text, G))
      choice.choose(choice.state.functions[0])
      expect(choice.caretMoved(insideOf(text, G) + 2)).toBe(false)
      expect(chosenName(choice)).toBe('f')
      // Out of g and back in: that is moving into a function.
      expect(choice.caretMoved(0)).toBe(false)
      expect(choice.caretMoved(insideOf(text, G))).toBe(true)
      expect(chosenName(choice)).toBe('g')
      // Into the picked function itself: nothing to change.
      choice.choose(choice.state.functions[2])
      expect(choice.caretMoved(insideOf(text, H))).toBe(false)
      expect(chosenName(choice)).toBe('h')
    })

    it('does nothing while turned off, and follows at once when turned on', async () => {
      const { choice } = await opened()
      expect(choice.setFollowCaret(false)).toBe(false)
      expect(choice.caretMoved(insideOf(text, G))).toBe(false)
      expect(choice.state.chosen).toBeNull()
      expect(await charted(choice, text, outlines)).toBe('main')
      expect(choice.setFollowCaret(true)).toBe(true)
      expect(chosenName(choice)).toBe('g')
    })

    it('leaves main the default when the caret is in it, so a text without main says so', async () => {
      const M = 'int main() { f(1); }'
      const withMain = `${F}\n${M}\n`
      const own = { [withMain]: [listed(withMain, F, 'f'), listed(withMain, M, 'main')], '': [] }
      const { choice, editor } = choiceOver(own, withMain)
      await charted(choice, withMain, own)
      expect(choice.caretMoved(insideOf(withMain, M))).toBe(false)
      expect(choice.state.chosen).toBeNull()
      // The text emptied: main is asked for, and the chart's error can say it is missing.
      editor.code = ''
      expect(await charted(choice, '', own)).toBe('main')
      expect(choice.state.goneName).toBe('')
    })

    it('waits for the listing of the text the caret is in', async () => {
      const edited = `${text}// more\n`
      const { choice, editor, retarget } = await opened()
      outlines[edited] = outlines[text].map((f) => ({ ...f }))
      editor.code = edited
      // The listing is of the text before the edit: the caret is not placed in it.
      expect(choice.caretMoved(insideOf(edited, G))).toBe(false)
      expect(choice.state.chosen).toBeNull()
      // main is charted at once; the listing then shows the caret in g and asks to chart it.
      expect(await charted(choice, edited, outlines)).toBe('main')
      await flush()
      expect(retarget).toHaveBeenCalledTimes(1)
      expect(await charted(choice, edited, outlines)).toBe('g')
    })
  })

  it('forgets its choice and the caret for another text altogether', async () => {
    const text = `${F}\n${G}\n`
    const other = `${G}\nint main() {}\n`
    const outlines = { [text]: [listed(text, F, 'f'), listed(text, G, 'g')], [other]: [listed(other, G, 'g'), listed(other, 'int main() {}', 'main')] }
    const { choice, editor } = choiceOver(outlines, text)
    await charted(choice, text, outlines)
    choice.caretMoved(insideOf(text, F))
    expect(choice.state.chosen.qualifiedName).toBe('f')
    choice.reset()
    editor.code = other
    // Neither gone nor followed: main, as for a text just opened.
    expect(await charted(choice, other, outlines)).toBe('main')
    await flush()
    expect(choice.state).toMatchObject({ chosen: null, goneName: '' })
  })

  it('lists one text at a time: the newest one waiting next, never the texts it overtook', async () => {
    const [a, b, c] = [`${F}\n`, `${F}\n${G}\n`, `${F}\n${G}\n${H}\n`]
    const outlines = { [a]: [listed(a, F, 'f')], [c]: [listed(c, F, 'f'), listed(c, G, 'g'), listed(c, H, 'h')] }
    const answers = {}
    const { choice, listFunctions } = choiceOver({}, c)
    listFunctions.mockImplementation((code) => new Promise((resolve) => (answers[code] = () => resolve(outlines[code]))))
    const charts = [charted(choice, a, {}), charted(choice, a, {}), charted(choice, b, {}), charted(choice, c, {})]
    expect(listFunctions.mock.calls).toEqual([[a]])
    answers[a]()
    await flush()
    expect(choice.state.functions.map((f) => f.qualifiedName)).toEqual(['f'])
    expect(listFunctions.mock.calls).toEqual([[a], [c]])
    answers[c]()
    await Promise.all(charts)
    expect(choice.state.listedCode).toBe(c)
    expect(choice.state.functions.map((f) => f.qualifiedName)).toEqual(['f', 'g', 'h'])
    // Listed already: charting the text again lists nothing.
    await charted(choice, c, {})
    expect(listFunctions).toHaveBeenCalledTimes(2)
  })

  it('applies no answer of a regeneration older than one applied', async () => {
    const { choice } = choiceOver({}, 'x')
    const answers = []
    const chartWith = () => new Promise((resolve) => answers.push(resolve))
    const older = choice.regenerate('x', chartWith)
    const newer = choice.regenerate('y', chartWith)
    answers[1]('chart of y')
    answers[0]('chart of x')
    expect(await newer).toEqual({ answer: 'chart of y', name: 'main' })
    expect(await older).toBeNull()
  })

  describe('a chosen function', () => {
    const text = `// 🙂\n${F}\n${G}\n`
    const outlines = { [text]: [listed(text, F, 'f'), listed(text, G, 'g')] }
    async function chosen(index) {
      const opened = choiceOver(outlines, text)
      await charted(opened.choice, text, outlines)
      opened.choice.choose(opened.choice.state.functions[index])
      const calls = []
      opened.listFunctions.mockImplementation((code) => (calls.push('list'), new Promise((resolve) => opened.answers.push(() => resolve(outlines[code] ?? [])))))
      opened.answers = []
      opened.chartWith = (options) => (calls.push(options), Promise.resolve(options))
      return { ...opened, calls }
    }

    it('is charted before the listing when the text is the same up to its body', async () => {
      const { choice, calls, answers, retarget } = await chosen(1)
      const edited = text.replace('puts("流程");', 'puts("流程"); x++;')
      const charting = choice.regenerate(edited, (options) => (calls.push(options), Promise.resolve(options)))
      expect(calls).toEqual([{ functionAt: outlines[text][1].definition.begin }, 'list'])
      expect(await charting).toEqual({ answer: { functionAt: outlines[text][1].definition.begin }, name: 'g' })
      // The listing then finds no such function (its body is broken, say): chart again.
      answers[0]()
      await flush()
      expect(retarget).toHaveBeenCalledTimes(1)
      expect(choice.state.goneName).toBe('g')
    })

    // Each edit changes the text before the chosen g only; the chart is asked for at g's new
    // place before the listing, and applied once the listing has g there.
    it.each([
      { name: 'a line added above it', edit: (t) => t.replace(`${G}`, `// 流程图 é\n${G}`) },
      { name: 'a function added above it', edit: (t) => t.replace(`${G}`, `${H}\n${G}`) },
      { name: 'text deleted above it', edit: (t) => t.replace('// 🙂\n', '') },
      // The same leading surrogate: the texts differ in the middle of a character.
      { name: 'an emoji above it replaced by another', edit: (t) => t.replace('🙂', '🙃🙃') },
      { name: 'the function before it edited', edit: (t) => t.replace('return a;', 'return a + 1;') },
    ])('is charted before the listing when only the text before it changed: $name', async ({ edit }) => {
      const { choice, calls, answers, chartWith } = await chosen(1)
      const edited = edit(text)
      outlines[edited] = [listed(edited, edited.includes(F) ? F : 'int f(int a) { return a + 1; }', 'f'), listed(edited, G, 'g')]
      if (edited.includes(H)) outlines[edited].splice(1, 0, listed(edited, H, 'h'))
      const at = outlines[edited].at(-1).definition.begin
      const charting = choice.regenerate(edited, chartWith)
      expect(calls).toEqual([{ functionAt: at }, 'list'])
      answers[0]()
      expect(await charting).toEqual({ answer: { functionAt: at }, name: 'g' })
    })

    it.each([
      { name: 'hidden by a comment opened above it', listing: (t) => [listed(t, F, 'f')], gone: 'g' },
      // Where the edit began, say.
      { name: 'listed elsewhere', listing: (t) => [listed(t, F, 'f'), listed(t, `/* ${G}`, 'g')], gone: '' },
    ])('drops that chart when the listing has it not there but $name, and charts it again', async ({ listing, gone }) => {
      const { choice, answers, chartWith, retarget } = await chosen(1)
      const edited = text.replace(`${G}`, `/* ${G}`)
      outlines[edited] = listing(edited)
      const charting = choice.regenerate(edited, chartWith)
      answers[0]()
      expect(await charting).toBeNull()
      expect(retarget).toHaveBeenCalledTimes(1)
      expect(choice.state.goneName).toBe(gone)
    })

    it('waits for the listing when the text changed before its body', async () => {
      const { choice, calls, answers } = await chosen(1)
      const edited = text.replace('int g()', 'int g(int n)')
      outlines[edited] = [listed(edited, F, 'f'), listed(edited, 'int g(int n) { puts("流程"); }', 'g')]
      const charting = choice.regenerate(edited, (options) => (calls.push(options), Promise.resolve(options)))
      expect(calls).toEqual(['list'])
      answers[0]()
      expect(await charting).toEqual({ answer: { functionAt: outlines[edited][1].definition.begin }, name: 'g' })
    })

    it('is not charted for a text whose listing a newer one overtook', async () => {
      const { choice, answers, chartWith, listFunctions } = await chosen(0)
      const [first, second, third] = ['// a\n', '// bb\n', '// ccc\n'].map((comment) => `${comment}${text}`)
      for (const t of [first, second, third]) outlines[t] = [listed(t, F, 'f'), listed(t, G, 'g')]
      const charts = [first, second, third].map((t) => choice.regenerate(t, chartWith))
      answers[0]()
      await flush()
      answers[1]()
      const [one, two, three] = await Promise.all(charts)
      expect(listFunctions.mock.calls.slice(1)).toEqual([[first], [third]])
      expect(one).toEqual({ answer: { functionAt: outlines[first][0].definition.begin }, name: 'f' })
      expect(two).toBeNull()
      expect(three).toEqual({ answer: { functionAt: outlines[third][0].definition.begin }, name: 'f' })
    })
  })
})
