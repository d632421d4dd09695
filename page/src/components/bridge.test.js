import { afterEach, describe, expect, it, vi } from 'vitest'
import { installStandInShell } from '../testing/stand-in-shell.js'
import { generateGraphviz, saveSVG } from './bridge.js'

const SAVE_REQUEST = { title: 'Save your SVG file', filters: [{ name: 'SVG Files', extensions: ['svg'] }] }

describe('generateGraphviz', () => {
  afterEach(() => vi.restoreAllMocks())

  it('calls generate_graphviz with the code, logs the result and returns it as text', async () => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => {})
    const shell = installStandInShell({ invoke: async () => 'digraph {\n}\n' })
    await expect(generateGraphviz('int main() {}')).resolves.toBe('digraph {\n}\n')
    expect(shell.invoke.postMessage).toHaveBeenCalledWith({ cmd: 'generate_graphviz', args: { code: 'int main() {}' } })
    expect(log).toHaveBeenCalledWith('digraph {\n}\n')
  })

  it.each([
    ['an Error', new Error('target function not found'), 'target function not found'],
    ['a string', 'target function not found', 'target function not found'],
    ['an Error with markup', new Error('<b>x</b> & y'), '<b>x</b> & y'],
    ['something else', 42, '42'],
  ])('rejects with the plain failure text when the shell rejects with %s', async (_, reason, text) => {
    const log = vi.spyOn(console, 'log').mockImplementation(() => {})
    installStandInShell({
      invoke: async () => {
        throw reason
      },
    })
    const failure = await generateGraphviz('').catch((e) => e)
    expect(failure).toBe(text)
    expect(log).not.toHaveBeenCalled()
  })
})

describe('saveSVG', () => {
  it('writes the SVG to the path the dialog answered', async () => {
    const shell = installStandInShell({ saveDialog: async () => '/home/user/chart.svg' })
    await saveSVG('<svg>流程</svg>')
    expect(shell.saveDialog.postMessage).toHaveBeenCalledWith(SAVE_REQUEST)
    expect(shell.writeTextFile.postMessage).toHaveBeenCalledWith({ path: '/home/user/chart.svg', contents: '<svg>流程</svg>' })
  })

  it.each([null, undefined])('writes nothing when the dialog answers %s', async (answer) => {
    const shell = installStandInShell({ saveDialog: async () => answer })
    await saveSVG('<svg/>')
    expect(shell.writeTextFile.postMessage).not.toHaveBeenCalled()
  })

  it('rejects with the text of a refused write', async () => {
    installStandInShell({
      saveDialog: async () => '/tmp/a.svg',
      writeTextFile: async () => {
        throw new Error('permission denied')
      },
    })
    await expect(saveSVG('<svg/>')).rejects.toBe('permission denied')
  })
})
