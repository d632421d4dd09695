// Page start-up: CodeMirror's style sheets first, so the page's own rules come after them.
import 'codemirror/lib/codemirror.css'
import 'codemirror/addon/merge/merge.css'
import { createApp } from 'vue'
import App from './App.vue'

createApp(App).mount('#app')
