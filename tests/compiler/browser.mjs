// The page's compiler in one engine, from file://, through its own
// interface (web/compiler/client.mjs) without the page's editor, on a test
// page beside a copy of the site's compiler/ folder:
//   load: prepare() once, a second caller hearing the progress, which ends
//     at downloadBytes(), at most 20 MB;
//   inputguard: an edited inputguard compiles cleanly and, run as the page
//     runs it (web/runtime/run.mjs), answers two dialogues as the native
//     program, waiting before each line it reads;
//   refused: a syntax error and a link error, named by the lesson's file;
//   headers: every header of the C++ and C standard libraries compiles;
//   wrap: -fwrapv is in effect (a loop that wraps past INT_MAX stops), and
//     the program is instrumented (it imports the runtime's kurz.tick);
//   asyncify: ?asyncify=1 and ?asyncify force the asyncify pass (the
//     program then has asyncify's exports, and binaryen is downloaded);
//   retry: a compiler whose part was missing loads once the part is back;
//   http: the same folder over http (from a server on 127.0.0.1 here)
//     loads and compiles too.
//
//   node browser.mjs --engine chromium|firefox|webkit --site DIR --modules DIR
//     --source DIR --native DIR [--compiler-modules DIR] [--chromium FILE]
//     [--firefox FILE] [--webkit-driver FILE] [--webkit-browser FILE]
//     [--case NAME]
// --modules holds puppeteer-core, --compiler-modules (else --modules)
// esbuild; the browsers default to COURSE_CHROMIUM, COURSE_FIREFOX,
// COURSE_WEBKIT_DRIVER and COURSE_WEBKIT_BROWSER. --case runs the load and
// that case only; other options (--shots) are taken and not used.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {check, checks, launch, shown} from '../web/drivers.mjs';
import {serve, testPage} from './page.mjs';

const opt = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
  opt[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const engine = opt.engine ?? 'chromium';
const MAX_DOWNLOAD = 20 * 1000 * 1000;

const LESSON = 'functions/inputguard/C04c.cpp';
const PROMPT = ' Zadejte cele cislo (0=konec) n = ';
const EDITED = ' Cele cislo, prosim (0=konec): ';
const DIALOGUES = [
  {name: 'a whole dialogue', lines: ['abc', '12', '0', '1.5', '0']},
  {name: 'the input ended after a number', lines: ['7']},
];
const original = fs.readFileSync(path.join(opt.source, LESSON), 'utf8');
const lineOf = (text, part) => text.slice(0, text.indexOf(part)).split('\n').length;
const REFUSED = [
  {
    name: 'missing semicolon',
    text: original.replace(`printf("${PROMPT}");`, `printf("${PROMPT}")`),
    messages: new RegExp(`^${LESSON}:${lineOf(original, PROMPT)}:\\d+: error: expected ';'`, 'm'),
  },
  {
    name: 'undefined function',
    text: original.replace('int main', 'void chybi();\n\nint main')
      .replace('ukonciPriKonciVstupu();', 'ukonciPriKonciVstupu();\n            chybi();'),
    messages: new RegExp(`^wasm-ld: error: ${LESSON}: undefined symbol: chybi\\(\\)$`, 'm'),
  },
];
// The course's lessons are built with -fwrapv: a signed overflow wraps, as
// natively, so this loop ends after three steps (without it, clang may
// take i > 0 as always true).
const WRAP = `#include <cstdio>

int main()
{
    volatile int start = 2147483645;
    int n = start;
    int steps = 0;
    for (int i = n; i > 0; i++)
        steps++;
    std::printf("steps %i\\n", steps);
    return 0;
}
`;
// The headers of the C++ standard library (C++20 and what libc++ gives of
// C++23) and the C library's, but for setjmp and signal, which wasi-libc
// refuses without flags that the course does not give.
const CXX_HEADERS = `algorithm any array atomic barrier bit bitset cassert cctype cerrno cfenv
  cfloat charconv chrono cinttypes climits clocale cmath codecvt compare complex concepts
  condition_variable coroutine cstdarg cstddef cstdint cstdio cstdlib cstring
  ctime cuchar cwchar cwctype deque exception expected filesystem flat_map flat_set format
  forward_list fstream functional future initializer_list iomanip ios iosfwd iostream istream
  iterator latch limits list locale map mdspan memory memory_resource mutex new numbers numeric
  optional ostream print queue random ranges ratio regex scoped_allocator semaphore set
  shared_mutex source_location span sstream stack stdexcept stop_token streambuf
  string string_view strstream syncstream system_error thread tuple type_traits typeindex
  typeinfo unordered_map unordered_set utility valarray variant vector version
  assert.h ctype.h errno.h fenv.h float.h inttypes.h limits.h locale.h math.h 
  stdarg.h stdbool.h stddef.h stdint.h stdio.h stdlib.h string.h time.h uchar.h wchar.h wctype.h
  iso646.h stdalign.h stdatomic.h unistd.h sys/types.h`.split(/\s+/).filter(Boolean);

const require = createRequire(path.resolve(opt['compiler-modules'] || opt.modules, 'noop.js'));
const esbuild = require('esbuild');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'course-compiler-'));

