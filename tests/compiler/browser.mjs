// The page's compiler in headless Chromium, from file://, through its own
// interface (window.KURZ_PREKLADAC) without the page's editor: load it,
// compile an edited inputguard, run two dialogues, and see a syntax error, a
// link error and a run that overflows its stack reported. Once with JSPI,
// once with the asyncify pass forced (?asyncify).
//
//   node browser.mjs --site DIR --modules DIR --browser FILE --source DIR --native DIR
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {check, checks, shown} from '../web/drivers.mjs';

const opt = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
  opt[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];


const LESSON = 'functions/inputguard/C04c.cpp';
const PROMPT = ' Zadejte cele cislo (0=konec) n = ';
const EDITED = ' Cele cislo, prosim (0=konec): ';
// Dialogues typed line by line, each after the program has asked; when the
// lines are out, the input ends.
const DIALOGUES = [
  {name: 'a whole dialogue', lines: ['abc', '12', '0', '1.5', '0']},
  {name: 'the input ended after a number', lines: ['7']},
];
const original = fs.readFileSync(path.join(opt.source, LESSON), 'utf8');

// What the native program writes for the lines, with the edited prompt.
function nativeRun(lines) {
  const program = path.join(opt.native, 'bin', 'inputguard');
  const run = spawnSync(program, {input: lines.map((l) => l + '\n').join(''), encoding: 'latin1'});
  if (!check(run.status !== null, `the native ${program} (build it: cmake --workflow --preset default)`))
    return null;
  return {output: run.stdout.replaceAll(PROMPT, EDITED), status: run.status};
}

// Lessons that the compiler must refuse, or run into a failure.
const lineOf = (text, part) => text.slice(0, text.indexOf(part)).split('\n').length;
const promptLine = lineOf(original, PROMPT);
const broken = [
  {
    name: 'missing semicolon',
    text: original.replace(`printf("${PROMPT}");`, `printf("${PROMPT}")`),
    messages: new RegExp(`^${LESSON}:${promptLine}:\\d+: error: expected ';'`, 'm'),
  },
  {
    name: 'undefined function',
    text: original.replace('int main', 'void chybi();\n\nint main')
      .replace('ukonciPriKonciVstupu();', 'ukonciPriKonciVstupu();\n            chybi();'),
    messages: new RegExp(`^wasm-ld: error: ${LESSON}: undefined symbol: chybi\\(\\)$`, 'm'),
  },
];
// Programs that misbehave: each must end its run with a Czech failure.
const program = (body) => `#include <cstdio>\n#include <cstdlib>\n\n${body}`;
const misbehaving = [
  {
    name: 'endless recursion',
    text: program(`int hloubka(int n)
{
    volatile char blok[256];
    blok[0] = static_cast<char>(n);
    return hloubka(n + 1) + blok[0];
}

int main()
{
    std::printf("%i\\n", hloubka(1));
    return 0;
}
`),
    failure: /zásobník/,
  },
  {
    name: 'memory exhausted',
    text: program(`int main()
{
    for (;;)
        new char[1 << 20]{1};
}
`),
    failure: /došla paměť/,
  },
  {
    name: 'division by zero',
    text: program(`int main()
{
    volatile int sto = 100, nula = 0;
    std::printf("%i\\n", sto / nula);
    return 0;
}
`),
    failure: /dělilo nulou/,
  },
];
// Writes without end: the output must come in batches, the page stays free.
const ENDLESS = program(`int main()
{
    for (long i = 0;; ++i)
        std::printf("radek %li\\n", i);
}
`);

const require = createRequire(path.resolve(opt.modules, 'noop.js'));
const puppeteer = require('puppeteer-core');

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'course-chromium-'));
  const args = ['--headless', '--disable-gpu', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0)
    args.push('--no-sandbox');  // Chromium refuses its sandbox to root
  const browser = await puppeteer.launch({executablePath: opt.browser, headless: true,
    pipe: true, args, protocolTimeout: 120000});
  return {browser, profile};
}

// In the page: compiles the files and runs the program, sending each line
// when the program waits for it, as the page's terminal does.
function inPage() {
  window.zkouska = {
    compile: async (files) => {
      const started = performance.now();
      const result = await window.KURZ_PREKLADAC.compile(files);
      window.zkouska.last = result.wasm;
      return {ok: result.ok, messages: result.messages,
        bytes: result.wasm === null ? null : result.wasm.byteLength, ms: performance.now() - started};
    },
    run: (wasm, lines) => new Promise((resolve) => {
      const {worker, url} = window.KURZ_PREKLADAC.startRun(wasm);
      let output = '', waits = 0;
      const left = lines.slice();
      const done = (end) => { worker.terminate(); URL.revokeObjectURL(url); resolve({output, waits, ...end}); };
      worker.onmessage = ({data}) => {
        if (typeof data.output === 'string')
          output += data.output;
        if (data.waiting) {
          waits++;
          if (left.length > 0)
            worker.postMessage({line: left.shift() + '\n'});
          else
            worker.postMessage({end: true});
        }
        if (typeof data.status === 'number')
          done({status: data.status});
        if (typeof data.failure === 'string')
          done({failure: data.failure});
      };
      setTimeout(() => done({timedOut: true}), 20000);
    }),
  };
}

