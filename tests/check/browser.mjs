// The checked build in a browser: node browser.mjs route --engine ENGINE
//   (the drivers' arguments) --compiler DIR --library library.json
//   --flags flags.json --source DIR
// A fixture page of its own (harness.mjs around run.mjs, bundled by esbuild
// with the run worker), opened from file://, runs fixtures of faults.json
// compiled checked by the page's toolchain under node, through JSPI where
// the engine can suspend and through asyncify: a finding ends the run with
// {failure, check: {file, line}}, a note comes as {text, file, line} and
// the run goes on to its status.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {check, checks, launch, waitFor} from '../web/drivers.mjs';
import {commandLine} from '../wasi/support.mjs';
import {nodeToolchain} from '../../web/compiler/node.mjs';
import {expected, FAULTS, lessonFiles, same} from './fixtures.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = commandLine(process.argv.slice(2), ['engine', 'modules', 'compiler', 'library', 'flags', 'source']);
// A read past an array on the stack, one inside nextInt, a leak, a wrap.
const CASES = ['stackread', 'librarywrite', 'leak', 'overflow'];

async function writePage(folder) {
  const esbuild = createRequire(path.resolve(args.compiler, 'noop.js'))('esbuild');
  const common = {bundle: true, format: 'iife', platform: 'browser', target: 'es2022', write: false,
    logLevel: 'error'};
  const worker = (await esbuild.build({...common,
    entryPoints: [path.join(here, '..', '..', 'web', 'runtime', 'worker.mjs')]})).outputFiles[0].text;
  const page = await esbuild.build({...common, entryPoints: [path.join(here, 'harness.mjs')],
    plugins: [{name: 'course', setup(build) {
      build.onResolve({filter: /^course:run-worker$/}, (a) => ({path: a.path, namespace: 'course'}));
      build.onLoad({filter: /.*/, namespace: 'course'},
        () => ({contents: `export default ${JSON.stringify(worker)};`, loader: 'js'}));
    }}]});
  fs.writeFileSync(path.join(folder, 'harness.js'), page.outputFiles[0].text);
  fs.writeFileSync(path.join(folder, 'index.html'), '<!doctype html><html lang="cs"><meta charset="utf-8">'
    + '<title>Kontrola chyb</title><script src="harness.js"></script></html>\n');
}

async function routeCase(driver, toolchain) {
  const suspends = await driver.eval(() => window.harness.canSuspend());
  for (const asyncify of suspends ? [false, true] : [true])
    for (const fault of FAULTS.filter((f) => CASES.includes(f.name))) {
      const result = await toolchain.compileLesson(lessonFiles(args.source, fault), {check: true, asyncify});
      const lines = fault.input.match(/[^\n]*\n/g) ?? [];
      await driver.eval((program, input) => window.harness.start(program, input),
        Buffer.from(result.wasm).toString('base64'), lines);
      const {ended, notes} = await waitFor(driver, () => window.harness.result(), [], 30000);
      const what = `${fault.name} (${asyncify ? 'asyncify' : 'JSPI'})`;
      const want = expected(fault);
      if (fault.status !== undefined)
        check(ended.status === fault.status && same(notes, [want]), what,
          `expected status ${fault.status} and the note ${JSON.stringify(want)}\n`
            + `     got ${JSON.stringify(ended)} and ${JSON.stringify(notes)}`);
      else
        check(same(ended, {failure: want.text, check: {file: want.file, line: want.line}})
          && notes.length === 0, what, `expected the finding ${JSON.stringify(want)}\n`
            + `     got ${JSON.stringify(ended)} and ${JSON.stringify(notes)}`);
    }
}

if (args._[0] !== 'route') {
  console.error(`no such case: ${args._[0]} (route)`);
  process.exit(2);
}
const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'course-check-'));
const toolchain = await nodeToolchain({modules: args.compiler, library: args.library, flags: args.flags});
await writePage(folder);
const driver = await launch(args.engine, {modules: args.modules, chromium: args.chromium,
  firefox: args.firefox, webkitDriver: args['webkit-driver'], webkitBrowser: args['webkit-browser']});
try {
  await driver.goto(pathToFileURL(path.join(folder, 'index.html')).href);
  await routeCase(driver, toolchain);
} finally {
  await driver.close();
  fs.rmSync(folder, {recursive: true, force: true});
}
console.log(checks.failures ? `${checks.failures} failed` : 'ok');
process.exit(checks.failures ? 1 : 0);
