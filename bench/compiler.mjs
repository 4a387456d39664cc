// Benchmarks of the compiler in the page (build the page first:
// cmake --workflow --preset web).
//
//   node bench/compiler.mjs [--quick] [--engine chromium|firefox|webkit]
//     [--site DIR] [--modules DIR]     (default: build-web's)
//
// In every engine that is installed (tests/web/drivers.mjs: COURSE_CHROMIUM,
// COURSE_FIREFOX, COURSE_WEBKIT_DRIVER and COURSE_WEBKIT_BROWSER, or the
// Debian programs on PATH), from file://, on the compiler's test page
// (tests/compiler/page.mjs) beside the site's compiler/, a fresh browser
// for each round: what the compiler downloads there, the time until it is
// ready (of which its worker decoded the files and made clang's modules),
// inputguard edited and compiled after a pause of editing (the first
// compile), then warm ones, and in Chromium the renderer's peak memory.
// Prints a Markdown table; exits non-zero when a target is missed.
// --quick runs one round and checks only that everything runs.
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {launch} from '../tests/web/drivers.mjs';
import {testPage} from '../tests/compiler/page.mjs';
import {report} from './report.mjs';

const quick = process.argv.includes('--quick');
const given = (name) => {
  const at = process.argv.indexOf(`--${name}`);
  return at > 0 ? process.argv[at + 1] : undefined;
};
const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
const build = path.join(root, 'build-web');
const site = given('site') ?? path.join(build, 'site');
const modules = given('modules') ?? path.join(build, 'web', 'compiler', 'npm', 'node_modules');
if (!fs.existsSync(path.join(site, 'compiler', 'manifest.json')) || !fs.existsSync(modules)) {
  console.error('bench/compiler.mjs: build the page first: cmake --workflow --preset web');
  process.exit(2);
}
const TARGET_DOWNLOAD = 20 * 1000 * 1000;
const TARGET_READY_MS = 3000;
const TARGET_WARM_MS = 1000;
const TARGET_MEMORY_MB = 700;
// "Upravit" starts the load; the first compile comes after a while of
// editing, and then waits no longer than a warm one (with this margin for
// the measure's noise). In 8 s the compiler's warm-ups (compile-worker.mjs)
// are over even in WebKit on two cores.
const EDITING_MS = 8000;
const FIRST_MARGIN = 1.25;
const ROUNDS = quick ? 1 : 3;
const WARM_COMPILES = quick ? 1 : 5;

const onPath = (name) => (process.env.PATH || '').split(path.delimiter)
  .map((dir) => path.join(dir, name)).find((file) => fs.existsSync(file));
const browsers = {
  chromium: process.env.COURSE_CHROMIUM ?? onPath('chromium'),
  firefox: process.env.COURSE_FIREFOX ?? onPath('firefox-esr') ?? onPath('firefox'),
  webkitDriver: process.env.COURSE_WEBKIT_DRIVER ?? onPath('WebKitWebDriver'),
  webkitBrowser: process.env.COURSE_WEBKIT_BROWSER
    ?? ['/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser', '/usr/libexec/webkit2gtk-4.1/MiniBrowser']
      .find((file) => fs.existsSync(file)),
  modules,
};
const installed = {chromium: browsers.chromium, firefox: browsers.firefox,
  webkit: browsers.webkitDriver && browsers.webkitBrowser};
const engines = (given('engine') ? [given('engine')] : Object.keys(installed))
  .filter((engine) => installed[engine] || !console.log(`(${engine}: not installed, skipped)`));

const require = createRequire(path.join(modules, 'noop.js'));
const esbuild = require('esbuild');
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

// Peak resident memory (VmHWM) of Chromium's renderers under pid, in MB:
// the page and its workers live in one of them.
function rendererPeakMb(browserPid) {
  const parentOf = (pid) => Number(/^PPid:\s+(\d+)/m.exec(fs.readFileSync(`/proc/${pid}/status`, 'utf8'))[1]);
  const descendsFrom = (pid) => {
    for (let p = pid; p > 1; p = parentOf(p))
      if (p === browserPid)
        return true;
    return false;
  };
  let peak = 0;
  for (const pid of fs.readdirSync('/proc').filter((p) => /^\d+$/.test(p)).map(Number)) {
    try {
      if (!fs.readFileSync(`/proc/${pid}/cmdline`, 'utf8').includes('--type=renderer') || !descendsFrom(pid))
        continue;
      const status = fs.readFileSync(`/proc/${pid}/status`, 'utf8');
      peak = Math.max(peak, Number(/^VmHWM:\s+(\d+)/m.exec(status)[1]) / 1024);
    } catch {
      // a process that ended meanwhile
    }
  }
  return peak;
}