async function testMode(browser, mode) {
  const page = await browser.newPage();
  page.on('pageerror', (error) => check(false, `${mode}: error in the page: ${error.message}`));
  const address = pathToFileURL(path.join(opt.site, 'index.html')).href + (mode === 'asyncify' ? '?asyncify' : '');
  await page.goto(address);
  await page.addScriptTag({url: pathToFileURL(path.join(opt.site, 'compiler', 'prekladac.js')).href});
  await page.evaluate(inPage);

  const loaded = await page.evaluate(async () => {
    const steps = [];
    const started = performance.now();
    // A load already under way, as when the first compile starts it: a later
    // caller hears the progress as well.
    window.KURZ_PREKLADAC.load();
    await window.KURZ_PREKLADAC.load((got, total) => steps.push([got, total]));
    return {steps, ms: performance.now() - started, bytes: window.KURZ_PREKLADAC.downloadBytes,
      jspi: typeof WebAssembly.Suspending === 'function'};
  });
  const last = loaded.steps.at(-1);
  check(last && last[0] === loaded.bytes && last[1] === loaded.bytes,
    `${mode}: the progress ends at downloadBytes (${loaded.bytes})`, shown(loaded.steps));
  check(loaded.steps.every((s, i) => i === 0 || s[0] >= loaded.steps[i - 1][0]),
    `${mode}: the progress only grows`, shown(loaded.steps));
  if (mode === 'jspi')
    check(loaded.jspi, 'this Chromium has WebAssembly.Suspending');

  const compile = (text) => page.evaluate((files) => window.zkouska.compile(files),
    [{path: LESSON, text}, {path: 'input/vstup.h', text: 'ignored: the library is compiled already'}]);
  const times = [];
  const edited = await compile(original.replace(PROMPT, EDITED));
  times.push(Math.round(edited.ms));
  if (check(edited.ok && edited.messages === '', `${mode}: the edited inputguard compiles cleanly`,
    edited.messages)) {
    for (const d of DIALOGUES) {
      const expected = nativeRun(d.lines);
      const run = await page.evaluate((lines) => window.zkouska.run(window.zkouska.last, lines), d.lines);
      check(expected !== null && run.output === expected.output && run.status === expected.status,
        `${mode}: the edited inputguard, ${d.name}`,
        `expected ${shown(expected)}\n     got ${shown(run)}`);
      check(run.waits === d.lines.length + (expected?.status === 0 ? 0 : 1),
        `${mode}: ${d.name}: the program waits before each line it reads`, `it waited ${run.waits} times`);
    }
  }
  for (const c of broken) {
    const result = await compile(c.text);
    check(!result.ok && result.bytes === null && c.messages.test(result.messages),
      `${mode}: ${c.name}: refused with the message ${c.messages}`, shown(result.messages));
    check(!/\/tmp\//.test(result.messages), `${mode}: ${c.name}: no temporary file named`,
      shown(result.messages));
  }
  for (const c of misbehaving) {
    const run = await page.evaluate(async (lesson, text) => {
      const result = await window.zkouska.compile([{path: lesson, text}]);
      return result.ok ? window.zkouska.run(window.zkouska.last, []) : {messages: result.messages};
    }, LESSON, c.text);
    check(typeof run.failure === 'string' && c.failure.test(run.failure),
      `${mode}: ${c.name} ends the run with a failure that says so`, shown(run));
  }
  const flood = await page.evaluate(async (lesson, text) => {
    await window.zkouska.compile([{path: lesson, text}]);
    const {worker, url} = window.KURZ_PREKLADAC.startRun(window.zkouska.last);
    let messages = 0, chars = 0, last = '';
    worker.onmessage = ({data}) => {
      if (typeof data.output === 'string') {
        messages++;
        chars += data.output.length;
        last = data.output;
      }
    };
    // The page's own timers keep running while the program writes.
    let ticks = 0;
    const timer = setInterval(() => ticks++, 50);
    await new Promise((resolve) => setTimeout(resolve, 1500));
    clearInterval(timer);
    worker.terminate();
    URL.revokeObjectURL(url);
    return {messages, chars, ticks, lastLine: last.slice(-20)};
  }, LESSON, ENDLESS);
  check(flood.chars > 100000 && flood.messages <= 1500 / 40 + 10 && flood.ticks >= 15,
    `${mode}: endless output comes in batches of about 40 ms and the page keeps its pace`,
    shown(flood));
  const warm = await compile(original.replace(PROMPT, EDITED + ' '));
  times.push(Math.round(warm.ms));
  console.log(`${mode}: loaded ${(loaded.bytes / 1e6).toFixed(1)} MB in ${Math.round(loaded.ms)} ms;`
    + ` inputguard compiled in ${times.join(' ms, then ')} ms`);
  await page.close();
}

const {browser, profile} = await launch();
try {
  for (const mode of ['jspi', 'asyncify'])
    await testMode(browser, mode);
} finally {
  await browser.close();
  fs.rmSync(profile, {recursive: true, force: true});
}
console.log(checks.failures ? `${checks.failures} failed` : 'passed');
process.exit(checks.failures ? 1 : 0);