// The last program compiled, run in the page with the lines as its input.
const runLast = (driver, lines) => driver.eval((given) => window.zkouska.run(given), lines);

function nativeRun(lines) {
  const program = path.join(opt.native, 'bin', 'inputguard');
  const run = spawnSync(program, {input: lines.map((l) => `${l}\n`).join(''), encoding: 'latin1'});
  if (!check(run.status !== null, `the native ${program} (build it: cmake --workflow --preset default)`))
    return null;
  return {output: run.stdout.replaceAll(PROMPT, EDITED), status: run.status};
}

const moduleOf = (base64) => new WebAssembly.Module(Buffer.from(base64, 'base64'));
const exportsOf = (base64) => WebAssembly.Module.exports(moduleOf(base64)).map((e) => e.name);
const importsOf = (base64) => WebAssembly.Module.imports(moduleOf(base64)).map((i) => `${i.module}.${i.name}`);

const drivers = {modules: opt.modules,
  chromium: opt.chromium || process.env.COURSE_CHROMIUM,
  firefox: opt.firefox || process.env.COURSE_FIREFOX,
  webkitDriver: opt['webkit-driver'] || process.env.COURSE_WEBKIT_DRIVER,
  webkitBrowser: opt['webkit-browser'] || process.env.COURSE_WEBKIT_BROWSER};
const compileIn = (driver, text, path_ = LESSON) =>
  driver.eval((files) => window.zkouska.compile(files), [{path: path_, text}]);
const figures = [];

// Loads the compiler at the address (a second caller joining the first);
// returns what the page says of it.
async function load(driver, url, what) {
  await driver.goto(url);
  const loaded = await driver.eval(async () => {
    const {compiler} = window.zkouska;
    const steps = [];
    const started = performance.now();
    compiler.prepare().catch(() => {});
    let times;
    try {
      times = await compiler.prepare((got, total) => steps.push([got, total]));
    } catch (error) {
      return {error: error.message};
    }
    return {steps, times, ms: performance.now() - started, bytes: compiler.downloadBytes(),
      asyncify: compiler.needsAsyncify(), suspending: typeof WebAssembly.Suspending === 'function'};
  });
  if (!check(!loaded.error, `${what}: the compiler loads`, loaded.error))
    return null;
  const last = loaded.steps.at(-1);
  check(last && last[0] === loaded.bytes && last[1] === loaded.bytes,
    `${what}: the progress ends at downloadBytes() (${loaded.bytes})`, shown(loaded.steps));
  check(loaded.steps.every((s, i) => i === 0 || s[0] >= loaded.steps[i - 1][0]),
    `${what}: the progress only grows`, shown(loaded.steps));
  check(loaded.bytes <= MAX_DOWNLOAD, `${what}: the compiler downloads at most 20 MB`,
    `${loaded.bytes} bytes`);
  figures.push(`${what}: ${(loaded.bytes / 1e6).toFixed(2)} MB loaded in ${Math.round(loaded.ms)} ms`
    + ` (decoded in ${Math.round(loaded.times.decodeMs)} ms, clang made in ${Math.round(loaded.times.clangMs)} ms)`);
  return loaded;
}

