// Copies the Graphviz WebAssembly module to the root of the page build as graphvizlib.wasm,
// where the page fetches it from.
import { readFile } from 'node:fs/promises'

export function graphvizModule({ wasmPath }) {
  return {
    name: 'tarnwick-graphviz-module',
    apply: 'build',
    async generateBundle() {
      this.emitFile({ type: 'asset', fileName: 'graphvizlib.wasm', source: await readFile(wasmPath) })
    },
  }
}
