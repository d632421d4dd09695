import { describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import { allStatementsSetting } from './all-statements.js'

// A storage that keeps its items in a Map, or refuses every access.
function storage({ refusing = false } = {}) {
  const items = new Map()
  const refuse = () => {
    throw new DOMException('The operation is insecure.', 'SecurityError')
  }
  return {
    items,
    getItem: (key) => (refusing ? refuse() : (items.get(key) ?? null)),
    setItem: (key, value) => (refusing ? refuse() : items.set(key, String(value))),
  }
}

describe('the all-statements setting', () => {
  it('starts off, and a later page of the session finds what the earlier one set', async () => {
    const session = storage()
    const first = allStatementsSetting(session)
    expect(first.value).toBe(false)
    first.value = true
    await nextTick()
    expect(allStatementsSetting(session).value).toBe(true)
    first.value = false
    await nextTick()
    expect(allStatementsSetting(session).value).toBe(false)
  })

  it.each([
    ['a storage that refuses', storage({ refusing: true })],
    ['no storage', null],
  ])('works for the page alone with %s', async (_, session) => {
    const setting = allStatementsSetting(session)
    expect(setting.value).toBe(false)
    setting.value = true
    await nextTick()
    expect(setting.value).toBe(true)
  })
})
