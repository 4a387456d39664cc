// The runtime in the browsers: node browser.mjs CASE --engine ENGINE
//   (the drivers' arguments: --modules --chromium --firefox --webkit-driver
//   --webkit-browser ...) --compiler DIR --library library.json --flags flags.json
// A fixture page of its own (harness.mjs around run.mjs, bundled by esbuild
// with the run worker) is written into a temporary folder and opened from
// file://; the fixture programs are compiled by the page's toolchain under
// node. CASE:
//   traps         each kind of failure gives its sentence, by each route
//                 (support.mjs's ROUTES; JSPI where the engine has it); a
//                 broken binary, and JSPI's program where there is none;
//   onTime        a line written before a long computation, and one before
//                 `while (1) {}`, reach the page at once (measured);
//   flood         32767 lines arrive whole, in few messages;
//   stop          after stop() no worker thread computes within 1 s;
//   startFailure  a worker whose script fails ends the run with the
//                 runtime's sentence, not as an error of the page.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {check, checks, launch, shown, waitFor, workerSeconds} from '../web/drivers.mjs';
import {SENTENCES, START_FAILURE} from '../../web/runtime/traps.mjs';
import {commandLine, COMPUTES, FLOOD, fixtureCompiler, ROUTES, TRAP_KIND, TRAPS} from './support.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = commandLine(process.argv.slice(2), ['engine', 'modules', 'compiler', 'library', 'flags']);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The fixture page: index.html with the harness, and broken.html whose run
// worker's script throws at once.
async function writePage(folder) {
  const esbuild = createRequire(path.resolve(args.compiler, 'noop.js'))('esbuild');
  const common = {bundle: true, format: 'iife', platform: 'browser', target: 'es2022', write: false,
    logLevel: 'error'};
  const worker = await esbuild.build({...common,
    entryPoints: [path.join(here, '..', '..', 'web', 'runtime', 'worker.mjs')]});
  const page = async (workerSource) => (await esbuild.build({...common,
    entryPoints: [path.join(here, 'harness.mjs')],
    plugins: [{name: 'course', setup(build) {
      build.onResolve({filter: /^course:run-worker$/}, (a) => ({path: a.path, namespace: 'course'}));
      build.onLoad({filter: /.*/, namespace: 'course'},
        () => ({contents: `export default ${JSON.stringify(workerSource)};`, loader: 'js'}));
    }}]})).outputFiles[0].text;
  const html = (script) => '<!doctype html><html lang="cs"><meta charset="utf-8">'
    + `<title>Běh programu</title><script src="${script}"></script></html>\n`;
  fs.writeFileSync(path.join(folder, 'harness.js'), await page(worker.outputFiles[0].text));
  fs.writeFileSync(path.join(folder, 'broken.js'), await page('throw new Error("broken worker");'));
  fs.writeFileSync(path.join(folder, 'index.html'), html('harness.js'));
  fs.writeFileSync(path.join(folder, 'broken.html'), html('broken.js'));
}

const base64 = (bytes) => Buffer.from(bytes).toString('base64');

async function runToEnd(driver, wasm, lines = [], limit = 30000) {
  await driver.eval((program, input) => window.harness.start(program, input), base64(wasm), lines);
  return waitFor(driver, () => window.harness.ended(), [], limit);
}

// The routes this engine runs: JSPI only where it can suspend.
async function routesOf(driver) {
  const suspends = await driver.eval(() => window.harness.canSuspend());
  return Object.keys(ROUTES).filter((route) => suspends || ROUTES[route].asyncify);
}

async function trapsCase(driver, compiler) {
  for (const route of await routesOf(driver))
    for (const [program, source] of Object.entries(TRAPS)) {
      const {wasm} = await compiler.compile(source, ROUTES[route]);
      const result = await runToEnd(driver, wasm);
      const expected = SENTENCES[TRAP_KIND[program]];
      check(result.failure === expected, `${program} (${route})`,
        `${shown(result.failure ?? result)} instead of ${shown(expected)}`);
    }
  if (!(await driver.eval(() => window.harness.canSuspend()))) {
    const {wasm} = await compiler.compile('int main() { return 0; }\n', ROUTES.JSPI);
    const result = await runToEnd(driver, wasm);
    check(result.failure === SENTENCES.unsupported, 'a program for JSPI where there is none',
      JSON.stringify(result));
  }
  const broken = await runToEnd(driver, new TextEncoder().encode('not a program'));
  check(broken.failure === SENTENCES.broken, 'a broken binary', JSON.stringify(broken));
}

// The wall clock that the program printed against the page's at arrival.
function lateness(events, prefix) {
  const event = events.find((e) => e.output && e.output.includes(prefix));
  if (!event)
    return null;
  const printed = Number(new RegExp(`${prefix}[^\\n]* (\\d+)\\n`).exec(event.output)?.[1]);
  return {late: event.clock - printed, printed, at: event.at};
}

