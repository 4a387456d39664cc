// Benchmarks of the compiler in the page (build the page first:
// cmake --workflow --preset web).
//
//   node bench/compiler.mjs [--quick]
//
// In headless Chromium (COURSE_CHROMIUM, or chromium on PATH) from file://,
// a fresh browser for each round: what the page loads before a lesson first
// runs, the time until the compiler is ready, inputguard edited and
// compiled (the first compile, then warm ones), and the renderer's memory
// with the compiler loaded. Prints a Markdown table; exits non-zero when a
// target is missed. --quick runs one round and checks only that everything
// runs.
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
const modules = path.join(build, 'web', 'compiler', 'npm', 'node_modules');
if (!fs.existsSync(path.join(site, 'compiler', 'prekladac.js')) || !fs.existsSync(modules)) {
  console.error('bench/compiler.mjs: build the page first: cmake --workflow --preset web');
  process.exit(2);
}
const TARGET_PAGE_GZIP = 2 * 1000 * 1000;
const TARGET_READY_MS = 3000;
const TARGET_FIRST_MS = 2500;
const TARGET_WARM_MS = 1000;
const TARGET_MEMORY_MB = 700;
const ROUNDS = quick ? 1 : 3;
const WARM_COMPILES = quick ? 1 : 5;


const require = createRequire(path.join(modules, 'noop.js'));
const puppeteer = require('puppeteer-core');
const index = pathToFileURL(path.join(site, 'index.html')).href;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const LESSON = 'functions/inputguard/C04c.cpp';
const PROMPT = ' Zadejte cele cislo (0=konec) n = ';
const source = fs.readFileSync(path.join(root, LESSON), 'utf8');
if (!source.includes(PROMPT)) {
  console.error(`bench/compiler.mjs: ${LESSON} no longer prints ${JSON.stringify(PROMPT)}`);
  process.exit(2);
}
// A different edit each time, as a student's: the prompt's text.
const edited = (n) => source.replace(PROMPT, ` Zadej cele cislo c. ${n} (0=konec) n = `);

// Peak resident memory (VmHWM) of this browser's renderers, in MB: the
// page and its workers live in one of them.
function parentOf(pid) {
  return Number(/^PPid:\s+(\d+)/m.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
}
function descendsFrom(pid, ancestor) {
  for (let p = pid; p > 1; p = parentOf(p))
    if (p === ancestor)
      return true;
  return false;
}
function rendererPeakMb(browserPid) {
  let peak = 0;
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p)).map(Number)) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer')
          || !descendsFrom(pid, browserPid))
        continue;
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      peak = Math.max(peak, Number(/^VmHWM:\s+(\d+)/m.exec(status)[1]) / 1024);
    } catch {
      // a process that ended meanwhile
    }
  }
  return peak;
}

async function round() {
  const browser = await launchChromium(puppeteer, 'bench/compiler.mjs', {protocolTimeout: 120000});
  try {
    const page = await browser.newPage();
    // Every file the page loads until the lesson's first prompt.
    const loaded = new Set();
    page.on('request', (request) => {
      if (request.url().startsWith('file:'))
        loaded.add(fileURLToPath(request.url().split('#')[0]));
    });
    await page.goto(`${index}#inputguard`);
    await page.waitForFunction((prompt) => {
      const log = document.querySelector('[role="log"]');
      return log && log.textContent.includes(prompt);
    }, {timeout: 20000}, PROMPT);
    const pageFiles = [...loaded];
    const pageGzip = pageFiles.reduce((sum, file) =>
      sum + zlib.gzipSync(fs.readFileSync(file), {level: 9}).length, 0);
    const compilerBefore = pageFiles.some((file) => file.includes(`${path.sep}compiler${path.sep}`));

    // The compiler: from adding its script to the page until it is ready.
    const readyMs = await page.evaluate(async (url) => {
      const started = performance.now();
      await new Promise((resolve, reject) => {
        const script = document.createElement('script');
        script.src = url;
        script.onload = resolve;
        script.onerror = reject;
        document.head.appendChild(script);
      });
      await window.KURZ_PREKLADAC.load(() => {});
      return performance.now() - started;
    }, pathToFileURL(path.join(site, 'compiler', 'prekladac.js')).href);
    const downloadBytes = await page.evaluate(() => window.KURZ_PREKLADAC.downloadBytes);

    const compile = (text) => page.evaluate(async (lesson, text) => {
      const started = performance.now();
      const result = await window.KURZ_PREKLADAC.compile([{path: lesson, text}]);
      return {ok: result.ok && result.wasm !== null, messages: result.messages,
        ms: performance.now() - started};
    }, LESSON, text);
    const results = [await compile(edited(0))];
    for (let i = 1; i <= WARM_COMPILES; i++)
      results.push(await compile(edited(i)));
    const failed = results.find((r) => !r.ok);
    if (failed)
      throw new Error(`inputguard did not compile: ${failed.messages}`);
    const memoryMb = rendererPeakMb(browser.process().pid);
    return {pageGzip, pageFiles: pageFiles.length, compilerBefore, readyMs, downloadBytes,
      firstMs: results[0].ms, warmMs: median(results.slice(1).map((r) => r.ms)), memoryMb};
  } finally {
    await browser.close();
  }
}

const rounds = [];
for (let i = 0; i < ROUNDS; i++)
  rounds.push(await round());

const kb = (n) => `${Math.round(n / 1000).toLocaleString('en')} kB`;
const s = (ms) => `${(ms / 1000).toFixed(2)} s`;
const pageGzip = Math.max(...rounds.map((r) => r.pageGzip));
const ready = median(rounds.map((r) => r.readyMs));
const first = median(rounds.map((r) => r.firstMs));
const warm = median(rounds.map((r) => r.warmMs));
const memory = Math.max(...rounds.map((r) => r.memoryMb));
const rows = [
  [`what index.html#inputguard loads until its first prompt, gzipped (${rounds[0].pageFiles} files;`
    + ` the compiler ${rounds.some((r) => r.compilerBefore) ? 'among them' : 'not among them'})`,
  kb(pageGzip), `<= ${kb(TARGET_PAGE_GZIP)}`,
  pageGzip <= TARGET_PAGE_GZIP && !rounds.some((r) => r.compilerBefore)],
  [`the compiler ready, from adding its script (downloads ${(rounds[0].downloadBytes / 1e6).toFixed(1)} MB)`,
    s(ready), `<= ${s(TARGET_READY_MS)}`, ready <= TARGET_READY_MS],
  ['`inputguard` edited and compiled, the first compile', s(first), `<= ${s(TARGET_FIRST_MS)}`,
    first <= TARGET_FIRST_MS],
  [`\`inputguard\` edited and compiled, warm (median of ${WARM_COMPILES})`, s(warm),
    `<= ${s(TARGET_WARM_MS)}`, warm <= TARGET_WARM_MS],
  ['peak memory of the renderer with the compiler loaded, after the compiles',
    `${Math.round(memory)} MB`, `<= ${TARGET_MEMORY_MB} MB`, memory <= TARGET_MEMORY_MB],
];
console.log(`| Measurement (median of ${ROUNDS} fresh browsers; size and memory: the largest) | Page | Target | Met |`);
console.log('|---|---:|---|---|');
for (const [what, value, target, met] of rows)
  console.log(`| ${what} | ${value} | ${target} | ${met ? 'yes' : 'no'} |`);
if (quick) {
  console.log('(--quick: one round; targets not judged)');
} else if (rows.some((row) => !row[3])) {
  process.exit(1);
}
