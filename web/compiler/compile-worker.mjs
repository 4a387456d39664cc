// The page's compiler worker: a classic Blob worker whose script is this
// module bundled with clang, the toolchain, the input library and the
// course's flags (pack.mjs). It lives as long as the page (client.mjs).
//
// A file comes as pack.mjs listed it (files.js), with the text of each of
// its parts: {name, coding: 'br', size, streams, texts: [{text, length}]}.
// Messages from the page:
//   {load: [file, ...]}: clang's files; answered {ready: {decodeMs,
//     clangMs}} once clang is ready (the time spent decoding the files,
//     and the rest: making clang's modules of them), or {error: "text"};
//     a small program is then compiled a few times, unasked, while no
//     compile is asked (WARM_UPS), every other time checked (an edited
//     lesson runs checked), through the asyncify pass too where
//     binaryen was sent;
//   {binaryen: file}: binaryen's script, for programs that the asyncify
//     pass must make (the page sends it before such a compile); answered
//     {error: "text"} only if it fails;
//   {id, compile: {files, asyncify, debug, check}}: answered {id, ok, messages, wasm}
//     (wasm an ArrayBuffer, or null), or {id, error: "text"}; one compile
//     after another, in the order asked.
import {served} from './served.mjs';
import {runClang} from '@yowasp/clang';
import {brotliStream} from './brotli.mjs';
import {denseBytes} from './dense.mjs';
import {createToolchain} from './toolchain.mjs';
import {fromBase64} from '../page/scripts.mjs';

// A file's bytes, as a stream, from its parts' texts (which are then let
// go); clock.ms grows by the time spent decoding.
function fileStream(file, clock) {
  if (file.coding !== 'br')
    throw new Error(`the compiler worker cannot decode ${file.coding}`);
  const started = performance.now();
  const compressed = new Uint8Array(file.texts.reduce((sum, t) => sum + t.length, 0));
  let at = 0;
  for (const {text, length} of file.texts) {
    compressed.set(denseBytes(text, length), at);
    at += length;
  }
  file.texts = null;
  clock.ms += performance.now() - started;
  return brotliStream(compressed, file.streams, file.size, clock);
}

const message = (error) => String((error && error.message) || error);

// Compiled as soon as clang is ready, while the student still edits: an
// engine compiles much of clang's code well only once it has run it often
// (WebKit: 8 compiles), so the student's first compile would otherwise take
// twice or more a warm one. A warm-up that a student's compile finds still
// to come is left out. A program as a lesson is: the input library's
// headers, a function, loops, printf with a format to check, a read.
const WARM_UPS = 8;
function warmUp(headers) {
  const includes = Object.keys(headers).map((path) => `#include "${path.split('/').pop()}"\n`);
  return [{path: 'warm-up.cpp', text: `#include <cstdio>\n${includes.join('')}
static int doubled(int n)
{
    return n > 0 ? 2 * n : -n;
}

int main()
{
    int n = 0;
    while (nextInt(&n) && n != 0) {
        for (int i = 0; i < n; i++)
            std::printf("%i: %i\\n", i, doubled(i));
    }
    return 0;
}
`}];
}

// library: {headers, objects: {name: base64}} (the units' objects and their
// debug objects, toolchain.mjs); flags: {common, lesson, sources, units}.
export function startCompiler(library, flags) {
  const objects = {};
  for (const [unit, text] of Object.entries(library.objects))
    objects[unit] = fromBase64(text);
  let gotBinaryen, binaryenAsked = false;
  const binaryen = new Promise((resolve) => { gotBinaryen = resolve; });
  const toolchain = createToolchain({
    runClang, library: {headers: library.headers, objects}, flags,
    loadBinaryen: () => binaryen,
  });

  async function load(files) {
    const started = performance.now();
    const clock = {ms: 0};
    for (const file of files)
      served.set(file.name, fileStream(file, clock));
    try {
      await runClang(null, {}, {fetchProgress: () => {}});
    } finally {
      served.clear();
    }
    return {decodeMs: clock.ms, clangMs: performance.now() - started - clock.ms};
  }

  // One compile after another, in the order asked.
  let compiles = Promise.resolve();
  let waiting = 0;  // the student's compiles asked and not done
  async function compile(id, {files, asyncify, debug = false, check = false}) {
    try {
      const result = await toolchain.compileLesson(files, {asyncify, debug, check});
      const wasm = result.wasm ? result.wasm.slice().buffer : null;
      self.postMessage({id, ok: result.ok, messages: result.messages, wasm}, wasm ? [wasm] : []);
    } catch (error) {
      self.postMessage({id, error: message(error)});
    }
  }

  self.onmessage = async ({data}) => {
    if (data.load) {
      try {
        self.postMessage({ready: await load(data.load)});
        for (let i = 0; i < WARM_UPS; i++)
          compiles = compiles.then(() => waiting === 0
            && toolchain.compileLesson(warmUp(library.headers), {asyncify: binaryenAsked, check: i % 2 === 1}))
            .catch(() => {});
      } catch (error) {
        self.postMessage({error: message(error)});
      }
    } else if (data.binaryen) {
      binaryenAsked = true;
      try {
        (0, eval)(await new Response(fileStream(data.binaryen, {ms: 0})).text());
        gotBinaryen(await self.kurzBinaryen);
      } catch (error) {
        self.postMessage({error: message(error)});
      }
    } else if (data.compile) {
      waiting++;
      compiles = compiles.then(() => compile(data.id, data.compile)).finally(() => waiting--);
    }
  };
}
