// Benchmarks of the web page (build it first: cmake --workflow --preset web).
//
//   node bench/web.mjs [--quick]
//
// Measures the size of build-web/site (every file, and every file gzipped,
// without compiler/: the compiler loads only when a student first compiles,
// and bench/compiler.mjs measures it),
// the time from opening index.html#<program> to the program's first prompt
// (to its end where it reads nothing) for every program, and diskmover with
// 15 disks, in headless Chromium (COURSE_CHROMIUM, or chromium on PATH) from
// file://. Prints a Markdown table; exits non-zero when a target is missed.
// --quick measures each once and checks only that everything runs.
import fs from 'node:fs';
import {createRequire} from 'node:module';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import zlib from 'node:zlib';
import {launchChromium} from './chromium.mjs';

const quick = process.argv.includes('--quick');
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const build = path.join(root, 'build-web');
const site = path.join(build, 'site');
const modules = path.join(build, 'tests', 'web', 'npm', 'node_modules');
if (!fs.existsSync(path.join(site, 'index.html')) || !fs.existsSync(modules)) {
  console.error('bench/web.mjs: build the page first: cmake --workflow --preset web');
  process.exit(2);
}
const TARGET_GZIP = 2 * 1000 * 1000;
const TARGET_PROMPT_MS = 300;
const TARGET_DISKMOVER_MS = 2000;


// --- size ----------------------------------------------------------------

function files(dir) {
  return fs.readdirSync(dir, {withFileTypes: true}).flatMap((entry) => {
    const file = path.join(dir, entry.name);
    return entry.isDirectory() ? files(file) : [file];
  });
}
let bytes = 0;
let gzipped = 0;
for (const file of files(site).filter((f) => !f.startsWith(path.join(site, 'compiler') + path.sep))) {
  const data = fs.readFileSync(file);
  bytes += data.length;
  gzipped += zlib.gzipSync(data, {level: 9}).length;
}

// --- the page ------------------------------------------------------------

const require = createRequire(path.join(modules, 'noop.js'));
const puppeteer = require('puppeteer-core');
const browser = await launchChromium(puppeteer, 'bench/web.mjs',
  {defaultViewport: {width: 1400, height: 900}});
const page = await browser.newPage();
// The moment, from the start of the navigation, when the program first
// waits for input or ends.
await page.evaluateOnNewDocument(() => {
  new MutationObserver((changes, observer) => {
    const status = document.querySelector('[role="status"]');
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

const programs = fs.readFileSync(path.join(root, 'tests', 'short_dialogues.txt'), 'utf8')
  .split('\n').filter((l) => l !== '' && !l.startsWith('#')).map((l) => l.split(' ')[0]);
const runs = quick ? 1 : 5;
const prompts = [];
for (const program of programs) {
  const times = [];
  for (let i = 0; i < runs; i++)
    times.push(await firstPrompt(program));
  prompts.push({program, ms: median(times)});
}
prompts.sort((a, b) => b.ms - a.ms);

async function diskmover() {
  await page.goto('about:blank');
  await page.goto(`${index}#diskmover`);
  await page.waitForSelector('[data-ceka]');
  const field = await page.$('::-p-aria([name="Vstup programu"][role="textbox"])');
  await field.type('15');
  const started = Date.now();
  await field.press('Enter');
  await page.waitForFunction(() => document.querySelector('[role="status"]').textContent
    .startsWith('Program skončil'), {timeout: 30000, polling: 'mutation'});
  return Date.now() - started;
}
const moves = [];
for (let i = 0; i < (quick ? 1 : 5); i++)
  moves.push(await diskmover());
await browser.close();

// --- report --------------------------------------------------------------

const kb = (n) => `${Math.round(n / 1000).toLocaleString('en')} kB`;
const slowest = prompts[0];
const rows = [
  [`size of build-web/site without compiler/, all files gzipped (${kb(bytes)} as they are)`, kb(gzipped),
    `<= ${kb(TARGET_GZIP)}`, gzipped <= TARGET_GZIP],
  [`opening index.html#<program> to its first prompt, slowest program (\`${slowest.program}\`;`
    + ` median of all ${Math.round(median(prompts.map((p) => p.ms)))} ms)`,
  `${Math.round(slowest.ms)} ms`, `<= ${TARGET_PROMPT_MS} ms`, slowest.ms <= TARGET_PROMPT_MS],
  ['`diskmover` with 15 disks in the page, Enter to the status line',
    `${(median(moves) / 1000).toFixed(2)} s`, `<= ${TARGET_DISKMOVER_MS / 1000} s`,
    median(moves) <= TARGET_DISKMOVER_MS],
];
console.log('| Measurement | Page | Target | Met |');
console.log('|---|---:|---|---|');
for (const [what, value, target, met] of rows)
  console.log(`| ${what} | ${value} | ${target} | ${met ? 'yes' : 'no'} |`);
if (quick) {
  console.log('(--quick: each measured once; targets not judged)');
} else if (rows.some((row) => !row[3])) {
  process.exit(1);
}
