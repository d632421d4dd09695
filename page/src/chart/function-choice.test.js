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
// The chart that a regeneration of `code` asks for: the qualified name at its offset, or main.
async function charted(choice, code, outlines) {
  const request = await choice.prepare(code)
  if (!request) return null
  if (request.options.functionAt === undefined) return request.name
  return outlines[code].find((f) => f.definition.begin === request.options.functionAt)?.qualifiedName ?? 'no function there'
}

const F = 'int f(int a) { return a; }'
const G = 'int g() { puts("流程"); }'
const H = 'int h() { h2(); }'

describe('the function choice', () => {
  it('charts main while nothing is chosen, without waiting for the listing', async () => {
    const { choice, listFunctions } = choiceOver({}, 'x')
    listFunctions.mockReturnValue(new Promise(() => {}))
    const request = await choice.prepare('x')
    expect(request).toMatchObject({ options: {}, name: 'main' })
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
    await choice.prepare(text)
    choice.choose(choice.state.functions[chosen])
    const picked = choice.state.functions[chosen]
    expect(await charted(choice, text, outlines)).toBe(picked.qualifiedName)

    editor.code = edited
    const request = await choice.prepare(edited)
    if (!found) {
      // Said so; charted as with no choice.
      expect(request).toMatchObject({ options: {}, name: 'main' })
      expect(choice.state).toMatchObject({ chosen: null, goneName: picked.qualifiedName })
      // Undone, the function is back, and so is its chart.
      editor.code = text
      expect(await charted(choice, text, outlines)).toBe(picked.qualifiedName)
      expect(choice.state.goneName).toBe('')
      return
    }
    const entry = outlines[edited].find((f) => f.definition.begin === request.options.functionAt)
    expect([entry.qualifiedName, entry.line]).toEqual(found)
    expect(entry.signature).toBe(signature ?? picked.signature)
    expect(request.name).toBe(entry.name)
    expect(choice.state).toMatchObject({ goneName: '' })
    expect(choice.state.chosen.definition).toEqual(entry.definition)
  })

  it('gives UTF-16 ranges to offsets after CJK, accented and emoji text', async () => {
    const text = `/* 流程图 é 🙂 */ ${F}\n${G}`
    const { choice } = choiceOver({ [text]: [listed(text, F, 'f'), listed(text, G, 'g')] }, text)
    await choice.prepare(text)
    expect(choice.state.functions.map((f) => text.slice(f.from, f.to))).toEqual([F, G])
  })

  describe('following the caret', () => {
    const N = 'void outer() { struct L { int m() { return 1; } }; }'
    const text = `// 🙂\n${F}\n${G}\n\n${H}\n${N}\n`
    const outlines = { [text]: [listed(text, F, 'f'), listed(text, G, 'g'), listed(text, H, 'h'), listed(text, N, 'outer'), listed(text, 'int m() { return 1; }', 'outer()::L::m')] }
    async function opened() {
      const opened = choiceOver(outlines, text)
      await opened.choice.prepare(text)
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
      await choice.prepare(withMain)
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

  it('applies listings in the order asked for, and lists a text once however often it is charted', async () => {
    const a = `${F}\n`
    const b = `${F}\n${G}\n`
    const answers = {}
    const { choice, listFunctions } = choiceOver({}, b)
    listFunctions.mockImplementation((code) => new Promise((resolve) => (answers[code] = resolve)))
    const first = choice.prepare(a)
    choice.prepare(a)
    const second = choice.prepare(b)
    expect(listFunctions.mock.calls).toEqual([[a], [b]])
    answers[b]([listed(b, F, 'f'), listed(b, G, 'g')])
    answers[a]([listed(a, F, 'f')])
    await Promise.all([first, second])
    expect(choice.state.listedCode).toBe(b)
    expect(choice.state.functions.map((f) => f.qualifiedName)).toEqual(['f', 'g'])
  })

  it('accepts no answer of a regeneration older than one applied', async () => {
    const { choice } = choiceOver({}, 'x')
    const older = await choice.prepare('x')
    const newer = await choice.prepare('y')
    expect(newer.accept()).toBe(true)
    expect(older.accept()).toBe(false)
    const newest = await choice.prepare('z')
    expect(newest.accept()).toBe(true)
  })

  it('skips the chart of a text whose listing a newer one overtook', async () => {
    const a = `${F}\n`
    const b = `${F}\n${G}\n`
    const outlines = { [a]: [listed(a, F, 'f')], [b]: [listed(b, F, 'f'), listed(b, G, 'g')] }
    const { choice, listFunctions } = choiceOver(outlines, a)
    await choice.prepare(a)
    choice.choose(choice.state.functions[0])
    const resolvers = []
    listFunctions.mockImplementation((code) => new Promise((resolve) => resolvers.push(() => resolve(outlines[code]))))
    const older = choice.prepare(`${a} `)
    const newer = choice.prepare(b)
    resolvers[1]()
    resolvers[0]()
    expect(await older).toBeNull()
    expect((await newer).options.functionAt).toBe(0)
  })
})
