// Packs the page's compiler into scripts that a page opened from file://
// can load (and that load as well over http):
//   node pack.mjs --modules DIR --library library.json --flags flags.json --out DIR
//     [--cache DIR]
//
// Writes into the output folder (emptied first):
//   files.js: a data script (../paths.mjs) whose value is the list of the
//     compiler's files: {files: [{name, coding, size, streams, parts:
//     [{name, bytes, length}]}], worker, binaryen};
//   part-NN.js: each a data script whose value is a piece of one file's
//     compressed bytes as dense text (dense.mjs), the script saved as
//     UTF-16 with a byte order mark, which every engine reads from file://
//     and over http;
//   manifest.json: {jspi, asyncify}: the bytes that the page's compiler
//     client downloads where the browser can suspend WebAssembly and where
//     it cannot (then with binaryen).
// The files: the compiler worker's script (compile-worker.mjs bundled with
// clang's bundle, the toolchain, the input library and the course's flags;
// gzip, which the page itself can decode), clang's four WebAssembly modules
// and its headers and libraries (only those a wasm32-wasi C++ program can
// use), and binaryen's script; these brotli-compressed, decoded in the
// compiler worker.
//
// Brotli at its best quality takes two minutes of one core for clang's
// 75 MB core: it is compressed as two streams, one for each core of a
// two-core machine, and --cache keeps what was compressed by the hash of
// its input, so that only a new version of clang compresses it again.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {fileURLToPath} from 'node:url';
import {createRequire} from 'node:module';
import {options, readFlags} from './node.mjs';
import {denseText} from './dense.mjs';
import {dataScript} from '../paths.mjs';

const args = options(process.argv.slice(2), ['modules', 'library', 'flags', 'out']);
const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.resolve(args.modules, 'noop.js'));
const esbuild = require('esbuild');
const read = (file) => fs.readFileSync(file, 'utf8');

