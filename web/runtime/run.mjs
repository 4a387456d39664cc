// The page's side of a run: startProgram(wasm, {output, waiting, ended,
// note}) starts one program (its bytes, or a promise of them) in a run
// worker of its own (worker.mjs, whose head documents the messages) and
// returns {send(text), end(), stop()}.
//   output(text)   what the program wrote, in order;
//   waiting()      the program waits for input and nothing is queued;
//   note(note)     optional, a checked build's note, the run goes on:
//                  {text, file, line} (a leak, a wrap; file from the
//                  project's root);
//   ended(result)  once: {status: N}, {failure: 'Czech sentence.'} (a
//                  trap: the sentence follows "Program skončil chybou: "),
//                  or a checked build's finding {failure: 'Czech
//                  sentence.', check: {file, line}};
//   send(text)     input: a line with its '\n', or what Ctrl-D sends;
//   end()          the end of input;
//   stop()         ends the run now, with no callback after it.
// What is sent before the worker has started waits for it in its queue.
// Every worker comes from one Blob URL of the worker's bundled script, made
// at the first run and kept for the page's life (nothing to revoke per run).
//
// Stopping: terminate() ends a worker at once in Chromium and Firefox.
// WebKitGTK ends a worker that runs WebAssembly only at a check point of
// JavaScriptCore's, which the worker's tick (instrument.mjs, worker.mjs)
// passes every few milliseconds of computation, so the same terminate()
// ends it there too. A program that runs through JSPI is first told to
// stop ({stop}) and terminated STOP_MS later: Firefox reports a worker
// terminated inside JSPI as an uncaught exception of the page.
import workerSource from 'course:run-worker';
import {START_FAILURE} from './traps.mjs';

// A program that runs through JSPI ends by itself within a few
// milliseconds of {stop} (worker.mjs); the worker is terminated after this
// long in any case.
const STOP_MS = 100;

const workerURLs = new Map();  // a worker's script -> its Blob URL

function newWorker(source) {
  if (!workerURLs.has(source))
    workerURLs.set(source, URL.createObjectURL(new Blob([source], {type: 'text/javascript'})));
  return new Worker(workerURLs.get(source));
}

// A worker's messages go to onMessage. A worker that does not start (or
// breaks) ends with finish({failure}): its error is the run's, not the
// page's.
function listen(worker, finish, onMessage) {
  worker.onmessage = (event) => onMessage(event.data);
  worker.onerror = (event) => {
    event.preventDefault();
    finish({failure: START_FAILURE});
  };
  worker.onmessageerror = () => finish({failure: START_FAILURE});
}

// The program as an ArrayBuffer of its own (the caller keeps its bytes).
function programBuffer(wasm) {
  const bytes = wasm instanceof ArrayBuffer ? new Uint8Array(wasm) : wasm;
  return bytes.slice().buffer;
}

export function startProgram(wasm, {output, waiting, ended, note}) {
  let worker = null;
  let done = false;
  let hearsStop = false;  // the program runs through JSPI ({suspends})

  function finish(result) {
    if (done)
      return;
    done = true;
    worker?.terminate();
    ended(result);
  }
  function post(message, transfer) {
    if (!done)
      worker.postMessage(message, transfer);
  }

  try {
    worker = newWorker(workerSource);
  } catch {
    queueMicrotask(() => finish({failure: START_FAILURE}));
    return {send() {}, end() {}, stop() { done = true; }};
  }
  listen(worker, finish, (message) => {
    if (done)
      return;
    if (message.suspends)
      hearsStop = true;
    else if (typeof message.output === 'string')
      output(message.output);
    else if (message.waiting)
      waiting();
    else if (message.note)
      note?.(message.note);
    else if (typeof message.status === 'number')
      finish({status: message.status});
    else if (typeof message.failure === 'string')
      finish(message.check ? {failure: message.failure, check: message.check} : {failure: message.failure});
  });
  // A promise of the bytes: the worker starts meanwhile (it takes about as
  // long as a lesson's script to load); a rejection ends the run without a
  // word, for the caller hears of it from its own promise.
  Promise.resolve(wasm).then((bytes) => {
    const program = programBuffer(bytes);
    post({program}, [program]);
  }, () => {
    done = true;
    worker.terminate();
  });

  return {
    send(text) {
      post({line: text});
    },
    end() {
      post({end: true});
    },
    stop() {
      if (done)
        return;
      done = true;
      if (hearsStop) {
        worker.postMessage({stop: true});
        setTimeout(() => worker.terminate(), STOP_MS);
      } else {
        worker.terminate();
      }
    },
  };
}

// A stepping session: startStepping(source, wasm, {view, update, waiting,
// ended}) starts the debug build `wasm` (its bytes, or a promise of them)
// in a step worker of its own, whose script is `source` (a promise of the
// text of step-worker.mjs's bundle; the page loads it at the first step),
// and returns {command(action), breakpoints(list), send(text), end(),
// interrupt(), stop()}, the messages of step-worker.mjs's head:
//   view(view)       where the program stopped, or ended; one a command,
//                    the first for the start;
//   update(change)   the transcript: keep change.from characters, append
//                    change.text;
//   waiting()        the program waits for input and nothing is queued;
//   ended(result)    once, when the session itself breaks: {failure};
//   stop()           ends the session now, with no callback after it.
export function startStepping(source, wasm, {view, update, waiting, ended}) {
  let worker = null;
  let done = false;
  const queue = [];  // what is sent before the worker is there

  function finish(result) {
    if (done)
      return;
    done = true;
    worker?.terminate();
    ended(result);
  }
  function post(message, transfer = []) {
    if (done)
      return;
    if (worker)
      worker.postMessage(message, transfer);
    else
      queue.push([message, transfer]);
  }

  Promise.all([source, wasm]).then(([text, bytes]) => {
    if (done)
      return;
    try {
      worker = newWorker(text);
    } catch {
      finish({failure: START_FAILURE});
      return;
    }
    listen(worker, finish, (message) => {
      if (done)
        return;
      if (message.update)
        update(message.update);
      else if (message.waiting)
        waiting();
      else if (message.view)
        view(message.view);
      else if (typeof message.failure === 'string')
        finish({failure: message.failure});
    });
    const program = programBuffer(bytes);
    worker.postMessage({program}, [program]);
    for (const [message, transfer] of queue.splice(0))
      worker.postMessage(message, transfer);
  }, () => {
    done = true;
  });

  return {
    command: (action) => post({command: action}),
    breakpoints: (list) => post({breakpoints: [...list]}),
    send: (text) => post({line: text}),
    end: () => post({end: true}),
    interrupt: () => post({interrupt: true}),
    stop() {
      if (done)
        return;
      done = true;
      if (worker) {
        worker.postMessage({stop: true});
        const stopping = worker;
        setTimeout(() => stopping.terminate(), STOP_MS);
      }
    },
  };
}
