// The two test groups: the components in jsdom, and the built page in Chromium driven from Node.
export default [
  {
    extends: './vite.config.js',
    test: { name: 'unit', environment: 'jsdom', include: ['src/**/*.test.js'], setupFiles: ['src/testing/jsdom-setup.js'] },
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
