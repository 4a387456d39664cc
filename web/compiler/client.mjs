// The page's side of the C++ compiler: loads it (the page starts that at
// "Upravit") and compiles a lesson's files in the compiler worker.
//
//   prepare(onProgress(loadedBytes, totalBytes)) -> Promise: the compiler
//     ready; the same promise to every caller until it settles (each
//     caller's onProgress hears the progress); after a failure the next
//     call loads anew. It resolves to the load's times, for benchmarks:
//     {decodeMs, clangMs}, what the worker took to decode the files and
//     to make clang's modules of them; it rejects with an Error whose
//     message is a Czech sentence;
//   compile(files, {debug, check}) -> Promise<{ok, messages, wasm}>: files
//     [{path, text}], the lesson's own files with paths from the project's
//     root (input/ comes compiled beforehand); debug: the build for
//     stepping, check: the checked build (toolchain.mjs); messages are clang's as it wrote them (a
//     link error names the lesson's file); wasm an ArrayBuffer, or null
//     when nothing was made; loads first where needed;
//   downloadBytes(): what prepare() downloads in this browser, in bytes;
//   needsAsyncify(): whether programs are made with the asyncify pass:
//     where the browser cannot suspend WebAssembly, or forced by ?asyncify
//     or ?asyncify=1 in the page's address.
//
// The compiler is in compiler/ beside the page, as pack.mjs wrote it:
// files.js lists its files, each in parts that are data scripts
// (../page/scripts.mjs) of dense text (dense.mjs). The worker's own script
// comes gzip-compressed and is decoded here; it then gets the other files'
// texts and decodes them itself (brotli). A part that loaded is kept until
// the worker has it, so that a load that failed on one part asks anew
// only for what it lacks.
import compilerSize from 'course:compiler-size';
import {gunzip, loadData} from '../page/scripts.mjs';
import {COMPILER_FOLDER} from '../paths.mjs';
import {denseBytes} from './dense.mjs';


export function needsAsyncify() {
  const forced = new URLSearchParams(location.search).get('asyncify');
  return forced === '' || forced === '1' || typeof WebAssembly.Suspending !== 'function'
    || typeof WebAssembly.promising !== 'function';
}

export function downloadBytes() {
  return needsAsyncify() ? compilerSize.asyncify : compilerSize.jspi;
}

const texts = new Map();  // part's name -> its text, until the worker has it
let worker = null;
let loading = null;       // the promise of prepare() while it holds
let listeners = [];
let progress = null;
let binaryenSent = false;
let readiness = null;     // {resolve, reject} of the load under way
const requests = new Map();  // compile's id -> {resolve, reject}
let nextId = 1;

// The value of one of the compiler's data scripts.
function loadPiece(name) {
  return loadData(COMPILER_FOLDER + name).catch(() => {
    throw new Error(`Soubor překladače ${COMPILER_FOLDER}${name} se nepodařilo načíst.`);
  });
}

// Every part of the files; report(bytes) as each one comes.
async function download(files, report) {
  await Promise.all(files.flatMap((file) => file.parts.map(async (part) => {
    if (!texts.has(part.name))
      texts.set(part.name, await loadPiece(part.name));
    report(part.bytes);
  })));
}

// The file as the worker takes it; its parts' texts are then let go.
function handed(file) {
  const withTexts = {...file, texts: file.parts.map((p) => ({text: texts.get(p.name), length: p.length}))};
  for (const part of file.parts)
    texts.delete(part.name);
  return withTexts;
}

async function workerScript(file) {
  const compressed = new Uint8Array(file.parts.reduce((sum, p) => sum + p.length, 0));
  let at = 0;
  for (const part of file.parts) {
    compressed.set(denseBytes(texts.get(part.name), part.length), at);
    at += part.length;
  }
  for (const part of file.parts)
    texts.delete(part.name);
  return new TextDecoder().decode(await gunzip(compressed));
}

// The worker failed (or its load did): whatever waited for it hears so,
// and the next prepare() loads anew.
function fail(error, failed) {
  if (failed !== worker)
    return;  // a worker that is gone already
  for (const request of requests.values())
    request.reject(error);
  requests.clear();
  readiness?.reject(error);
  readiness = null;
  worker.terminate();
  worker = null;
  loading = null;
  binaryenSent = false;
}

function startWorker(source) {
  const url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
  const started = new Worker(url);
  worker = started;
  URL.revokeObjectURL(url);  // the worker has its script by then
  started.onmessage = ({data}) => {
    if (data.id !== undefined) {
      const request = requests.get(data.id);
      requests.delete(data.id);
      if (data.error !== undefined)
        request.reject(new Error(data.error));
      else
        request.resolve({ok: data.ok, messages: data.messages, wasm: data.wasm});
    } else if (data.ready) {
      readiness.resolve(data.ready);
      readiness = null;
    } else if (data.error !== undefined) {
      fail(new Error(`Překladač selhal: ${data.error}`), started);
    }
  };
  started.onerror = (event) => {
    event.preventDefault();  // not an uncaught error of the page
    fail(new Error(`Překladač selhal: ${event.message || 'neznámá chyba'}`), started);
  };
}

async function load() {
  const list = await loadPiece('files.js');
  const withBinaryen = needsAsyncify();
  const files = list.files.filter((f) => withBinaryen || f.name !== list.binaryen);
  const total = downloadBytes();
  let loaded = total - files.reduce((sum, f) => sum + f.parts.reduce((s, p) => s + p.bytes, 0), 0);
  tell(loaded, total);
  await download(files, (bytes) => tell(loaded += bytes, total));
  const byName = new Map(files.map((f) => [f.name, f]));
  startWorker(await workerScript(byName.get(list.worker)));
  const ready = new Promise((resolve, reject) => { readiness = {resolve, reject}; });
  worker.postMessage({load: files.filter((f) => f.name !== list.worker && f.name !== list.binaryen)
    .map(handed)});
  if (withBinaryen)
    sendBinaryen(byName.get(list.binaryen));
  return ready;
}

function sendBinaryen(file) {
  worker.postMessage({binaryen: handed(file)});
  binaryenSent = true;
}

// binaryen, when programs need the asyncify pass only after the compiler
// loaded without it.
async function ensureBinaryen() {
  if (binaryenSent)
    return;
  const list = await loadPiece('files.js');
  const file = list.files.find((f) => f.name === list.binaryen);
  await download([file], () => {});
  if (worker && !binaryenSent)
    sendBinaryen(file);
}

function tell(loaded, total) {
  progress = [loaded, total];
  for (const listener of listeners)
    listener(loaded, total);
}

export function prepare(onProgress) {
  if (typeof onProgress === 'function') {
    listeners.push(onProgress);
    if (progress)
      onProgress(...progress);
  }
  if (!loading) {
    const attempt = load().finally(() => {
      listeners = [];
      progress = null;
    }).catch((error) => {
      if (loading === attempt)
        loading = null;
      throw error;
    });
    loading = attempt;
  }
  return loading;
}

export async function compile(files, {debug = false, check = false} = {}) {
  await prepare();
  const asyncify = needsAsyncify();
  if (asyncify)
    await ensureBinaryen();
  if (!worker)  // it failed meanwhile: loaded anew
    return compile(files, {debug, check});
  return new Promise((resolve, reject) => {
    const id = nextId++;
    requests.set(id, {resolve, reject});
    worker.postMessage({id, compile: {files: files.map((f) => ({path: f.path, text: f.text})),
      asyncify, debug, check}});
  });
}
