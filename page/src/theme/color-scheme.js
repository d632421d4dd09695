// Whether the desktop prefers dark colours, as the web view reports it (WebKitGTK follows the
// GTK theme's dark variant and gtk-application-prefer-dark-theme), kept up to date while the
// page runs. The page's own rules follow it through @media (prefers-color-scheme: dark); this is
// for what only script can change, such as the editor's theme.
import { readonly, ref } from 'vue'

const query = typeof matchMedia === 'function' ? matchMedia('(prefers-color-scheme: dark)') : null
const dark = ref(query?.matches ?? false)
query?.addEventListener('change', (event) => {
  dark.value = event.matches
})

export const prefersDark = readonly(dark)

// The editor's CodeMirror theme for the preference (its style sheet is loaded in main.js).
export const editorTheme = (isDark) => (isDark ? 'material-darker' : 'default')
