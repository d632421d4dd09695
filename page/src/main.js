// Page start-up: CodeMirror's style sheets first, so the page's own rules come after them.
import 'codemirror/lib/codemirror.css'
import 'codemirror/addon/merge/merge.css'
import 'codemirror/theme/material-darker.css'
import { createApp } from 'vue'
import App from './App.vue'
// After the components' rules, which it overrides under the dark preference.
import './theme/dark.css'

createApp(App).mount('#app')
