// Splits the page into two classic deferred scripts: js/chunk-vendors (every package the page
// imports, and the shell's page services) and js/app (the page's own code), which reaches the
// vendors through one global object. Classic scripts load under the shell's own URI scheme
// without the module-script rules, and the vendors bundle keeps only the bindings the app uses.
import { readFile } from 'node:fs/promises'
import { build } from 'vite'

const VENDORS_GLOBAL = 'tarnwickVendors'
const VENDORS_ENTRY = 'virtual:tarnwick-vendors'
// The shell services go to the vendors under this name, which keeps build paths out of the output.
const SHELL_ID = 'tarnwick:shell'

// Everything imported by a bare name (a package) goes to the vendors; style sheets stay with
// the app so that all CSS ends up in one file.
function isVendor(id) {
  return id === SHELL_ID || (!id.endsWith('.css') && !/^(\.|\/|\0|[a-zA-Z]:)/.test(id))
}

// An ES module that re-exports, per package, exactly the bindings the app imports from it,
// in the app's import order (which is also the order their side effects must run in).
function vendorsEntrySource(importedBindings) {
  const imports = []
  const members = []
  Object.entries(importedBindings).forEach(([id, names], i) => {
    const source = JSON.stringify(id)
    if (names.length === 0) {
      imports.push(`import ${source};`)
    } else if (names.includes('*')) {
      imports.push(`import * as v${i} from ${source};`)
      members.push(`${source}: v${i}`)
    } else {
      const locals = names.map((name, j) => [name, `v${i}_${j}`])
      imports.push(`import { ${locals.map(([n, l]) => `${n} as ${l}`).join(', ')} } from ${source};`)
      members.push(`${source}: { ${locals.map(([n, l]) => `${JSON.stringify(n)}: ${l}`).join(', ')} }`)
    }
  })
  return `${imports.join('\n')}\nexport default { ${members.join(', ')} };\n`
}

async function buildVendors(config, importedBindings, shellPath) {
  const source = vendorsEntrySource(importedBindings)
  const result = await build({
    configFile: false,
    root: config.root,
    mode: config.mode,
    logLevel: 'warn',
    publicDir: false,
    define: config.define,
    esbuild: config.esbuild,
    plugins: [
      {
        name: 'tarnwick-vendors-entry',
        resolveId: (id) => ({ [VENDORS_ENTRY]: `\0${id}`, [SHELL_ID]: shellPath })[id] ?? null,
        load: (id) => (id === `\0${VENDORS_ENTRY}` ? source : null),
      },
    ],
    build: {
      write: false,
      target: config.build.target,
      commonjsOptions: config.build.commonjsOptions,
      sourcemap: true,
      modulePreload: false,
      reportCompressedSize: false,
      rollupOptions: {
        input: VENDORS_ENTRY,
        preserveEntrySignatures: 'strict',
        output: {
          format: 'iife',
          name: VENDORS_GLOBAL,
          entryFileNames: 'js/chunk-vendors.[hash:8].js',
          hashCharacters: 'hex',
        },
      },
    },
  })
  return (Array.isArray(result) ? result[0] : result).output
}

// The entry document's tags, in the order the app's start-up needs them.
function pageTags(vendorsFile, appFile, cssFile) {
  return (
    `<script defer="defer" src="/${vendorsFile}"></script>` +
    `<script defer="defer" src="/${appFile}"></script>` +
    `<link href="/${cssFile}" rel="stylesheet">`
  )
}

// shellPath: absolute path of the shell services module; wasmPath: the Graphviz module,
// copied to the output root as graphvizlib.wasm.
export function classicScripts({ shellPath, wasmPath }) {
  let config
  let vendorsOutput = null
  return {
    name: 'tarnwick-classic-scripts',
    apply: 'build',
    enforce: 'pre',
    config: () => ({
      build: {
        modulePreload: false,
        cssCodeSplit: false,
        sourcemap: true,
        rollupOptions: {
          external: isVendor,
          output: {
            format: 'iife',
            globals: (id) => `${VENDORS_GLOBAL}[${JSON.stringify(id)}]`,
            interop: 'esModule',
            entryFileNames: 'js/app.[hash:8].js',
            // Vite also calls this itself for the style sheet's folder, with only the older `name`.
            assetFileNames: (asset) =>
              (asset.names ?? [asset.name]).some((n) => n.endsWith('.css'))
                ? 'css/app.[hash:8].css'
                : 'assets/[name].[hash:8][extname]',
            hashCharacters: 'hex',
          },
        },
      },
    }),
    configResolved(resolved) {
      config = resolved
    },
    async resolveId(source, importer, options) {
      if (!source.endsWith('shell.js')) return null
      const resolved = await this.resolve(source, importer, { ...options, skipSelf: true })
      return resolved?.id === shellPath ? { id: SHELL_ID, external: true } : resolved
    },
    async renderChunk(_code, chunk) {
      if (chunk.isEntry) vendorsOutput = await buildVendors(config, chunk.importedBindings, shellPath)
      return null
    },
    async generateBundle() {
      for (const file of vendorsOutput) {
        this.emitFile({ type: 'asset', fileName: file.fileName, source: file.type === 'chunk' ? file.code : file.source })
      }
      this.emitFile({ type: 'asset', fileName: 'graphvizlib.wasm', source: await readFile(wasmPath) })
    },
    transformIndexHtml: {
      order: 'post',
      handler(html) {
        const app = html.match(/<script type="module" crossorigin src="\/([^"]+)"><\/script>\s*/)
        const css = html.match(/<link rel="stylesheet" crossorigin href="\/([^"]+)">\s*/)
        const vendors = vendorsOutput.find((file) => file.type === 'chunk')
        if (!app || !css || !vendors) throw new Error('the page build lacks its script or style sheet')
        return html
          .replace(app[0], '')
          .replace(css[0], '')
          .replace('</head>', `${pageTags(vendors.fileName, app[1], css[1])}</head>`)
          .replace(/>\s+</g, '><')
      },
    },
  }
}