async function onTimeCase(driver, compiler) {
  for (const route of await routesOf(driver)) {
    const {wasm} = await compiler.compile(COMPUTES, ROUTES[route]);
    await driver.eval((program) => window.harness.start(program), base64(wasm));
    await waitFor(driver, () => window.harness.output().includes('Hotovo'), [], 30000);
    const events = await driver.eval(() => window.harness.events());
    await driver.eval(() => window.harness.stop());
    const first = lateness(events, 'Pocitam'), second = lateness(events, 'Hotovo');
    const computed = second.printed - first.printed;
    console.log(`${driver.engine} ${route}: "Pocitam..." ${first.late} ms late, the computation `
      + `${computed} ms; "Hotovo" ${second.late} ms late, before while (1)`);
    // On a loaded machine a message may wait for a core: the line must come
    // long before the computation ends, and before the loop is stopped.
    check(first.late < Math.min(500, computed / 2), `${route}: the line before the computation comes at once`,
      `${first.late} ms late, computation ${computed} ms`);
    check(second.late < 500, `${route}: the line before while (1) comes at once`, `${second.late} ms late`);
    const text = events.filter((e) => e.output).map((e) => e.output).join('');
    check(/^Start\nPocitam\.\.\. \d+\nVysledek 1\nHotovo \d+\n$/.test(text), `${route}: the output in order`,
      shown(text));
  }
}

async function floodCase(driver, compiler) {
  const {wasm} = await compiler.compile(FLOOD);
  const started = Date.now();
  const result = await runToEnd(driver, wasm);
  const ms = Date.now() - started;
  const events = await driver.eval(() => window.harness.events().map((e) => e.output?.length ?? 0));
  const text = await driver.eval(() => window.harness.output());
  const expected = Array.from({length: 32767}, (_, i) => `Presun disku ${i + 1}\n`).join('');
  console.log(`${driver.engine}: 32767 lines in ${ms} ms, ${events.length - 1} messages`);
  check(result.status === 0 && text === expected, 'every line, in order', `${text.length} of ${expected.length}`);
  check(events.length < 200, 'batched into few messages', `${events.length}`);
}

async function stopCase(driver, compiler) {
  const {wasm} = await compiler.compile('int main() { while (1) {} }\n');
  const pid = driver.processId();
  // WebKit without the check point in tick went on computing in some
  // rounds only: four rounds, each stopped after a different time.
  for (const round of [1, 2, 3, 4]) {
    await driver.eval((program) => window.harness.start(program), base64(wasm));
    await sleep(200 * round);
    const busy = workerSeconds(pid);
    await sleep(500);
    const computing = workerSeconds(pid) - busy;
    check(computing > 0.1, `round ${round}: the measure sees the program compute`, `${computing} s`);
    await driver.eval(() => window.harness.stop());
    await sleep(1000);
    const before = workerSeconds(pid);
    await sleep(1000);
    const after = workerSeconds(pid) - before;
    console.log(`${driver.engine} round ${round}: ${Math.max(0, after).toFixed(2)} s of CPU in the second after the first second after stop()`);
    check(after < 0.1, `round ${round}: no worker computes 1 s after stop()`, `${after} s of CPU in 1 s`);
    const late = await driver.eval(() => window.harness.events().filter((e) => e.ended));
    check(late.length === 0, `round ${round}: no callback after stop()`, JSON.stringify(late));
  }
}

async function startFailureCase(driver, compiler, folder) {
  await driver.goto(pathToFileURL(path.join(folder, 'broken.html')).href);
  const {wasm} = await compiler.compile('int main() { return 0; }\n');
  const result = await runToEnd(driver, wasm, [], 10000);
  check(result.failure === START_FAILURE, 'the run ends with the sentence', JSON.stringify(result));
  await sleep(300);
  const errors = await driver.eval(() => window.harness.errors());
  check(errors.length === 0 && driver.errors.length === 0, 'no error reaches the page',
    JSON.stringify([...errors, ...driver.errors]));
}

const cases = {traps: trapsCase, onTime: onTimeCase, flood: floodCase, stop: stopCase,
  startFailure: startFailureCase};
const which = args._[0];
if (!cases[which]) {
  console.error(`no such case: ${which} (${Object.keys(cases).join(', ')})`);
  process.exit(2);
}
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'course-runtime-'));
const compiler = await fixtureCompiler(args);
await writePage(folder);
const driver = await launch(args.engine, {modules: args.modules, chromium: args.chromium,
  firefox: args.firefox, webkitDriver: args['webkit-driver'], webkitBrowser: args['webkit-browser']});
try {
  await driver.goto(pathToFileURL(path.join(folder, 'index.html')).href);
  await cases[which](driver, compiler, folder);
} finally {
  await driver.close();
  fs.rmSync(folder, {recursive: true, force: true});
}
console.log(checks.failures ? `${checks.failures} failed` : 'ok');
process.exit(checks.failures ? 1 : 0);