// A part holds at most this many compressed bytes, a multiple of 15 so that
// each part's dense text stands alone (8 characters carry 15 bytes); its
// script is then 2 MB. The page counts its progress part by part.
const PART_BYTES = 15 << 17;
// A brotli stream holds at most this many bytes of its file (see above).
const STREAM_BYTES = 40 << 20;
const BROTLI = {
  [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
  [zlib.constants.BROTLI_PARAM_LGWIN]: 24,  // 16 MB, the most a standard decoder takes
};
const clangFolder = path.join(args.modules, '@yowasp', 'clang', 'gen');
const CLANG_MODULES = ['llvm.core.wasm', 'llvm.core2.wasm', 'llvm.core3.wasm', 'llvm.core4.wasm'];
const RESOURCES = 'llvm-resources.tar';

// What of clang's resources (mounted at /usr) a wasm32-wasi C++ program
// can include or link; the rest is for other targets and languages
// (x86, Arm, CUDA, OpenCL, HLSL ...), for sanitizers and profiling that
// have no runtime here, for dynamic linking, or for `import std` (which
// needs a prebuilt module). libc++'s frozen C++03 headers serve only
// -std=c++03, which the course's flags never give.
const KEPT = [
  /^include\/c\+\+\/v1\/(?!__cxx03\/)/,
  /^include\/wasm32-wasip1\//,
  /^include\/__(float|stdarg|stddef)_\w+\.h$/,
  /^include\/(float|inttypes|iso646|limits|stdalign|stdarg|stdatomic|stdbool|stdckdint|stdcountof|stddef|stddefer|stdint|stdnoreturn|tgmath|unwind|varargs|wasm_simd128)\.h$/,
  /^lib\/wasm32-wasip1\/[^/]+\.[ao]$/,
  /^lib\/wasm32-unknown-wasip1\/libclang_rt\.builtins\.a$/,
];

// The tar without the files that KEPT does not name (and without the
// folders left empty).
function keptResources(tar) {
  const entries = [];
  for (let at = 0; at + 512 <= tar.length;) {
    const header = tar.subarray(at, at + 512);
    if (header.every((byte) => byte === 0))
      break;
    const field = (from, length) => header.subarray(from, from + length).toString('latin1').replace(/\0.*$/s, '');
    const prefix = field(345, 155);
    const name = (prefix ? `${prefix}/` : '') + field(0, 100);
    const size = parseInt(field(124, 12).trim() || '0', 8);
    const type = String.fromCharCode(header[156]);
    if (type !== '0' && type !== '5' && type !== '\0')
      throw new Error(`${RESOURCES}: entry ${name} of type ${type}: pack.mjs knows only files and folders`);
    const end = at + 512 + Math.ceil(size / 512) * 512;
    entries.push({name: name.replace(/\/$/, ''), folder: type === '5', bytes: tar.subarray(at, end)});
    at = end;
  }
  const files = entries.filter((e) => !e.folder && KEPT.some((pattern) => pattern.test(e.name)));
  const folders = new Set();
  for (const file of files)
    for (let i = file.name.indexOf('/'); i > 0; i = file.name.indexOf('/', i + 1))
      folders.add(file.name.slice(0, i));
  const kept = entries.filter((e) => (e.folder ? folders.has(e.name) : files.includes(e)));
  return Buffer.concat([...kept.map((e) => e.bytes), Buffer.alloc(1024)]);
}

// The compiler worker: clang's bundle, the brotli decoder, the toolchain,
// the library and the flags in one classic script. clang finds its files
// next to import.meta.url, which the worker's fetch serves by their names.
async function compilerWorker() {
  const library = JSON.parse(read(args.library));
  const flags = readFlags(args.flags);
  const result = await esbuild.build({
    stdin: {
      contents: `import {startCompiler} from './compile-worker.mjs';\n`
        + `startCompiler(${JSON.stringify(library)}, ${JSON.stringify(flags)});\n`,
      resolveDir: here,
      sourcefile: 'compiler-worker.js',
    },
    bundle: true,
    format: 'iife',
    platform: 'browser',
    target: 'es2022',
    nodePaths: [args.modules],
    external: ['node:*'],
    loader: {'.wasm': 'binary'},
    define: {'import.meta.url': '"file:///kurz/prekladac/"'},
    minify: true,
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

const brotli = (bytes) => new Promise((resolve, reject) =>
  zlib.brotliCompress(bytes, {params: {...BROTLI, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length}},
    (error, out) => (error ? reject(error) : resolve(out))));

// The file's bytes as brotli streams (each compressed at once, in node's
// thread pool), through the cache where there is one: {streams, bytes}.
async function compressed(bytes) {
  const key = crypto.createHash('sha256').update(JSON.stringify(BROTLI)).update(bytes).digest('hex');
  const cached = args.cache && path.join(args.cache, `${key}.json`);
  if (cached && fs.existsSync(cached)) {
    const {streams} = JSON.parse(read(cached));
    return {streams, bytes: fs.readFileSync(cached.replace(/json$/, 'br'))};
  }
  const pieces = [];
  const count = Math.ceil(bytes.length / STREAM_BYTES);
  for (let i = 0; i < count; i++)
    pieces.push(bytes.subarray(Math.floor(i * bytes.length / count), Math.floor((i + 1) * bytes.length / count)));
  const streams = await Promise.all(pieces.map(brotli));
  const result = {streams: streams.map((s) => s.length), bytes: Buffer.concat(streams)};
  if (cached) {
    fs.mkdirSync(args.cache, {recursive: true});
    fs.writeFileSync(cached.replace(/json$/, 'br'), result.bytes);
    fs.writeFileSync(cached, JSON.stringify({streams: result.streams}));
  }
  return result;
}

let partNumber = 0;
// One file as parts: its entry in the list.
function pack(name, size, coding, streams, bytes) {
  const parts = [];
  for (let at = 0; at < bytes.length; at += PART_BYTES) {
    const piece = bytes.subarray(at, at + PART_BYTES);
    const part = `part-${String(++partNumber).padStart(2, '0')}.js`;
    const script = Buffer.from(`\uFEFF${dataScript(JSON.stringify(denseText(piece)))}`, 'utf16le');
    fs.writeFileSync(path.join(args.out, part), script);
    parts.push({name: part, bytes: script.length, length: piece.length});
  }
  return {name, coding, size, streams, parts};
}

const started = performance.now();
fs.rmSync(args.out, {recursive: true, force: true});
fs.mkdirSync(args.out, {recursive: true});

const WORKER = 'compiler-worker.js', BINARYEN = 'binaryen.js';
const worker = Buffer.from(await compilerWorker());
const gzipped = zlib.gzipSync(worker, {level: 9});
const sources = [
  ...CLANG_MODULES.map((name) => [name, fs.readFileSync(path.join(clangFolder, name))]),
  [RESOURCES, keptResources(fs.readFileSync(path.join(clangFolder, RESOURCES)))],
  [BINARYEN, Buffer.from(binaryenScript())],
];
const packed = await Promise.all(sources.map(([, bytes]) => compressed(bytes)));
const files = [pack(WORKER, worker.length, 'gzip', [gzipped.length], gzipped)];
sources.forEach(([name, bytes], i) =>
  files.push(pack(name, bytes.length, 'br', packed[i].streams, packed[i].bytes)));

const list = Buffer.from(dataScript(JSON.stringify({files, worker: WORKER, binaryen: BINARYEN})));
fs.writeFileSync(path.join(args.out, 'files.js'), list);
const bytesOf = (file) => file.parts.reduce((sum, p) => sum + p.bytes, 0);
const jspi = list.length + files.filter((f) => f.name !== BINARYEN).reduce((sum, f) => sum + bytesOf(f), 0);
const manifest = {jspi, asyncify: jspi + bytesOf(files.find((f) => f.name === BINARYEN))};
fs.writeFileSync(path.join(args.out, 'manifest.json'), `${JSON.stringify(manifest)}\n`);

const mb = (n) => `${(n / 1e6).toFixed(2)} MB`;
console.log(`packed in ${((performance.now() - started) / 1000).toFixed(1)} s: `
  + `${files.map((f) => `${f.name} ${mb(bytesOf(f))}`).join(', ')}; `
  + `downloads ${mb(manifest.jspi)} (${mb(manifest.asyncify)} with binaryen)`);
