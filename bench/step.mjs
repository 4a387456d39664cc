// Benchmarks of stepping in the web page (build it first: cmake --workflow
// --preset web).
//
//   taskset -c 0,1 node bench/step.mjs [--quick]
//
// In headless Chromium (COURSE_CHROMIUM, or chromium on PATH) from file://,
// in one run, as a student steps:
// - "Krokovat" to the first stop: from the click until the step's number
//   shows, for every lesson (its build for stepping as the site carries
//   it), each the first step of a fresh page, the median of three;
// - a step with its redraw: "Další krok" in primesieve's sieve (limit 100:
//   its array of 101 cells in view) until the step's number has changed
//   and the next frame is painted, the median of 30;
// - "Pokračovat" over commondivisor with 1 and 100000000 (some 4 * 10^8
//   steps) against the plain -O0 build of the lesson run in the page's run
//   worker (no hooks), the median of three each;
// - "Krok zpět" after 10^8 steps: commondivisor with 1 and 33333334 run to
//   its end by "Pokračovat", then one step back, the median of three;
// - the memory that stepping adds: the browser's processes' resident memory
//   at the end of the 4 * 10^8 steps and their steps back, less before the
//   first "Krokovat".
// Prints a Markdown table; exits non-zero when a target is missed.
// --quick measures each once and checks only that everything runs.
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {launchChromium, pageBuild} from './chromium.mjs';
import {report} from './report.mjs';
import {nodeToolchain} from '../web/compiler/node.mjs';

const quick = process.argv.includes('--quick');
const {root, build, site, modules} = pageBuild('bench/step.mjs');
const TARGET_FIRST_STOP_MS = 300;
const TARGET_STEP_MS = 30;
const TARGET_BACK_MS = 100;
const TARGET_CONTINUE_RATIO = 4;
const TARGET_MEMORY = 100 * 1000 * 1000;

const require = createRequire(path.join(modules, 'noop.js'));
const puppeteer = require('puppeteer-core');
const browser = await launchChromium(puppeteer, 'bench/step.mjs',
  {defaultViewport: {width: 1400, height: 900}});
const page = await browser.newPage();
const index = pathToFileURL(path.join(site, 'index.html')).href;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const runs = (n) => (quick ? 1 : n);

// --- driving the page --------------------------------------------------------------

async function open(program) {
  await page.goto('about:blank');
  await page.goto(`${index}#${program}`);
  await page.waitForSelector('#krokovat:not([disabled])');
}

const stepShown = () => page.evaluate(() => document.getElementById('cislo-kroku').textContent);

// Clicks the element of `selector` and resolves to the milliseconds until
// `done` (a function of the page) is true after a change of the page's
// document and the next frame is painted, measured in the page.
function timed(selector, done, ...args) {
  return page.evaluate(async (selector, done, args) => {
    const test = new Function(`return (${done}).apply(null, arguments);`);
    const started = performance.now();
    document.querySelector(selector).click();
    await new Promise((resolve) => {
      const observer = new MutationObserver(() => {
        if (test(...args)) {
          observer.disconnect();
          resolve();
        }
      });
      observer.observe(document, {subtree: true, childList: true, attributes: true,
        characterData: true});
    });
    await new Promise((resolve) => requestAnimationFrame(() => resolve()));
    return performance.now() - started;
  }, selector, done.toString(), args);
}

const stepChanged = (before) => {
  const text = document.getElementById('cislo-kroku').textContent;
  return text !== '' && text !== before
    && !document.getElementById('krokovani').hasAttribute('data-bezi');
};
const ended = () => document.getElementById('misto-kroku').textContent === 'program skončil';

async function type(text) {
  const field = await page.$('#vstup');
  for (const line of text.split('\n').filter((l) => l !== '')) {
    await field.type(line);
    await field.press('Enter');
  }
}

const button = (action) => `#krokovani button[data-akce="${action}"]`;

// --- Krokovat to the first stop ---------------------------------------------------

const programs = JSON.parse(fs.readFileSync(path.join(build, 'web', 'programs.json'), 'utf8'))
  .map((p) => p.program);
const firstStops = [];
for (const program of programs) {
  const times = [];
  for (let i = 0; i < runs(3); i++) {
    await open(program);
    times.push(await timed('#krokovat', stepChanged, ''));
  }
  firstStops.push({program, ms: median(times)});
}
firstStops.sort((a, b) => b.ms - a.ms);

// --- a step with its redraw, 101 cells in view -------------------------------------

await open('primesieve');
await timed('#krokovat', stepChanged, '');
await type('100\n');
// Into the sieve: steps until the array has been filled with ones.
for (let i = 0; i < 400; i++)
  await timed(button('step'), stepChanged, await stepShown());
const steps = [];
for (let i = 0; i < runs(30); i++)
  steps.push(await timed(button('step'), stepChanged, await stepShown()));
const cells = await page.evaluate(() => document.querySelectorAll('#obraz [data-key]').length);

// --- Pokračovat against the plain -O0 run -----------------------------------------