const cases = {
  async inputguard(driver) {
    const edited = await compileIn(driver, original.replace(PROMPT, EDITED));
    if (!check(edited.ok && edited.messages === '', 'the edited inputguard compiles cleanly', edited.messages))
      return;
    for (const d of DIALOGUES) {
      const expected = nativeRun(d.lines);
      const run = await runLast(driver, d.lines);
      check(expected !== null && run.output === expected.output && run.status === expected.status,
        `the edited inputguard, ${d.name}`, `expected ${shown(expected)}\n     got ${shown(run)}`);
      check(run.waits === d.lines.length + (expected?.status === 0 ? 0 : 1),
        `${d.name}: the program waits before each line it reads`, `it waited ${run.waits} times`);
    }
    const warm = await compileIn(driver, original.replace(PROMPT, `${EDITED} `));
    figures.push(`inputguard compiled in ${Math.round(edited.ms)} ms, then ${Math.round(warm.ms)} ms`);
  },
  async refused(driver) {
    for (const c of REFUSED) {
      const result = await compileIn(driver, c.text);
      check(!result.ok && result.wasm === null && c.messages.test(result.messages),
        `${c.name}: refused with the message ${c.messages}`, shown(result.messages));
      check(!/\/tmp\//.test(result.messages), `${c.name}: no temporary file named`, shown(result.messages));
    }
  },
  async headers(driver) {
    const text = `${CXX_HEADERS.map((h) => `#include <${h}>`).join('\n')}\n\nint main()\n{\n    return 0;\n}\n`;
    const result = await compileIn(driver, text);
    check(result.ok && result.messages === '', 'every standard header compiles', result.messages.slice(0, 2000));
  },
  async wrap(driver) {
    const result = await compileIn(driver, WRAP);
    if (check(result.ok, 'the wrapping loop compiles', result.messages)) {
      check(importsOf(result.wasm).includes('kurz.tick'), 'the program is instrumented',
        shown(importsOf(result.wasm)));
      const run = await runLast(driver, []);
      check(run.output === 'steps 3\n' && run.status === 0, 'a signed overflow wraps (-fwrapv)', shown(run));
    }
  },
};

async function main(driver) {
  const url = await testPage(esbuild, opt.site, path.join(scratch, 'site'));
  const only = opt.case;
  const plain = await load(driver, url, `${engine}${engine === 'chromium' ? ' (JSPI)' : ''}`);
  if (!plain)
    return;
  if (engine === 'chromium')
    check(plain.suspending && !plain.asyncify, 'Chromium suspends WebAssembly: no asyncify pass');
  for (const [name, run] of Object.entries(cases))
    if (!only || only === name)
      await run(driver);
  if (!plain.asyncify) {
    const plainWasm = await compileIn(driver, WRAP);
    check(plainWasm.ok && !exportsOf(plainWasm.wasm).includes('asyncify_start_unwind'),
      'without ?asyncify the program has no asyncify pass');
  }

  if (!only || only === 'asyncify') {
    for (const query of ['?asyncify=1', '?asyncify']) {
      const forced = await load(driver, url + query, `${engine} ${query}`);
      if (!forced)
        continue;
      check(forced.asyncify, `${query} forces the asyncify pass`);
      const manifest = JSON.parse(fs.readFileSync(path.join(opt.site, 'compiler', 'manifest.json'), 'utf8'));
      check(forced.bytes === manifest.asyncify, `${query}: binaryen is downloaded too`,
        `${forced.bytes} bytes, not ${manifest.asyncify}`);
      const result = await compileIn(driver, WRAP);
      check(result.ok && exportsOf(result.wasm).includes('asyncify_start_unwind'),
        `${query}: the program is made by the asyncify pass`, result.messages);
      if (result.ok) {
        const run = await runLast(driver, []);
        check(run.output === 'steps 3\n' && run.status === 0, `${query}: the program runs`, shown(run));
      }
    }
  }

  if (!only || only === 'retry') {
    const folder = path.join(scratch, 'retry');
    const retryUrl = await testPage(esbuild, opt.site, folder);
    const part = path.join(folder, 'compiler', 'part-03.js');
    fs.renameSync(part, `${part}.away`);
    await driver.goto(retryUrl);
    const failed = await driver.eval(() => window.zkouska.compiler.prepare()
      .then(() => 'loaded', (error) => `failed: ${error.message}`));
    check(failed === 'failed: Soubor překladače compiler/part-03.js se nepodařilo načíst.',
      'a compiler with a part missing does not load, and says which', failed);
    fs.renameSync(`${part}.away`, part);
    const again = await driver.eval(() => window.zkouska.compiler.prepare()
      .then(() => 'loaded', (error) => `failed: ${error.message}`));
    check(again === 'loaded', 'once the part is back, the next prepare() loads the compiler', again);
    const result = await compileIn(driver, WRAP);
    check(result.ok, 'and it compiles', result.messages);
  }
  if (!only || only === 'http') {
    const server = await serve(path.join(scratch, 'site'));
    try {
      if (await load(driver, `http://127.0.0.1:${server.address().port}/index.html`, `${engine} over http`)) {
        const result = await compileIn(driver, WRAP);
        check(result.ok, 'over http: it compiles', result.messages);
      }
    } finally {
      server.close();
    }
  }
  check(driver.errors.length === 0, 'no error in the page', shown(driver.errors));
}

const driver = await launch(engine, drivers);
try {
  await main(driver);
} finally {
  await driver.close();
  fs.rmSync(scratch, {recursive: true, force: true});
}
for (const line of figures)
  console.log(line);
console.log(checks.failures ? `${checks.failures} failed` : 'passed');
process.exit(checks.failures ? 1 : 0);
