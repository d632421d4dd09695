// Which function the chart shows. The functions of the editor's text are listed with every
// regeneration; the user chooses one in the picker, or the caret goes into one while the chart
// follows the caret; with no choice made the chart is of `main`.
//
// One choice rules, whoever made it: a function picked in the picker holds until the caret
// moves into another function (moving within the function it was in, or typing there, changes
// nothing), and the caret's function holds until another is picked. A caret outside every
// function leaves the choice alone. Turning "follow caret" on charts the caret's function at
// once; off, only the picker chooses.
//
// After an edit the choice is found again in the new list: by qualified name and signature (the
// same place among equal ones, e.g. in the branches of an #if), else by qualified name when the
// set of same-named functions has kept its size (the signature was edited). A choice found in
// neither way is gone: the picker says so, and the chart is of `main` as with no choice (or says
// that there is none, as it did before), until the function comes back or another is chosen.
import { markRaw, reactive, readonly } from 'vue'
import { byteLength, indicesOfBytes } from '../components/source-position.js'

// listFunctions(code): resolves with the bridge's function list of `code`. currentCode(): the
// editor's text now. retarget(): asks for a regeneration, when a listing showed that the caret
// is in a function other than the charted one.
export function createFunctionChoice({ listFunctions, currentCode, retarget }) {
  const state = reactive({
    // The functions of `listedCode` in source order, as the bridge lists them, each with `from`
    // and `to`, its definition's range, and `bodyFrom`, where its body begins, as indices into
    // listedCode (UTF-16 code units).
    functions: markRaw([]),
    listedCode: null,
    // The entry of `functions` that the choice is, or null (no choice, or gone).
    chosen: null,
    // The qualified name of a chosen function that the text no longer has, else ''.
    goneName: '',
    followCaret: true,
  })
  let choice = null // the chosen function's key (keyOf), or null: `main`
  let caret = null // the caret's index in currentCode(), null until it moved
  let caretKey = null // the key of the function the caret was last seen in
  let running = null // { code, listing }: the listing asked for and not answered yet
  let next = null // { code, listing, resolve }: the text to list when that one is answered
  let listingsAsked = 0
  let listingApplied = 0
  let chartsAsked = 0
  let chartApplied = 0

  function keyOf(entry, functions) {
    const named = functions.filter((f) => f.qualifiedName === entry.qualifiedName)
    const equal = named.filter((f) => f.signature === entry.signature)
    return {
      qualifiedName: entry.qualifiedName,
      signature: entry.signature,
      ordinal: equal.indexOf(entry),
      nameOrdinal: named.indexOf(entry),
      nameCount: named.length,
    }
  }

  function find(key, functions) {
    if (!key) return null
    const named = functions.filter((f) => f.qualifiedName === key.qualifiedName)
    const equal = named.filter((f) => f.signature === key.signature)
    if (equal.length) return equal[Math.min(key.ordinal, equal.length - 1)]
    return named.length === key.nameCount ? named[key.nameOrdinal] : null
  }

  function setChoice(entry) {
    choice = entry ? keyOf(entry, state.functions) : null
    state.chosen = entry
    state.goneName = ''
  }

  // The innermost function whose definition holds `index` (its closing brace included).
  function functionAt(index) {
    let inner = null
    for (const f of state.functions) {
      if (f.from <= index && index <= f.to && (!inner || f.to - f.from <= inner.to - inner.from)) inner = f
    }
    return inner
  }

  // The first function named main, which the chart shows while there is no choice (or the
  // chosen one is gone).
  function mainFunction() {
    return state.functions.find((f) => f.qualifiedName === 'main') ?? null
  }

  // Follows the caret into another function: true when that changed the choice.
  function followCaret() {
    if (!state.followCaret || caret === null || state.listedCode !== currentCode()) return false
    const inside = functionAt(caret)
    const before = find(caretKey, state.functions)
    caretKey = inside ? keyOf(inside, state.functions) : null
    // The caret in `main` while nothing is chosen changes nothing: main is what is charted, and
    // stays the default when the text loses it.
    if (!inside || inside === before || inside === state.chosen || (!choice && inside === mainFunction())) return false
    setChoice(inside)
    return true
  }

  function applyListing(code, list, ticket) {
    if (ticket <= listingApplied) return
    listingApplied = ticket
    const indices = indicesOfBytes(code, list.flatMap((f) => [f.definition.begin, f.definition.end, f.body.begin]))
    // Raw, so that entries keep their identity through the state (and a long list costs no proxies).
    state.functions = markRaw(
      list.map((f, i) => markRaw({ ...f, from: indices[3 * i], to: indices[3 * i + 1], bodyFrom: indices[3 * i + 2] })),
    )
    state.listedCode = code
    if (!choice) return
    const found = find(choice, state.functions)
    if (found) setChoice(found)
    else Object.assign(state, { chosen: null, goneName: choice.qualifiedName })
  }

  // Whether `code` equals the listed text up to the body of `entry`, so the listed offset of
  // its definition is still where it begins.
  function startsAlike(code, entry) {
    return code === state.listedCode || code.startsWith(state.listedCode.substring(0, entry.bodyFrom))
  }

  // Where `entry`'s definition begins in `code` (an index) when `code` differs from the listed
  // text only before it (a line added above it, say), else null.
  function shiftedFrom(code, entry) {
    const tail = state.listedCode.substring(entry.from)
    return code.endsWith(tail) ? code.length - tail.length : null
  }

  // Where `entry`'s definition begins in `code` (a UTF-8 byte offset) when `code` differs from
  // the listed text only before it, else null.
  function shiftedBegin(code, entry) {
    const from = shiftedFrom(code, entry)
    if (from === null) return null
    // The bytes up to the first difference are the same in both texts (a character split there
    // counts alike in both remainders).
    const same = commonPrefixLength(code, state.listedCode, Math.min(from, entry.from))
    return entry.definition.begin + byteLength(code.slice(same, from)) - byteLength(state.listedCode.slice(same, entry.from))
  }

  // Resolves once the listing of `code`, or of a newer text, has been applied. One listing is
  // asked for at a time, and a text is listed once however many regenerations want it: while
  // one runs, only the newest text waits to be listed next, and the texts it overtook are never
  // listed (their regenerations give way to the newer text's). So typing in a long text queues
  // no listings behind each other in the application.
  function listingOf(code) {
    if (running?.code === code) return running.listing
    if (!running && state.listedCode === code) return Promise.resolve()
    if (!running) return startListing(code)
    if (!next) {
      let resolve
      next = { code, listing: new Promise((r) => (resolve = r)) }
      next.resolve = resolve
    }
    next.code = code
    return next.listing
  }

  function startListing(code) {
    const ticket = ++listingsAsked
    const listing = listFunctions(code).then((list) => {
      applyListing(code, list, ticket)
      running = null
      if (!next) return
      const { code: newest, resolve } = next
      next = null
      startListing(newest).then(resolve)
    })
    running = { code, listing }
    return listing
  }

  return {
    state: readonly(state),

    mainFunction,

    // One regeneration of `code`: charts it with chartWith(options) (the bridge's generateChart
    // options: { functionAt } for a chosen function, none for main) and lists its functions.
    // Resolves with { answer: chartWith's answer, name: the charted function's name }, or with
    // null when the answer is not to be applied: a later regeneration's answer was applied
    // already (so answers are applied in order), or a newer text was listed meanwhile, whose
    // regeneration charts it.
    //
    // The chart is asked for before the listing whenever its function is known without it: for
    // main, and for a chosen function while the text is the same up to its body (an edit inside
    // the function or after it, the common case while typing), or differs only before its
    // definition, which so moved by as many bytes as the edit added (a line typed above it); the
    // latter chart is applied once the listing shows the function there. The application
    // answers one call after the other, so the chart then waits for no listing, and the listing
    // refers to the chart's text rather than posting it again. Otherwise the listing comes
    // first, and the choice is found again in it.
    async regenerate(code, chartWith) {
      const ticket = ++chartsAsked
      const finish = async (pending, name) => {
        const answer = await pending
        if (ticket < chartApplied) return null
        chartApplied = ticket
        return { answer, name }
      }
      if (!choice) {
        const pending = chartWith({})
        // The listing may show that the caret is in a function.
        listingOf(code).then(() => followCaret() && retarget())
        return finish(pending, 'main')
      }
      const known = state.chosen && startsAlike(code, state.chosen) ? state.chosen : null
      if (known) {
        const at = known.definition.begin
        const pending = chartWith({ functionAt: at })
        listingOf(code).then(() => {
          if (state.listedCode === code && (followCaret() || state.chosen?.definition.begin !== at)) retarget()
        })
        return finish(pending, known.name)
      }
      const shifted = state.chosen && shiftedBegin(code, state.chosen)
      if (shifted !== null) {
        const { name } = state.chosen
        const pending = chartWith({ functionAt: shifted })
        await listingOf(code)
        if (state.listedCode !== code) return null
        // An edit before it may also have hidden it (an unclosed comment, say): its chart is
        // applied once the listing has it there, else the choice is charted again.
        if (followCaret() || state.chosen?.definition.begin !== shifted) {
          retarget()
          return null
        }
        return finish(pending, name)
      }
      await listingOf(code)
      if (state.listedCode !== code) return null
      followCaret()
      const entry = state.chosen
      return entry ? finish(chartWith({ functionAt: entry.definition.begin }), entry.name) : finish(chartWith({}), 'main')
    },

    // Another text altogether (an opened file): no choice, and the caret not placed yet.
    reset() {
      setChoice(null)
      caret = null
      caretKey = null
    },

    // Where `entry` (one of state.functions) stands in the editor's text now: { from, to } as
    // indices (its definition's range; its end as listed when an edit inside it moved that), or
    // null when an edit since the listing leaves its start unknown.
    rangeNow(entry) {
      const code = currentCode()
      const from = startsAlike(code, entry) ? entry.from : shiftedFrom(code, entry)
      return from === null ? null : { from, to: Math.min(code.length, from + entry.to - entry.from) }
    },

    // The user chose `entry` (one of state.functions); regenerate to chart it.
    choose(entry) {
      setChoice(entry)
    },

    // The caret is at `index` of currentCode(): true when the chart is to follow it into
    // another function.
    caretMoved(index) {
      caret = index
      return followCaret()
    },

    // True when turning it on makes the chart follow the caret into its function now.
    setFollowCaret(on) {
      state.followCaret = on
      caretKey = null
      return followCaret()
    },
  }
}

// The length of the longest common start of `a` and `b`, at most `limit`; compared a block
// at a time, natively, since the texts may be megabytes long.
function commonPrefixLength(a, b, limit) {
  const BLOCK = 4096
  let same = 0
  while (same + BLOCK <= limit && a.startsWith(b.substring(same, same + BLOCK), same)) same += BLOCK
  while (same < limit && a.charCodeAt(same) === b.charCodeAt(same)) same++
  return same
}
