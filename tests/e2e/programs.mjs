// Programs the end-to-end tests and the benchmarks type into the editor.

export { SAMPLE_PROGRAM } from '../../page/test/sample-chart.mjs'

// The statement every generated program begins with (benchmarks edit it).
export const FIRST_STATEMENT = 'int a, b;'
// And the one every generated program ends with.
export const LAST_STATEMENT = 'cout << a + b << endl;'

// A main of about `target` statements mixing plain statements, if/else, for, while and switch
// (each control statement and each statement inside it counts as one).
export function generatedProgram(target) {
  const lines = [FIRST_STATEMENT, 'cin >> a >> b;']
  let statements = 2
  const shapes = [
    (i) => [[`a += ${i};`], 1],
    (i) => [[`if (a > ${i}) {`, `  b = a - ${i};`, '} else {', `  b = a + ${i};`, '}'], 3],
    (i) => [[`for (int i${i} = 0; i${i} < b; i${i}++) {`, `  a += i${i};`, '}'], 2],
    (i) => [[`while (b > ${i}) {`, '  b /= 2;', '}'], 2],
    (i) => [['switch (a % 3) {', 'case 0:', '  a++;', '  break;', `case ${i % 2 + 1}:`, '  b--;', 'default:', '  b++;', '}'], 5],
  ]
  for (let i = 0; statements < target - 1; i++) {
    const [shapeLines, count] = shapes[i % shapes.length](i)
    lines.push(...shapeLines)
    statements += count
  }
  lines.push(LAST_STATEMENT)
  statements += 1
  return { statements, text: `int main() {\n${lines.map((line) => `  ${line}`).join('\n')}\n}\n` }
}

// A source file of about `targetBytes` UTF-8 bytes: a small main, then numbered functions of
// 16 lines each (if/else, for, while, a comment with characters of two, three and four UTF-8
// bytes), as a large real file has them. Returns { text, functions: the count, lines }.
export function manyFunctionsFile(targetBytes) {
  const parts = ['#include <cstdio>\n', 'int main() {\n  int a = 1, b = 2;\n  printf("%d", a + b);\n}\n']
  let bytes = Buffer.byteLength(parts.join(''))
  let functions = 0
  for (let i = 0; bytes < targetBytes; i++, functions++) {
    const body = `// f${i}: Größe, 値, 😀
int f${i}(int a, int b) {
  int sum = 0;
  if (a > ${i % 97}) {
    sum = a - b;
  } else {
    sum = a + b;
  }
  for (int k = 0; k < b; k++) {
    sum += k * ${i % 13};
  }
  while (sum > 1000) {
    sum /= 2;
  }
  return sum;
}
`
    parts.push(body)
    bytes += Buffer.byteLength(body)
  }
  const text = parts.join('')
  return { text, functions, lines: text.split('\n').length - 1 }
}
