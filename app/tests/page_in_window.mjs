// Drives the test build of tarnwick-gui (its web view allows automation) through WebKitGTK's
// WebDriver and checks what the page gets from the shell: the embedded files byte for byte,
// the page services, and the refusals that keep the page in place. Run on an X display (own_display.sh).
// Usage: TARNWICK_VERSION=VERSION node page_in_window.mjs WEBDRIVER PROGRAM PAGE_DIST DRAG_FILE_SOURCE
import assert from 'node:assert/strict';
import { execFile, spawn } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { after, before, test } from 'node:test';
import { promisify } from 'node:util';
import { listeningPorts, pressInWindow, xdotool } from '../../tests/e2e/desktop.mjs';

const [driverPath, program, pageDist, dragFileSource] = process.argv.slice(2);
const run = promisify(execFile);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

let driver;
let base;
let capabilities;

async function request(method, path, body) {
  const response = await fetch(base + path, {
    method,
    headers: { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const json = await response.json();
  if (json.value && json.value.error) throw new Error(`${json.value.error}: ${json.value.message}`);
  return json.value;
}

// Runs `body` in the page as an async function and returns what it returns.
const inPage = (body, ...args) =>
  request('POST', '/execute/async', {
    script: `const done = arguments[arguments.length - 1];
             (async (...args) => { ${body} })(...Array.from(arguments).slice(0, -1))
               .then(done, (e) => done({ thrown: String(e && e.message !== undefined ? e.message : e) }));`,
    args,
  });

// A page-service call: its result, or the text it was rejected with.
const call = (service, message) =>
  inPage(
    `try { return { result: await window.webkit.messageHandlers[args[0]].postMessage(args[1]) }; }
     catch (e) { return { rejected: e && e.message !== undefined ? e.message : e }; }`,
    service,
    message,
  );

// Polls `probe` every 50 ms until it yields a truthy value, which it returns; fails after 30 s
// with `what` and the last value seen.
async function waitFor(what, probe) {
  let last;
  for (const deadline = Date.now() + 30000; Date.now() < deadline; await sleep(50)) {
    try {
      last = await probe();
      if (last) return last;
    } catch (e) {
      last = e;
    }
  }
  throw new Error(`timed out waiting for ${what}; last seen: ${last}`);
}

// Real key presses reach the page: a key typed with xdotool arrives as a keydown event.
async function keysReachThePage() {
  await inPage(`window.keysSeen = []; document.addEventListener('keydown', (e) => window.keysSeen.push(e.key), true); return null;`);
  return waitFor('a typed key to reach the page', async () => {
    await run('xdotool', ['key', 'F8']);
    return (await inPage(`return window.keysSeen.includes('F8');`)) === true;
  });
}

// The ids of the shown windows whose name matches `name` ('' when none is shown), from one
// complete walk of the window tree.
const shownWindows = (name) => xdotool(process.env.DISPLAY, 'search', '--onlyvisible', '--name', name);

// The first shown window named `name`, once there is one.
const shownWindow = (name) => waitFor(`a shown window named ${name}`, async () => (await shownWindows(name)).split('\n')[0]);

const windowGeometry = async () => {
  const ids = (await shownWindows('^tarnwick$')).split('\n');
  const info = (await run('xwininfo', ['-id', ids[0]])).stdout;
  return { windows: ids.length, size: `${/Width: (\d+)/.exec(info)[1]}x${/Height: (\d+)/.exec(info)[1]}` };
};

// Waits until the X window `id` is viewable: a window that is mapped but not yet viewable
// cannot take the focus.
const waitViewable = (id) =>
  waitFor(`window ${id} to be viewable`, async () => /Map State: IsViewable/.test((await run('xwininfo', ['-id', id])).stdout));

// Opens the page's save dialog, presses `keys`, types `text` and presses `last` in it (real key
// events to the focused window) until the dialog has gone; returns the page's answer.
async function inDialog(keys, text, last) {
  const answer = call('saveDialog', {
    title: 'Save your SVG file',
    filters: [{ name: 'SVG Files', extensions: ['svg'] }],
  });
  const dialog = await shownWindow('^Save your SVG file$');
  await waitViewable(dialog);
  await run('timeout', ['10', 'xdotool', 'windowfocus', '--sync', dialog]);
  for (const key of keys) await run('xdotool', ['key', key]);
  if (text) await run('xdotool', ['type', '--delay', '10', text]);
  // The chooser ignores Enter while it still looks the typed folder up: press it again until
  // the dialog has gone.
  await waitFor('the dialog to close', async () => {
    if (!(await shownWindows('^Save your SVG file$'))) return true;
    await pressInWindow(process.env.DISPLAY, dialog, last);
    await sleep(250);
    return false;
  });
  return answer;
}

before(async () => {
  // Port 0: the driver takes a port the system gives it, read back here; a port chosen beforehand
  // could be taken by another process before the driver binds it.
  driver = spawn(driverPath, ['--port=0'], { stdio: 'inherit' });
  const port = await waitFor('the driver to listen', async () => (await listeningPorts(driver.pid))[0]);
  const root = `http://127.0.0.1:${port}`;
  for (let tries = 0; ; ++tries) {
    try {
      await fetch(`${root}/status`);
      break;
    } catch (e) {
      if (tries > 100) throw e;
      await sleep(100);
    }
  }
  base = root;
  const session = await request('POST', '/session', {
    capabilities: { alwaysMatch: { 'webkitgtk:browserOptions': { binary: program, args: [] } } },
  });
  base = `${root}/session/${session.sessionId}`;
  capabilities = session.capabilities;
});

after(async () => {
  try {
    await request('DELETE', '');
  } catch {
    // The session's end closes the program; the driver may answer that its window is gone.
  }
  driver.kill();
});

test('the window shows the embedded entry document', async () => {
  assert.equal(capabilities.browserName, 'tarnwick-gui');
  assert.equal(capabilities.browserVersion, process.env.TARNWICK_VERSION);
  assert.equal(await request('GET', '/url'), 'tarnwick://app/index.html');
  assert.equal(await request('GET', '/title'), 'tarnwick-gui');
  assert.deepEqual(await windowGeometry(), { windows: 1, size: '800x600' });
});

test('every file of the page build is served byte for byte with its content type', async () => {
  const files = [];
  const walk = (dir) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const path = join(dir, entry.name);
      if (entry.isDirectory()) walk(path);
      else files.push(path);
    }
  };
  walk(pageDist);
  // The page build decides its file list (page/test/build-output.test.mjs holds it); the shell
  // serves whatever it holds, the entry document and the Graphviz module among them.
  for (const name of ['index.html', 'graphvizlib.wasm']) assert.ok(files.includes(join(pageDist, name)), name);
  const types = {
    html: 'text/html; charset=utf-8',
    js: 'text/javascript; charset=utf-8',
    css: 'text/css; charset=utf-8',
    ico: 'image/x-icon',
    wasm: 'application/wasm',
    map: 'application/json',
  };
  for (const file of files) {
    const key = '/' + relative(pageDist, file);
    const served = await inPage(
      `const response = await fetch(args[0]);
       const bytes = await response.arrayBuffer();
       const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
       return { status: response.status, type: response.headers.get('Content-Type'),
                size: bytes.byteLength, sha256: Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('') };`,
      key,
    );
    const bytes = readFileSync(file);
    assert.deepEqual(
      served,
      {
        status: 200,
        type: types[file.split('.').pop()],
        size: bytes.length,
        sha256: createHash('sha256').update(bytes).digest('hex'),
      },
      key,
    );
  }
  assert.deepEqual(await inPage(`return (await fetch('/missing.js')).status;`), { thrown: 'Load failed' });
});

test('the Graphviz module compiles from its stream', async () => {
  const result = await inPage(
    `const module = await WebAssembly.compileStreaming(fetch('/graphvizlib.wasm'));
     return WebAssembly.Module.exports(module).length > 0;`,
  );
  assert.equal(result, true);
});

test('command calls are answered with the result or the failure text', async () => {
  const sample = '#include <iostream>\nusing namespace std;\nint main() {\n  int a, b;\n  cin >> a >> b;\n  cout << a + b << endl;\n}\n';
  const dot = await call('invoke', { cmd: 'generate_graphviz', args: { code: sample } });
  assert.match(dot.result, /^digraph \{\nD0 \[shape=box, style=rounded, label="begin"\];\n/);
  assert.match(dot.result, /D8 \[shape=box, label="cout << a \+ b << endl;"\];/);
  assert.deepEqual(await call('invoke', { cmd: 'generate_graphviz', args: { code: '' } }), {
    rejected: 'target function not found',
  });
  assert.deepEqual(await call('invoke', { cmd: 'generate_graphviz', args: { code: 7 } }), {
    rejected:
      'invalid args `code` for command `generate_graphviz`: [json.exception.type_error.302] type must be string, but is number',
  });
  assert.deepEqual(await call('invoke', { cmd: 'Generate_Graphviz', args: { code: sample } }), {
    rejected: 'command Generate_Graphviz not found',
  });
  assert.deepEqual(await call('invoke', { args: {} }), { rejected: 'invoke needs a string `cmd`' });
  // The page reads generate_chart's answer, a failure included, as JSON.
  const chart = await call('invoke', { cmd: 'generate_chart', args: { code: sample } });
  // Each node with the UTF-8 bytes of the code it shows.
  const nodes = [['D0', 41, 10], ['D1', 108, 1], ['D4', 56, 9], ['D6', 68, 14], ['D8', 85, 22]];
  assert.deepEqual(JSON.parse(chart.result), {
    ok: true,
    dot: dot.result,
    left_out: [],
    nodes: nodes.map(([id, offset, length]) => ({ id, offset, length })),
  });
  const failed = await call('invoke', { cmd: 'generate_chart', args: { code: 'int main() { break; }' } });
  assert.deepEqual(JSON.parse(failed.result), {
    ok: false,
    message: 'unexpected break',
    span: { offset: 13, length: 6 },
    explanation: {
      headline: 'break statement not within a loop or switch',
      note: 'a break leaves the innermost loop or switch, and this one stands in none',
      span: { offset: 13, length: 6 },
    },
  });
  assert.deepEqual(await call('invoke', { cmd: 'take_restored_text', args: {} }), { result: 'null' });
});

test('conversions run off the window\'s thread and are answered in the order they were asked', async () => {
  // While a long conversion runs, a call the window's thread answers itself (a refused write)
  // is answered at once; with the conversion on that thread it would wait for the conversion.
  const order = await inPage(`
    const handlers = window.webkit.messageHandlers;
    const big = 'int main() {\\n' + '  x = x + 1;\\n'.repeat(100000) + '}\\n';
    const order = [];
    const settled = (what) => () => order.push(what);
    await Promise.all([
      handlers.invoke.postMessage({ cmd: 'generate_graphviz', args: { code: big } }).then(settled('long conversion')),
      handlers.invoke.postMessage({ cmd: 'generate_graphviz', args: { code: '' } }).catch(settled('short conversion')),
      handlers.writeTextFile.postMessage({ path: '/refused.svg', contents: '' }).catch(settled('window')),
    ]);
    return order;`);
  assert.deepEqual(order, ['window', 'long conversion', 'short conversion']);
});

test('the page may write only the file just chosen in the save dialog', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'tarnwick-save-'));
  try {
    const target = join(dir, 'chart.svg');
    const svg = '<svg xmlns="http://www.w3.org/2000/svg"><text>ünïcode 流程图</text></svg>';
    assert.deepEqual(await call('writeTextFile', { path: target, contents: svg }), {
      rejected: `refused to write ${target}: only the file just chosen in the save dialog may be written`,
    });
    assert.equal(existsSync(target), false);

    // The dialog is a GTK window of its own: type the file name into it and press Enter.
    assert.deepEqual(await inDialog(['ctrl+a'], target, 'Return'), { result: target });
    await keysReachThePage();  // the keyboard focus went back to the page

    assert.deepEqual(await call('writeTextFile', { path: join(dir, 'other.svg'), contents: svg }), {
      rejected: `refused to write ${join(dir, 'other.svg')}: only the file just chosen in the save dialog may be written`,
    });
    assert.deepEqual(await call('writeTextFile', { path: target, contents: svg }), { result: null });
    assert.equal(readFileSync(target, 'utf8'), svg);
    assert.deepEqual(readdirSync(dir), ['chart.svg']);

    assert.deepEqual(await inDialog([], '', 'Escape'), { result: null }, 'a cancelled dialog');
    await keysReachThePage();
    assert.deepEqual(await call('writeTextFile', { path: target, contents: 'x' }), {
      rejected: `refused to write ${target}: only the file just chosen in the save dialog may be written`,
    });
    assert.equal(readFileSync(target, 'utf8'), svg);
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a dropped file that is no C or C++ source reaches neither the page nor the editor', async () => {
  const dir = mkdtempSync(join(tmpdir(), 'tarnwick-drop-'));
  writeFileSync(join(dir, 'dropped.txt'), 'int dropped_file_text;\n');
  const source = spawn(dragFileSource, [join(dir, 'dropped.txt')], { stdio: ['ignore', 'pipe', 'inherit'] });
  let reported = '';
  source.stdout.on('data', (chunk) => (reported += chunk));
  const reports = () => reported.split('\n').filter(Boolean);
  try {
    const editorText = `return document.querySelector('.CodeMirror').CodeMirror.getValue();`;
    const before = await inPage(editorText);
    await inPage(`window.dragEvents = [];
      for (const type of ['dragenter', 'dragover', 'drop'])
        document.addEventListener(type, () => window.dragEvents.push(type), true);
      return null;`);
    await waitFor('the drag source to be shown', () => reports().includes('ready'));
    await waitViewable(await shownWindow('^drag source$'));
    // From the source window at x = 900 into the editor pane, with the primary button held; the
    // pauses let GTK see a moving pointer, as from a hand.
    await run('xdotool', ['mousemove', '1000', '100']);
    await run('xdotool', ['mousedown', '1']);
    for (const x of [980, 950, 900, 800, 600, 400, 200, 150]) {
      await run('xdotool', ['mousemove', String(x), '120']);
      await sleep(100);
    }
    await waitFor('the drag to begin', () => reports().includes('drag-begin'));
    await run('xdotool', ['mouseup', '1']);
    await waitFor('the drag to end', () => reports().includes('drag-end'));
    assert.deepEqual(reports(), ['ready', 'drag-begin', 'drag-failed no-target', 'drag-end'], 'the drop was refused');
    assert.deepEqual(await inPage(`return window.dragEvents;`), []);
    assert.equal(await inPage(editorText), before);
    assert.equal(await request('GET', '/url'), 'tarnwick://app/index.html');
  } finally {
    source.kill();
    rmSync(dir, { recursive: true, force: true });
  }
});

