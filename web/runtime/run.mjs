// The page's side of a run: startProgram(wasm, {output, waiting, ended})
// starts one program (its bytes, or a promise of them) in a run worker of
// its own (worker.mjs, whose head documents the messages) and returns
// {send(text), end(), stop()}.
//   output(text)   what the program wrote, in order;
//   waiting()      the program waits for input and nothing is queued;
//   ended(result)  once: {status: N} or {failure: 'Czech sentence.'};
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

let workerURL = null;

function newWorker() {
  workerURL ??= URL.createObjectURL(new Blob([workerSource], {type: 'text/javascript'}));
  return new Worker(workerURL);
}

// The program as an ArrayBuffer of its own (the caller keeps its bytes).
function programBuffer(wasm) {
  const bytes = wasm instanceof ArrayBuffer ? new Uint8Array(wasm) : wasm;
  return bytes.slice().buffer;
}

export function startProgram(wasm, {output, waiting, ended}) {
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
    worker = newWorker();
  } catch {
    queueMicrotask(() => finish({failure: START_FAILURE}));
    return {send() {}, end() {}, stop() { done = true; }};
  }
  worker.onmessage = (event) => {
    if (done)
      return;
    const message = event.data;
    if (message.suspends)
      hearsStop = true;
    else if (typeof message.output === 'string')
      output(message.output);
    else if (message.waiting)
      waiting();
    else if (typeof message.status === 'number')
      finish({status: message.status});
    else if (typeof message.failure === 'string')
      finish({failure: message.failure});
  };
  // A worker that does not start (or breaks) ends the run; its error is
  // the run's, not the page's.
  worker.onerror = (event) => {
    event.preventDefault();
    finish({failure: START_FAILURE});
  };
  worker.onmessageerror = () => finish({failure: START_FAILURE});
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
