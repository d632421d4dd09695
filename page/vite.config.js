import { fileURLToPath } from 'node:url'
import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'
import { graphvizModule } from './build/graphviz-module.js'

const here = (path) => fileURLToPath(new URL(path, import.meta.url))

// Names of the built files: the page's code, the packages it uses, the layout worker, one
// style sheet, each with an 8-hex-digit content hash.
const output = {
  entryFileNames: 'js/app.[hash:8].js',
  chunkFileNames: 'js/[name].[hash:8].js',
  // Vite also calls this itself for the style sheet's folder, with only the older `name`.
  assetFileNames: (asset) =>
    (asset.names ?? [asset.name]).some((n) => n?.endsWith('.css')) ? 'css/app.[hash:8].css' : 'assets/[name].[hash:8][extname]',
  hashCharacters: 'hex',
}

export default defineConfig({
  base: '/',
  plugins: [vue(), graphvizModule({ wasmPath: here('./node_modules/@hpcc-js/wasm/dist/graphvizlib.wasm') })],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The browsers of about 2022 (the default of later Vite versions); WebKitGTK 2.50 has all of it.
    target: ['chrome107', 'edge107', 'firefox104', 'safari16'],
    // Every CommonJS module wrapped, as later Vite versions do: Vite 5's default ('auto') decides
    // per build, by the order modules happen to load in, and so changes the output from run to run.
    commonjsOptions: { strictRequires: true },
    sourcemap: true,
    cssCodeSplit: false,
    modulePreload: false,
    reportCompressedSize: false,
    rollupOptions: {
      output: {
        ...output,
        manualChunks: (id) => (id.includes('/node_modules/') ? 'chunk-vendors' : undefined),
      },
    },
  },
  worker: {
    format: 'es',
    rollupOptions: { output: { ...output, entryFileNames: 'js/[name].[hash:8].js' } },
  },
  // As later Vite versions do: the minified scripts carry no license comments.
  esbuild: { legalComments: 'none' },
})