const rss = () => {
  let total = 0;
  const pids = [browser.process().pid];
  for (let i = 0; i < pids.length; i++) {
    const children = `/proc/${pids[i]}/task/${pids[i]}/children`;
    if (fs.existsSync(children))
      pids.push(...fs.readFileSync(children, 'utf8').trim().split(/\s+/).filter(Boolean).map(Number));
    const status = `/proc/${pids[i]}/status`;
    if (fs.existsSync(status)) {
      const found = /VmRSS:\s+(\d+) kB/.exec(fs.readFileSync(status, 'utf8'));
      total += found ? Number(found[1]) * 1024 : 0;
    }
  }
  return total;
};

async function continueRun(input) {
  await open('commondivisor');
  await timed('#krokovat', stepChanged, '');
  await type(input);
  const ms = await timed(button('continue'), ended);
  return {ms, steps: Number((await stepShown()).replace(/\D/g, ''))};
}

await open('commondivisor');
const memoryBefore = rss();
const continued = [];
let longRun = null;
for (let i = 0; i < runs(3); i++) {
  longRun = await continueRun('1\n100000000\n');
  continued.push(longRun.ms);
}
for (let i = 0; i < 3; i++)
  await timed(button('back'), stepChanged, await stepShown());
const memoryAdded = rss() - memoryBefore;

// The plain -O0 build of commondivisor in the page's run worker.
const toolchain = await nodeToolchain({modules: path.join(build, 'web', 'compiler', 'npm', 'node_modules'),
  library: path.join(build, 'web', 'compiler', 'library.json'),
  flags: path.join(build, 'web', 'flags.json')});
const lesson = JSON.parse(fs.readFileSync(path.join(build, 'web', 'programs.json'), 'utf8'))
  .find((p) => p.program === 'commondivisor').files
  .map((file) => ({path: file, text: fs.readFileSync(path.join(root, file), 'utf8')}));
const plain = await toolchain.compileLesson(lesson, {debug: true, hooks: false});
const pageModules = path.join(build, 'web', 'npm', 'node_modules');
const esbuild = createRequire(path.join(pageModules, 'noop.js'))('esbuild');
const workerSource = await (await import('../web/bundle.mjs')).bundler(esbuild, pageModules).worker();
const plainRuns = [];
for (let i = 0; i < runs(3); i++) {
  plainRuns.push(await page.evaluate(async (source, wasm) => {
    const worker = new Worker(URL.createObjectURL(new Blob([source], {type: 'text/javascript'})));
    const bytes = Uint8Array.from(atob(wasm), (c) => c.charCodeAt(0));
    const started = performance.now();
    await new Promise((resolve) => {
      worker.onmessage = ({data}) => { if ('status' in data || 'failure' in data) resolve(); };
      worker.postMessage({program: bytes.buffer}, [bytes.buffer]);
      worker.postMessage({line: '1\n'});
      worker.postMessage({line: '100000000\n'});
    });
    worker.terminate();
    return performance.now() - started;
  }, workerSource, Buffer.from(plain.wasm).toString('base64')));
}

// --- Krok zpět after 10^8 steps --------------------------------------------------

const backs = [];
let backRun = null;
for (let i = 0; i < runs(3); i++) {
  backRun = await continueRun('1\n33333334\n');
  backs.push(await timed(button('back'), stepChanged, await stepShown()));
}
await browser.close();

// --- report -------------------------------------------------------------------------

const ms = (n) => `${Math.round(n)} ms`;
const slowest = firstStops[0];
const ratio = median(continued) / median(plainRuns);
const rows = [
  [`"Krokovat" to the first stop, slowest lesson (\`${slowest.program}\`; median of all`
    + ` ${ms(median(firstStops.map((p) => p.ms)))})`,
  ms(slowest.ms), `<= ${TARGET_FIRST_STOP_MS} ms`, slowest.ms <= TARGET_FIRST_STOP_MS],
  [`"Další krok" with its redraw, \`primesieve\` (${cells} values and cells drawn)`,
    ms(median(steps)), `<= ${TARGET_STEP_MS} ms`, median(steps) <= TARGET_STEP_MS],
  [`"Pokračovat" over \`commondivisor\` 1 100000000 (${longRun.steps.toLocaleString('en')} steps)`
    + ` against its plain -O0 run (${ms(median(plainRuns))})`,
  `${ms(median(continued))}, ${ratio.toFixed(2)}x`, `<= ${TARGET_CONTINUE_RATIO}x`,
  ratio <= TARGET_CONTINUE_RATIO],
  [`"Krok zpět" after ${backRun.steps.toLocaleString('en')} steps (\`commondivisor\` 1 33333334)`,
    ms(median(backs)), `<= ${TARGET_BACK_MS} ms`, median(backs) <= TARGET_BACK_MS],
  ['memory that stepping adds (the browser\'s resident memory after 4 * 10^8 steps and three back)',
    `${Math.round(memoryAdded / 1e6)} MB`, `<= ${TARGET_MEMORY / 1e6} MB`, memoryAdded <= TARGET_MEMORY],
];
report(rows, {quick});