test('a right click shows the editor its editing menu and the page no browser menu', async () => {
  const program = (await shownWindows('^tarnwick$')).split('\n')[0];
  // A popped-up menu is a new shown window of some size (GTK maps small helper windows too);
  // while it is up it has the keyboard.
  const menus = async (before) => {
    const found = [];
    for (const id of (await shownWindows('')).split('\n')) {
      if (!id || before.includes(id)) continue;
      const info = await run('xwininfo', ['-id', id]).catch(() => ({ stdout: '' }));
      if (Number(/Height: (\d+)/.exec(info.stdout)?.[1] ?? 0) > 20) found.push(id);
    }
    return found;
  };
  const before = (await shownWindows('')).split('\n');
  await run('xdotool', ['mousemove', '--window', program, '200', '100', 'click', '3']);
  await waitFor('the editor\'s menu', async () => (await menus(before)).length > 0);
  // Escape closes it once the menu has taken the keyboard, which may be a moment after it shows.
  await waitFor('the menu to close', async () => {
    if ((await menus(before)).length === 0) return true;
    await run('xdotool', ['key', 'Escape']);
    await sleep(100);
    return false;
  });

  // Below the chart, beside the Save button, is the page itself: its menu would hold only
  // Back, Forward, Stop and Reload.
  await inPage(`window.contextMenus = 0; document.addEventListener('contextmenu', () => ++window.contextMenus, true); return null;`);
  await run('xdotool', ['mousemove', '--window', program, '450', '590', 'click', '3']);
  await waitFor('the right click to reach the page', async () => (await inPage(`return window.contextMenus;`)) === 1);
  await keysReachThePage();  // no menu holds the keyboard
  assert.deepEqual(await menus(before), []);
});

test('the page cannot navigate away, open windows or manage its window', async () => {
  // A reload or any other navigation would start a fresh document without this mark.
  await inPage(`window.keptMark = 42; return null;`);
  for (const script of [
    `location.href = 'about:blank';`,
    `location.reload();`,
    `const link = document.createElement('a'); link.href = 'tarnwick://app/js/'; document.body.append(link); link.click(); link.remove();`,
    `window.open('tarnwick://app/index.html');`,
    `window.close();`,
    `window.resizeTo(300, 200); window.moveTo(40, 40);`,
  ]) {
    await inPage(`${script} return null;`);
    await sleep(700);
    assert.equal(await request('GET', '/url'), 'tarnwick://app/index.html', script);
    assert.equal(await inPage(`return window.keptMark;`), 42, script);
    assert.deepEqual(await windowGeometry(), { windows: 1, size: '800x600' }, script);
  }
});
