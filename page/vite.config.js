import { fileURLToPath } from 'node:url'
import { defineConfig } from 'vite'
import vue from '@vitejs/plugin-vue'
import { classicScripts } from './build/classic-scripts.js'

const here = (path) => fileURLToPath(new URL(path, import.meta.url))

export default defineConfig({
  base: '/',
  plugins: [
    vue(),
    classicScripts({
      shellPath: here('./src/shell.js'),
      wasmPath: here('./node_modules/@hpcc-js/wasm/dist/graphvizlib.wasm'),
    }),
  ],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The browsers of about 2022 (the default of later Vite versions); WebKitGTK 2.50 has all of it.
    target: ['chrome107', 'edge107', 'firefox104', 'safari16'],
    // Every CommonJS module wrapped, as later Vite versions do: Vite 5's default ('auto') decides
    // per build, by the order modules happen to load in, and so changes the output from run to run.
    commonjsOptions: { strictRequires: true },
  },
  // As later Vite versions do: the minified scripts carry no license comments.
  esbuild: { legalComments: 'none' },
})
