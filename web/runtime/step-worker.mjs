// The step worker: one stepping session (../debug/session.mjs) of one debug
// build (toolchain.mjs, {debug: true}) in a Web Worker of its own, which the
// page (run.mjs, startStepping) makes for the session and ends.
// Bundled by esbuild into one classic script that the page loads when a
// student first steps (a data script, build-site.mjs).
//
// The protocol, the one place it is written down:
//   page -> worker
//     {program: ArrayBuffer}   the debug build; the session starts and stops
//                              before the first statement of main; what
//                              the student sent may come before it;
//     {command: action}        'step', 'over', 'out', 'continue' or 'back',
//                              after the view of the last command;
//     {breakpoints: [...]}     the lines to stop at, "file:line";
//     {interrupt: true}        during a command: stop at the next statement;
//     {line: text}, {end: true}  input, as in a run (worker.mjs);
//     {stop: true}             the session ends; the worker closes itself
//                              (the page terminates it a moment later all
//                              the same).
//   worker -> page
//     {update: {from, text}}   the transcript: keep `from` characters,
//                              append text; batched, as a run's output;
//     {waiting: true}          the program waits for input, none queued;
//     {view}                   where the program stopped, or ended
//                              (view.state 'ended'): one a command;
//     {failure: text}          the session itself broke: a Czech sentence;
//                              nothing comes after it.
import {createSession} from '../debug/session.mjs';
import {describeOutcome} from './traps.mjs';

// At most 50 updates a second while the program runs (worker.mjs).
const BATCH_MS = 20;

let session = null;
let bytes = null;
let closing = false;
const early = [];  // what came before the session

// --- the transcript, batched ----------------------------------------------------

let pending = null;   // {from, text} not posted yet
let timer = 0;

function flush() {
  clearTimeout(timer);
  timer = 0;
  if (pending) {
    self.postMessage({update: pending});
    pending = null;
  }
}

// A change after the pending one: the two as one.
function update(change) {
  if (!pending)
    pending = change;
  else if (change.from >= pending.from)
    pending = {from: pending.from,
      text: pending.text.slice(0, change.from - pending.from) + change.text};
  else
    pending = change;
  timer ||= setTimeout(flush, BATCH_MS);
}

function post(message) {
  flush();
  if (!closing)
    self.postMessage(message);
}

function fail(error) {
  post({failure: describeOutcome({trap: error}, bytes)});
  closing = true;
  self.close();
}

// --- the session ---------------------------------------------------------------

function command(action) {
  session.command(action).then((view) => post({view}), fail);
}

function deliver(message) {
  if (typeof message.line === 'string')
    session.send(message.line);
  else if (message.end)
    session.end();
  else if (Array.isArray(message.breakpoints))
    session.breakpoints(message.breakpoints);
  else if (message.interrupt)
    session.interrupt();
  else if (typeof message.command === 'string')
    command(message.command);
}

async function begin(buffer) {
  bytes = new Uint8Array(buffer);
  try {
    const module = await WebAssembly.compile(bytes);
    session = createSession(module, {update, waiting: () => post({waiting: true})}, bytes);
  } catch (error) {
    fail(error);
    return;
  }
  for (const message of early.splice(0))
    deliver(message);
  command('start');
}

self.onmessage = (event) => {
  const message = event.data;
  if (closing)
    return;
  if (message.stop) {
    closing = true;
    session?.stop();
    self.close();
  } else if (message.program instanceof ArrayBuffer && !bytes) {
    begin(message.program);
  } else if (session) {
    deliver(message);
  } else {
    early.push(message);
  }
};
