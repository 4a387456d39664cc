// One run of one program, inside a Web Worker that the page makes for the
// run (and ends with terminate() when the student stops the program): the
// worker's script is the program's factory and runProgram (startRun).
//
// Messages from the page: {line: "text"} adds what the student sent (a line
// with its line feed, or what Ctrl-D sent without one), {end: true} ends the
// input. Messages to the page: {output: "text"} in batches, then
// {waiting: true} when the program waits for input that has not come,
// {status: N} once the program has ended, or {failure: "text"} when the
// runtime itself failed.
function runProgram(factory) {
  'use strict';
  var encoder = new TextEncoder();
  var chunks = [];      // what the student sent and the program has not read
  var ended = false;    // the input has ended after those chunks
  var waiting = null;   // the read that waits for the next chunk

  // A read takes from the first chunk only, as a terminal hands a program
  // one line a read; at the end of input it takes nothing.
  function take(len) {
    if (chunks.length === 0)
      return new Uint8Array(0);
    var chunk = chunks[0];
    var got = chunk.subarray(0, len);
    if (got.length === chunk.length)
      chunks.shift();
    else
      chunks[0] = chunk.subarray(len);
    return got;
  }

  self.onmessage = function (event) {
    var message = event.data;
    if (typeof message.line === 'string' && !ended)
      chunks.push(encoder.encode(message.line));
    if (message.end)
      ended = true;
    if (waiting && (chunks.length > 0 || ended)) {
      var read = waiting;
      waiting = null;
      read(take);
    }
  };

  // Output in batches: one message for each write would keep the page busy
  // with the messages alone (diskmover writes 32767 lines for 15 disks).
  var decoders = {1: new TextDecoder(), 2: new TextDecoder()};
  var pending = '';
  var lastPost = 0;
  var BATCH_MS = 40;

  function flush() {
    if (pending !== '') {
      self.postMessage({output: pending});
      pending = '';
    }
    lastPost = performance.now();
  }

  // The one end of a run, whichever way it comes: what is still in the
  // batch goes first, then the report ({status} or {failure}), once.
  var finished = false;
  function end(report) {
    if (finished)
      return;
    finished = true;
    pending += decoders[1].decode() + decoders[2].decode();
    flush();
    self.postMessage(report);
  }

  factory({
    readInput: function (read) {
      if (chunks.length > 0 || ended) {
        read(take);
        return;
      }
      flush();  // the prompt is on the page before the program waits
      waiting = read;
      self.postMessage({waiting: true});
    },
    writeOutput: function (fd, bytes) {
      pending += decoders[fd].decode(bytes, {stream: true});
      if (performance.now() - lastPost >= BATCH_MS)
        flush();
    },
    onExit: function (status) { end({status: status}); },
    onAbort: function (what) { end({failure: String(what)}); },
    print: function () {},
    printErr: function () {},
  }).then(function (program) {
    // main runs through ccall so that a read may wait; when it returns,
    // the program ends through exit, as natively, and so the handlers of
    // atexit and the static destructors run (emscripten skips exit after
    // main when main has waited).
    return new Promise(function (resolve) {
      resolve(program.ccall('main', 'number', ['number', 'number'], [0, 0], {async: true}));
    }).then(function (status) {
      program._exit(status);
    });
  }).catch(function (error) {
    // exit, called by the program or above, ends the runtime by throwing
    // ExitStatus (onExit is not called while main runs under ccall); any
    // other error is a failure: a trap, or a runtime that did not start.
    if (error && error.name === 'ExitStatus')
      end({status: error.status});
    else
      end({failure: String(error && error.message || error)});
  });
}

// In the page: starts a worker that runs the program whose script
// (programs/<program>.js) has loaded. Its script is a Blob URL, which a
// page opened from file:// may start as a worker.
function startRun(program) {
  'use strict';
  var source = 'var kurzProgram = (' + window.KURZ_PROGRAMY[program] + ')();\n'
    + '(' + runProgram + ')(kurzProgram);\n';
  var url = URL.createObjectURL(new Blob([source], {type: 'text/javascript'}));
  return {url: url, worker: new Worker(url)};
}
