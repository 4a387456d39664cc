// Packs the page's compiler into scripts that a page opened from file://
// can load: node pack.mjs --modules DIR --library library.json
//   --options source-options.json --out DIR
//
// Writes into the output folder (emptied first):
//   prekladac.js: the page's side (window.KURZ_PREKLADAC), with the list of
//     parts and the run worker's script inside (wasi.js, the page's
//     worker.js and run-worker.js);
//   part-NN.js: each a piece of one file, gzip-compressed, as base64 text;
//     the files: the compiler worker's script (clang's bundle with the
//     toolchain and the input library), clang's own files, and binaryen's
//     script, loaded only where programs need the asyncify pass.
import fs from 'node:fs';
import path from 'node:path';
import {gzipSync} from 'node:zlib';
import {fileURLToPath} from 'node:url';
import {createRequire} from 'node:module';
import {options, readSourceOptions} from './node.mjs';

const args = options(process.argv.slice(2), ['modules', 'library', 'options', 'out']);
const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.resolve(args.modules, 'noop.js'));
const esbuild = require('esbuild');
const read = (file) => fs.readFileSync(file, 'utf8');

// The base64 text of a part stays below this: the page counts its progress
// part by part.
const PART_CHARS = 4 << 20;
const clangFolder = path.join(args.modules, '@yowasp', 'clang', 'gen');
const CLANG_FILES = ['llvm.core.wasm', 'llvm.core2.wasm', 'llvm.core3.wasm', 'llvm.core4.wasm',
  'llvm-resources.tar'];

// The compiler worker: clang's bundle, the toolchain and the library in one
// classic script. clang finds its files next to import.meta.url, which the
// worker's fetch serves by their names.
async function compilerWorker() {
  const library = JSON.parse(read(args.library));
  const sourceOptions = readSourceOptions(args.options);
  const result = await esbuild.build({
    stdin: {
      contents: `import {startCompiler} from './compile-worker.mjs';\n`
        + `startCompiler(${JSON.stringify(library)}, ${JSON.stringify(sourceOptions)});\n`,
      resolveDir: here,
      sourcefile: 'compiler-worker.js',
    },
    bundle: true,
    format: 'iife',
    platform: 'browser',
    target: 'es2022',
    nodePaths: [args.modules],
    external: ['node:*'],
    define: {'import.meta.url': '"file:///kurz/prekladac/"'},
    banner: {js: read(path.join(here, 'fetch-prelude.js'))},
    write: false,
    logLevel: 'warning',
  });
  return result.outputFiles[0].text;
}

// binaryen's module as a classic script that sets self.kurzBinaryen to a
// promise of the module: its top-level awaits run inside an async function.
function binaryenScript() {
  const source = read(require.resolve('binaryen'));
  const ending = /export\s*\{\s*([\w$]+)\s+as\s+default\s*\}\s*;?\s*$/;
  const exported = ending.exec(source);
  if (!exported || /^\s*(import|export)\s/m.test(source.replace(ending, '')))
    throw new Error('binaryen\'s module is not shaped as pack.mjs expects: check its version');
  const body = source.replace(ending, `return ${exported[1]};`)
    .replaceAll('import.meta.url', '"file:///kurz/binaryen/"');
  return `self.kurzBinaryen = (async function () {\n${body}\n})();\n`;
}

fs.rmSync(args.out, {recursive: true, force: true});
fs.mkdirSync(args.out, {recursive: true});

let partNumber = 0;
// One file as parts; returns its entry in the page's list.
function pack(name, bytes) {
  const text = gzipSync(bytes, {level: 9}).toString('base64');
  const parts = [];
  for (let at = 0; at < text.length; at += PART_CHARS) {
    const part = `part-${String(++partNumber).padStart(2, '0')}.js`;
    const script = `(self.KURZ_PREKLADAC_CASTI = self.KURZ_PREKLADAC_CASTI || {})`
      + `[${JSON.stringify(part)}] = "${text.slice(at, at + PART_CHARS)}";\n`;
    fs.writeFileSync(path.join(args.out, part), script);
    parts.push({name: part, bytes: Buffer.byteLength(script)});
  }
  return {name, parts};
}

const WORKER = 'compiler-worker.js', BINARYEN = 'binaryen.js';
const files = [pack(WORKER, Buffer.from(await compilerWorker()))];
for (const name of CLANG_FILES)
  files.push(pack(name, fs.readFileSync(path.join(clangFolder, name))));
files.push(pack(BINARYEN, Buffer.from(binaryenScript())));

const runWorker = ['wasi.js', '../worker.js', 'run-worker.js']
  .map((file) => read(path.join(here, file))).join('\n');
const list = {files, worker: WORKER, binaryen: BINARYEN, resources: CLANG_FILES, runWorker};
const page = read(path.join(here, 'prekladac.js'));
if (page.split('__KURZ_BALIK__').length !== 2)
  throw new Error('prekladac.js must name __KURZ_BALIK__ once');
fs.writeFileSync(path.join(args.out, 'prekladac.js'),
  page.replace('__KURZ_BALIK__', () => JSON.stringify(list)));

const sizes = files.map((f) => `${f.name} ${(f.parts.reduce((s, p) => s + p.bytes, 0) / 1e6).toFixed(1)} MB`);
console.log(`packed: ${sizes.join(', ')}`);
