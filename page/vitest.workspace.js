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
      // Polls wait for the real page's answers, layouts and frames, which a loaded machine can
      // hold back for seconds: Vitest's 1 s made a layout that was merely late fail the test.
      expect: { poll: { timeout: 20000 } },
      hookTimeout: 120000,
    },
  },
]
