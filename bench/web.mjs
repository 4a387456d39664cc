// Benchmarks of the web page (build it first: cmake --workflow --preset web).
//
//   taskset -c 0,1 node bench/web.mjs [--quick]
//
// In headless Chromium (COURSE_CHROMIUM, or chromium on PATH) from file://,
// in one run:
// - the first prompt: from the start of the navigation to
//   index.html#<program> until the program first waits for input (or has
//   ended where it reads nothing), for every program, the median of five,
//   after one load that warms the fresh browser up;
// - what the page loads before a lesson first runs: every file Chromium
//   requests from opening index.html#inputguard until its first prompt,
//   each gzipped, added up (none of them may be the compiler's);
// - diskmover with 15 disks: from Enter until the status line says it ended;
// - each lesson's program script (build-web/site/programs/) against the
//   script of the same lesson in the page's last build with emscripten
//   (emscripten-scripts.json, bytes).
// Prints a Markdown table; exits non-zero when a target is missed.
// --quick measures each once and checks only that everything runs.
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import zlib from 'node:zlib';
import {launchChromium, pageBuild} from './chromium.mjs';
import {report} from './report.mjs';

const quick = process.argv.includes('--quick');
const here = path.dirname(fileURLToPath(import.meta.url));
const {build, site, modules} = pageBuild('bench/web.mjs');
const TARGET_PROMPT_MS = 70;
const TARGET_DISKMOVER_MS = 1000;
const TARGET_LOADED_GZIP = 2 * 1000 * 1000;
const emscripten = JSON.parse(fs.readFileSync(path.join(here, 'emscripten-scripts.json'), 'utf8'));

const require = createRequire(path.join(modules, 'noop.js'));
const puppeteer = require('puppeteer-core');
const browser = await launchChromium(puppeteer, 'bench/web.mjs',
  {defaultViewport: {width: 1400, height: 900}});
const page = await browser.newPage();
// The moment, from the start of the navigation, when the program first
// waits for input or ends.
await page.evaluateOnNewDocument(() => {
  new MutationObserver((changes, observer) => {
    const status = document.getElementById('stav');
    if (document.querySelector('[data-ceka]')
        || (status && status.textContent.startsWith('Program skončil'))) {
      window.kurzPrvniVyzva = performance.now();
      observer.disconnect();
    }
  }).observe(document, {subtree: true, childList: true, attributes: true, characterData: true});
});
const index = pathToFileURL(path.join(site, 'index.html')).href;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function firstPrompt(program) {
  await page.goto('about:blank');
  await page.goto(`${index}#${program}`);
  const handle = await page.waitForFunction(() => window.kurzPrvniVyzva, {timeout: 10000});
  return handle.jsonValue();
}

// --- the first prompt -----------------------------------------------------

// Every lesson, in the table's order, as the build listed them.
const programs = JSON.parse(fs.readFileSync(path.join(build, 'web', 'programs.json'), 'utf8'))
  .map((p) => p.program);
const runs = quick ? 1 : 5;
// The browser's own first page (a fresh process, nothing compiled yet) is
// not the page's: one load of another lesson before the measured ones.
await firstPrompt('greeting');
const prompts = [];
for (const program of programs) {
  const times = [];
  for (let i = 0; i < runs; i++)
    times.push(await firstPrompt(program));
  prompts.push({program, ms: median(times)});
}
prompts.sort((a, b) => b.ms - a.ms);

// --- what loads before the first run -----------------------------------------

const requested = new Set();
page.on('request', (request) => requested.add(request.url()));
await firstPrompt('inputguard');
page.removeAllListeners('request');
let loaded = 0;
const compilerFiles = [];
for (const url of requested) {
  if (!url.startsWith('file:'))
    continue;
  const file = fileURLToPath(url.replace(/#.*$/, ''));
  if (file.startsWith(path.join(site, 'compiler') + path.sep))
    compilerFiles.push(path.relative(site, file));
  loaded += zlib.gzipSync(fs.readFileSync(file), {level: 9}).length;
}

// --- diskmover ------------------------------------------------------------------

async function diskmover() {
  await page.goto('about:blank');
  await page.goto(`${index}#diskmover`);
  await page.waitForSelector('[data-ceka]');
  const field = await page.$('::-p-aria([name="Vstup programu"][role="textbox"])');
  await field.type('15');
  const started = Date.now();
  await field.press('Enter');
  await page.waitForFunction(() => document.getElementById('stav').textContent
    .startsWith('Program skončil'), {timeout: 30000, polling: 'mutation'});
  return Date.now() - started;
}
const moves = [];
for (let i = 0; i < (quick ? 1 : 5); i++)
  moves.push(await diskmover());
await browser.close();

// --- the programs' scripts --------------------------------------------------------

const larger = [];
let mostRatio = 0;
for (const program of programs) {
  const size = fs.statSync(path.join(site, 'programs', `${program}.js`)).size;
  const ratio = size / emscripten[program];
  mostRatio = Math.max(mostRatio, ratio);
  if (ratio > 1)
    larger.push(`${program} ${size} B`);
}

// --- report -------------------------------------------------------------------------

const kb = (n) => `${Math.round(n / 1000).toLocaleString('en')} kB`;
const slowest = prompts[0];
const rows = [
  [`opening index.html#<program> to its first prompt, slowest program (\`${slowest.program}\`;`
    + ` median of all ${Math.round(median(prompts.map((p) => p.ms)))} ms)`,
  `${Math.round(slowest.ms)} ms`, `<= ${TARGET_PROMPT_MS} ms`, slowest.ms <= TARGET_PROMPT_MS],
  ['what the page loads before `inputguard` first runs, each file gzipped'
    + (compilerFiles.length ? ` (the compiler's too: ${compilerFiles.join(', ')})` : ''),
  kb(loaded), `<= ${kb(TARGET_LOADED_GZIP)}, none of the compiler's`,
  loaded <= TARGET_LOADED_GZIP && compilerFiles.length === 0],
  ['`diskmover` with 15 disks in the page, Enter to the status line',
    `${(median(moves) / 1000).toFixed(2)} s`, `<= ${TARGET_DISKMOVER_MS / 1000} s`,
    median(moves) <= TARGET_DISKMOVER_MS],
  ['each lesson\'s program script against its emscripten script, the largest ratio'
    + (larger.length ? ` (larger: ${larger.join(', ')})` : ''),
  mostRatio.toFixed(2), '<= 1.00', larger.length === 0],
];
report(rows, {quick});
