// Every lesson compiled by the page's toolchain, as the page runs it (with
// the asyncify pass, which every engine can run, optimised after it), built
// for stepping and checked (the same): when the site is built,
//   node compile-lessons.mjs --source DIR --programs programs.json
//     --library library.json --flags flags.json --modules DIR --out DIR
//     [--stepping DIR] [--checked DIR]
// Writes DIR/<program>.wasm and DIR/<program>.krok.wasm, which the site
// carries (build-site.mjs), and DIR/<program>.js, which runs the first under
// node (the tests that run programs, test preset wasi); with --stepping,
// STEPPING/<program>.js, which steps the second to its end under node
// (debug/node-step.mjs); with --checked, CHECKED/<program>.wasm, the checked
// build, which the site carries too, and CHECKED/<program>.js, which runs it
// under node (the programs' tests against the checked build). Any message of
// the compiler fails the build: the lessons compile without warnings.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {nodeToolchain, options} from './compiler/node.mjs';

const args = options(process.argv.slice(2),
  ['source', 'programs', 'library', 'flags', 'modules', 'out']);
const here = path.dirname(fileURLToPath(import.meta.url));
const runner = pathToFileURL(path.join(here, 'runtime', 'node-run.mjs')).href;
const stepper = pathToFileURL(path.join(here, 'debug', 'node-step.mjs')).href;
const toolchain = await nodeToolchain({
  modules: args.modules, library: args.library, flags: args.flags});

fs.mkdirSync(args.out, {recursive: true});
for (const folder of [args.stepping, args.checked])
  if (folder)
    fs.mkdirSync(folder, {recursive: true});
// CommonJS (node's default for .js), so it imports the runner.
const launcher = (module, wasm) =>
  `import(${JSON.stringify(module)}).then((runtime) => runtime.run(${JSON.stringify(wasm)}));\n`;
let failed = 0;
let stepMs = 0, checkMs = 0;
// Compiles a lesson; the binary, or null after saying why.
async function build(program, what, lesson, options) {
  const result = await toolchain.compileLesson(lesson, {asyncify: true, optimise: true, ...options});
  if (result.ok && result.messages === '')
    return result.wasm;
  console.error(`${program}${what}: ${result.ok ? 'compiled with messages' : 'failed'}\n${result.messages}`);
  failed++;
  return null;
}
for (const {program, files} of JSON.parse(fs.readFileSync(args.programs, 'utf8'))) {
  const lesson = files.map((file) => ({
    path: file, text: fs.readFileSync(path.join(args.source, file), 'utf8')}));
  const started = performance.now();
  const result = await toolchain.compileLesson(lesson, {asyncify: true, optimise: true});
  const ms = Math.round(performance.now() - started);
  if (!result.ok || result.messages !== '') {
    console.error(`${program}: ${result.ok ? 'compiled with messages' : 'failed'}\n${result.messages}`);
    failed++;
    continue;
  }
  const wasm = path.resolve(args.out, `${program}.wasm`);
  fs.writeFileSync(wasm, result.wasm);
  fs.writeFileSync(path.join(args.out, `${program}.js`), launcher(runner, wasm));

  const stepStarted = performance.now();
  const stepping = await toolchain.compileLesson(lesson, {asyncify: true, optimise: true, debug: true});
  const stepTook = Math.round(performance.now() - stepStarted);
  stepMs += stepTook;
  if (!stepping.ok || stepping.messages !== '') {
    console.error(`${program}, built for stepping: ${stepping.ok ? 'compiled with messages' : 'failed'}\n`
      + stepping.messages);
    failed++;
    continue;
  }
  const krok = path.resolve(args.out, `${program}.krok.wasm`);
  fs.writeFileSync(krok, stepping.wasm);
  if (args.stepping)
    fs.writeFileSync(path.join(args.stepping, `${program}.js`), launcher(stepper, krok));
  let checkedText = '';
  if (args.checked) {
    const checkStarted = performance.now();
    const checked = await build(program, ', checked', lesson, {check: true});
    const checkTook = Math.round(performance.now() - checkStarted);
    checkMs += checkTook;
    if (!checked)
      continue;
    const file = path.resolve(args.checked, `${program}.wasm`);
    fs.writeFileSync(file, checked);
    fs.writeFileSync(path.join(args.checked, `${program}.js`), launcher(runner, file));
    checkedText = `; checked ${checked.length} bytes in ${checkTook} ms`;
  }
  console.log(`${program}: ${result.wasm.length} bytes in ${ms} ms; for stepping ${stepping.wasm.length} bytes`
    + ` in ${stepTook} ms${checkedText}`);
}
console.log(`the builds for stepping took ${(stepMs / 1000).toFixed(1)} s, the checked ones ${(checkMs / 1000).toFixed(1)} s`);
process.exit(failed ? 1 : 0);