async function round(engine, url) {
  const driver = await launch(engine, browsers);
  try {
    await driver.goto(url);
    const ready = await driver.eval(async () => {
      const started = performance.now();
      const times = await window.zkouska.compiler.prepare();
      return {ms: performance.now() - started, ...times, bytes: window.zkouska.compiler.downloadBytes()};
    });
    await new Promise((resolve) => setTimeout(resolve, EDITING_MS));
    const compile = (text) => driver.eval((files) => window.zkouska.compile(files), [{path: LESSON, text}]);
    const results = [await compile(edited(0))];
    for (let i = 1; i <= WARM_COMPILES; i++)
      results.push(await compile(edited(i)));
    const failed = results.find((r) => !r.ok);
    if (failed)
      throw new Error(`${engine}: inputguard did not compile: ${failed.messages}`);
    return {...ready, firstMs: results[0].ms, warmMs: median(results.slice(1).map((r) => r.ms)),
      memoryMb: engine === 'chromium' ? rendererPeakMb(driver.processId()) : null};
  } finally {
    await driver.close();
  }
}

const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'course-bench-compiler-'));
const rows = [];
try {
  const url = await testPage(esbuild, site, scratch);
  const manifest = JSON.parse(fs.readFileSync(path.join(site, 'compiler', 'manifest.json'), 'utf8'));
  const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
  rows.push(['what the compiler downloads where the browser can suspend WebAssembly (JSPI)',
    mb(manifest.jspi), `<= ${mb(TARGET_DOWNLOAD)}`, manifest.jspi <= TARGET_DOWNLOAD]);
  rows.push(['what it downloads where it cannot (binaryen too, for the asyncify pass)',
    mb(manifest.asyncify), `<= ${mb(TARGET_DOWNLOAD)}`, manifest.asyncify <= TARGET_DOWNLOAD]);
  const s = (ms) => `${(ms / 1000).toFixed(2)} s`;
  for (const engine of engines) {
    const rounds = [];
    for (let i = 0; i < ROUNDS; i++)
      rounds.push(await round(engine, url));
    const m = (key) => median(rounds.map((r) => r[key]));
    const bytes = rounds[0].bytes;
    rows.push([`${engine}: downloads`, mb(bytes), `<= ${mb(TARGET_DOWNLOAD)}`, bytes <= TARGET_DOWNLOAD]);
    rows.push([`${engine}: the compiler ready, from prepare() (its worker decoding the files`
      + ` ${s(m('decodeMs'))}, making clang's modules ${s(m('clangMs'))})`,
    s(m('ms')), `<= ${s(TARGET_READY_MS)}`, m('ms') <= TARGET_READY_MS]);
    rows.push([`${engine}: \`inputguard\` edited and compiled, warm (median of ${WARM_COMPILES})`,
      s(m('warmMs')), `<= ${s(TARGET_WARM_MS)}`, m('warmMs') <= TARGET_WARM_MS]);
    rows.push([`${engine}: the first compile, ${s(EDITING_MS)} after the compiler was ready`,
      s(m('firstMs')), `<= ${FIRST_MARGIN} × warm`, m('firstMs') <= FIRST_MARGIN * m('warmMs')]);
    if (engine === 'chromium') {
      const memory = Math.max(...rounds.map((r) => r.memoryMb));
      rows.push(['chromium: peak memory of the renderer with the compiler loaded, after the compiles',
        `${Math.round(memory)} MB`, `<= ${TARGET_MEMORY_MB} MB`, memory <= TARGET_MEMORY_MB]);
    }
  }
} finally {
  fs.rmSync(scratch, {recursive: true, force: true});
}
report(rows, {quick, measurement: `Measurement (median of ${ROUNDS} fresh browsers; memory: the largest)`,
  note: '(--quick: one round; targets not judged)'});
