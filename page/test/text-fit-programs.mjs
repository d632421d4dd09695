// Statements in many scripts and of many lengths, whose boxes must hold their texts: for the
// page's browser tests (as DOT text, escaped as the library escapes labels) and the window's
// end-to-end tests (as a C++ main).

// 201 characters with blanks, and 232 without any.
const terms = Array(19).fill('value10').join(' + ')
export const LONG_LINE = `total = ${terms} + ${'a'.repeat(200 - 11 - terms.length)};`
export const LONG_WORD = `x=${'a1_b2c3'.repeat(40).slice(0, 229)};`

export const STATEMENTS = [
  'printf("你好世界，这是一个测试");',
  'printf("안녕하세요, 세계! 반갑습니다");',
  'printf("Привет, мир! Это проверка");',
  'printf("Καλημέρα κόσμε: λ = α · β + γ");',
  'printf("Ça été déjà vu, señor Müller à Zürich");',
  'puts("🎉 done 👍 ✅ 🚀 🐛🐛🐛");',
  'puts("\\\\\\"引号\\"  和\t制表符");',
  's = "&lt;你好&gt; &amp; 世界";',
  'printf("第一行"\n       "第二行很长很长很长很长");',
  LONG_LINE,
  LONG_WORD,
]
export const CONDITIONS = ['name == "世界和平万岁"', 'ключ != "значение"', `${'longCondition && '.repeat(7)}done`]

// A C++ main with every statement once, each condition in an if.
export function program() {
  const body = [...STATEMENTS, ...CONDITIONS.map((c) => `if (${c}) {\n    ok();\n  }`)]
  return `int main() {\n${body.map((s) => `  ${s}`).join('\n')}\n}\n`
}

const dotLabel = (text) => text.replace(/[\\"]/g, '\\$&')

// DOT text as the library writes it for a chain of the statements, then the conditions.
export function chainDot(statements = STATEMENTS, conditions = CONDITIONS) {
  const lines = ['D0 [shape=box, style=rounded, label="begin"];', '{rank = sink; D1 [shape=box, style=rounded, label="end"];}']
  const ids = []
  statements.forEach((s, i) => {
    lines.push(`D${i + 2} [shape=box, label="${dotLabel(s)}"];`)
    ids.push(`D${i + 2}`)
  })
  conditions.forEach((c, i) => {
    lines.push(`D${i + 100} [shape=diamond, label="${dotLabel(c)}?"];`)
    ids.push(`D${i + 100}`)
  })
  const edges = ['D0', ...ids, 'D1'].slice(1).map((id, i, all) => `${i === 0 ? 'D0' : all[i - 1]} -> ${id};`)
  return `digraph {\n${[...lines, ...edges].join('\n')}\n}\n`
}
