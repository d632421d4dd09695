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
  build: { outDir: 'dist', emptyOutDir: true },
  test: {
    projects: [
      {
        extends: true,
        test: { name: 'unit', environment: 'jsdom', include: ['src/**/*.test.js'] },
      },
      {
        extends: true,
        test: {
          name: 'browser',
          environment: 'node',
          include: ['test/**/*.test.mjs'],
          testTimeout: 30000,
          hookTimeout: 120000,
        },
      },
    ],
  },
})
