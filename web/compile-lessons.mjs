// Every lesson compiled by the page's toolchain, as the page runs it (with
// the asyncify pass, which every engine can run, optimised after it): when
// the site is built,
//   node compile-lessons.mjs --source DIR --programs programs.json
//     --library library.json --flags flags.json --modules DIR --out DIR
// Writes DIR/<program>.wasm, which the site carries (build-site.mjs), and
// DIR/<program>.js, which runs it under node (the tests that run programs,
// test preset wasi). Any message of the compiler fails the build: the
// lessons compile without warnings.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import {nodeToolchain, options} from './compiler/node.mjs';

const args = options(process.argv.slice(2),
  ['source', 'programs', 'library', 'flags', 'modules', 'out']);
const runner = pathToFileURL(path.join(path.dirname(fileURLToPath(import.meta.url)),
  'runtime', 'node-run.mjs')).href;
const toolchain = await nodeToolchain({
  modules: args.modules, library: args.library, flags: args.flags});

fs.mkdirSync(args.out, {recursive: true});
let failed = 0;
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
  // CommonJS (node's default for .js), so it imports the runner.
  fs.writeFileSync(path.join(args.out, `${program}.js`),
    `import(${JSON.stringify(runner)}).then((runtime) => runtime.run(${JSON.stringify(wasm)}));\n`);
  console.log(`${program}: ${result.wasm.length} bytes in ${ms} ms`);
}
process.exit(failed ? 1 : 0);
