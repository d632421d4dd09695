// The two test groups: the components in jsdom, and the built page in Chromium driven from Node.
export default [
  {
    extends: './vite.config.js',
    test: {
      name: 'unit',
      environment: 'jsdom',
      include: ['src/**/*.test.js'],
      setupFiles: ['src/testing/jsdom-setup.js'],
      // Vitest's 5 s is a guard against a test that hangs, not a limit of the code: the longest
      // component tests (200 options rendered in jsdom) took 4.8 s on a loaded machine.
      testTimeout: 30000,
    },
  },
  {
    extends: './vite.config.js',
    test: {
      name: 'browser',
      environment: 'node',
      include: ['test/**/*.test.mjs'],
      testTimeout: 30000,
      hookTimeout: 120000,
    },
  },
]
