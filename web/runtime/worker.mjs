// The run worker: one run of one program (wasi.mjs) in a Web Worker of its
// own, which the page (run.mjs) makes for the run and ends with terminate(),
// after {stop} where the program runs through JSPI.
// Bundled by esbuild into one classic script that the page starts from a
// Blob URL.
//
// The protocol, the one place it is written down:
//   page -> worker
//     {program: ArrayBuffer}  the program (a wasm32-wasi binary that the
//                             course's toolchain made); what the student
//                             sent may come before it, while it loads;
//     {line: text}            input: a line with its '\n', or what Ctrl-D
//                             sends without one; a read takes from one line;
//     {end: true}             the end of input: reads then get nothing;
//     {stop: true}            after {suspends}: the run ends; the program
//                             ends at its next tick or read, and the worker
//                             closes itself without a word (Firefox reports
//                             a worker terminated inside JSPI as an uncaught
//                             exception); the page terminates it a moment
//                             later all the same.
//   worker -> page
//     {suspends: true}        first, where the program runs through JSPI:
//                             the page stops it with {stop} (a program made
//                             by the asyncify pass it simply terminates);
//     {output: text}          what the program wrote (standard output and
//                             error, in order); batched during a flood;
//     {waiting: true}         the program waits for input and none is queued
//                             (what it wrote before is on the page already);
//     {note: {text, file, line}}  a checked build's note (a leak, a wrap;
//                             ../check/findings.mjs): text a Czech sentence,
//                             file the path from the project's root
//                             ("arrays/heapreverse/C06k.cpp"), line a number;
//                             the run goes on; output before it comes first;
//     then exactly one of
//     {status: N}             the program ended with status N, or
//     {failure: text}         it trapped: a Czech sentence (traps.mjs) that
//                             ends with one full stop and follows "Program
//                             skončil chybou: ", or
//     {failure: text, check: {file, line}}  a checked build found a fault:
//                             text the whole Czech sentence (it names the
//                             file and line too), file and line as above
//                             (both null where the place is not known:
//                             before the lesson's first call).
//
// Output on time: the first write after a quiet spell goes at once; a write
// that comes sooner than BATCH_MS after the last message waits, at most
// BATCH_MS, for the next write, a wait for input, the end, or the program's
// tick (instrument.mjs), which comes many times a millisecond of computation.
import {canSuspend, isAsyncified, runProgram} from './wasi.mjs';
import {describeOutcome} from './traps.mjs';
import {checkHost, isChecked} from '../check/findings.mjs';

// At most 50 messages a second during a flood, and a line waits at most
// this long (and one tick) behind the output before it.
const BATCH_MS = 20;

const encoder = new TextEncoder();
const lines = [];      // what the page sent and the program has not read
let inputEnded = false;
let wake = null;       // ends the program's wait for input
let started = false;

// A read takes from the first line only, as a terminal hands a program one
// line a read; at the end of input it takes nothing.
function read(max) {
  if (lines.length === 0)
    return inputEnded ? new Uint8Array(0) : undefined;
  const line = lines[0];
  const got = line.subarray(0, max);
  if (got.length === line.length)
    lines.shift();
  else
    lines[0] = line.subarray(max);
  return got;
}

const decoders = {1: new TextDecoder(), 2: new TextDecoder()};
let pending = '';
let lastPost = -Infinity;

function flush() {
  if (pending !== '') {
    self.postMessage({output: pending});
    pending = '';
  }
  lastPost = performance.now();
}

function write(fd, bytes) {
  pending += decoders[fd].decode(bytes, {stream: true});
  if (performance.now() - lastPost >= BATCH_MS)
    flush();
  return 0;
}

// The program computes: output that has waited goes out. Every
// CHECK_MS, a structured clone of nothing lets WebKitGTK end a terminated
// worker: JavaScriptCore acts on terminate() only at a check point of its
// own, and WebAssembly code has none, nor has a small JavaScript function
// once optimised (performance.now(), a JavaScript loop or a MessagePort's
// message in tick end the worker only now and then); the structured clone
// checks for the request each time, as the worker's postMessage does.
// Where the program can wait (canWait, JSPI), it also waits a moment every
// CHECK_MS, so that the worker hears a stop.
const CHECK_MS = 5;
let lastCheck = 0;
let stopping = false;

// What ends a run that the page stopped.
class Stopped extends Error {}

const pause = new MessageChannel();
let resumeAfterPause = null;
pause.port1.onmessage = () => resumeAfterPause();

function tick(canWait = false) {
  const now = performance.now();
  if (pending !== '' && now - lastPost >= BATCH_MS)
    flush();
  if (now - lastCheck < CHECK_MS)
    return undefined;
  lastCheck = now;
  structuredClone(0);
  if (!canWait)
    return undefined;
  return new Promise((resolve) => {
    resumeAfterPause = resolve;
    pause.port2.postMessage(0);
  }).then(() => {
    if (stopping)
      throw new Stopped();
  });
}

function wait() {
  flush();  // the prompt is on the page before the program waits
  self.postMessage({waiting: true});
  return new Promise((resolve) => { wake = resolve; }).then(() => {
    if (stopping)
      throw new Stopped();
  });
}

// The one end of a run: what is still in the batch goes first, then the
// report, once.
function end(report) {
  pending += decoders[1].decode() + decoders[2].decode();
  flush();
  self.postMessage(report);
  self.close();
}

// A checked build's note: the output before it goes first.
function note(given) {
  flush();
  self.postMessage({note: given});
}

// How a run ended, as its last message says.
function report(result, bytes, checks) {
  checks?.ended(result);
  if ('status' in result)
    return {status: result.status};
  const finding = checks && checks.ofTrap(result, bytes);
  return finding ? {failure: finding.text, check: {file: finding.file, line: finding.line}}
    : {failure: describeOutcome(result, bytes)};
}

async function run(bytes) {
  try {
    const module = await WebAssembly.compile(bytes);
    if (!isAsyncified(module) && canSuspend())
      self.postMessage({suspends: true});
    const checks = isChecked(module) ? checkHost(module, note) : null;
    const result = await runProgram(module, {read, wait, write, tick, started: checks?.started},
      checks ? {imports: checks.imports} : {});
    if (result.trap instanceof Stopped)
      self.close();
    else
      end(report(result, bytes, checks));
  } catch (error) {
    if (error instanceof Stopped)
      self.close();
    else
      end({failure: describeOutcome({trap: error}, bytes)});
  }
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.program instanceof ArrayBuffer && !started) {
    started = true;
    run(new Uint8Array(message.program));
    return;
  }
  if (typeof message.line === 'string' && !inputEnded)
    lines.push(encoder.encode(message.line));
  if (message.end)
    inputEnded = true;
  if (message.stop)
    stopping = true;
  if (wake && (lines.length > 0 || inputEnded || stopping)) {
    const resume = wake;
    wake = null;
    resume();
  }
};
