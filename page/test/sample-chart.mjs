// The sample program the page starts with, and the DOT text the application answers for it: for
// the browser tests and the end-to-end tests of the real window.
export { SAMPLE_PROGRAM } from '../src/components/sample-program.js'

export const SAMPLE_DOT = `digraph {
D0 [shape=box, style=rounded, label="begin"];
{rank = sink; D1 [shape=box, style=rounded, label="end"];}
D4 [shape=box, label="int a, b;"];
D6 [shape=box, label="cin >> a >> b;"];
D8 [shape=box, label="cout << a + b << endl;"];
D4 -> D6;
D6 -> D8;
D8 -> D1;
D0 -> D4;
}
`
