// Every lesson compiled by the page's toolchain, as the page compiles an
// unedited lesson, for the tests that run programs (test preset wasi):
//   node compile-lessons.mjs --source DIR --programs programs.json
//     --library library.json --options source-options.json --modules DIR --out DIR
// Writes DIR/<program>.wasm and DIR/<program>.js, which node runs as the
// program itself. Any message of the compiler fails the build: the lessons
// compile without warnings.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {nodeToolchain, options} from '../../web/compiler/node.mjs';

const args = options(process.argv.slice(2),
  ['source', 'programs', 'library', 'options', 'modules', 'out']);
const runner = path.join(path.dirname(fileURLToPath(import.meta.url)), 'run-lesson.cjs');
const toolchain = await nodeToolchain({
  modules: args.modules, library: args.library, sourceOptions: args.options});

fs.mkdirSync(args.out, {recursive: true});
let failed = 0;
for (const {program, files} of JSON.parse(fs.readFileSync(args.programs, 'utf8'))) {
  const lesson = files.map((file) => ({
    path: file, text: fs.readFileSync(path.join(args.source, file), 'utf8')}));
  const started = performance.now();
  const result = await toolchain.compileLesson(lesson, {asyncify: true});
  const ms = Math.round(performance.now() - started);
  if (!result.ok || result.messages !== '') {
    console.error(`${program}: ${result.ok ? 'compiled with messages' : 'failed'}\n${result.messages}`);
    failed++;
    continue;
  }
  fs.writeFileSync(path.join(args.out, `${program}.wasm`), result.wasm);
  fs.writeFileSync(path.join(args.out, `${program}.js`),
    `require(${JSON.stringify(runner)}).run(${JSON.stringify(path.resolve(args.out, program + '.wasm'))});\n`);
  console.log(`${program}: ${result.wasm.length} bytes in ${ms} ms`);
}
process.exit(failed ? 1 : 0);
