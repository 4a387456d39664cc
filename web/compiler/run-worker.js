// One run of one program that the page compiled, inside a Web Worker that
// the page makes for the run (and ends with terminate() when the student
// stops it). Its script is wasi.js followed by this file (pack.mjs).
//
// It speaks as worker.js does for a lesson built beforehand. Messages from
// the page: first {wasm: bytes}, the program; then {line: "text"} adds what
// the student sent, {end: true} ends the input. Messages to the page:
// {output: "text"} in batches, {waiting: true} when the program waits for
// input that has not come, {status: N} once the program has ended, or
// {failure: "text"} (Czech) when a trap or an exhausted stack stopped it.
(function () {
  'use strict';
  var encoder = new TextEncoder();
  var chunks = [];      // what the student sent and the program has not read
  var ended = false;    // the input has ended after those chunks
  var wake = null;      // the read that waits for the next chunk

  // Output in batches, as worker.js sends it; a batch is sent after 40 ms,
  // or sooner when it has grown large (a program that writes without end).
  var decoders = {1: new TextDecoder(), 2: new TextDecoder()};
  var pending = '';
  var lastPost = 0;
  var BATCH_MS = 40;
  var BATCH_CHARS = 1 << 20;

  function flush() {
    if (pending !== '') {
      self.postMessage({output: pending});
      pending = '';
    }
    lastPost = performance.now();
  }

  var finished = false;
  function finish(message) {
    if (finished)
      return;
    finished = true;
    pending += decoders[1].decode() + decoders[2].decode();
    flush();
    self.postMessage(message);
  }

  // A read takes from the first chunk only, as a terminal hands a program
  // one line a read; at the end of input it takes nothing.
  var host = {
    read: function (max) {
      if (chunks.length === 0)
        return ended ? new Uint8Array(0) : undefined;
      var chunk = chunks[0];
      if (chunk.length <= max) {
        chunks.shift();
        return chunk;
      }
      chunks[0] = chunk.subarray(max);
      return chunk.subarray(0, max);
    },
    wait: function () {
      flush();  // the prompt is on the page before the program waits
      self.postMessage({waiting: true});
      return new Promise(function (resolve) { wake = resolve; });
    },
    write: function (fd, bytes) {
      pending += decoders[fd].decode(bytes, {stream: true});
      if (pending.length >= BATCH_CHARS || performance.now() - lastPost >= BATCH_MS)
        flush();
      return 0;
    },
  };

  function start(wasm) {
    WebAssembly.compile(wasm).then(function (module) {
      return self.KurzWasi.run(module, host);
    }).then(function (status) {
      finish({status: status});
    }, function (error) {
      finish({failure: self.KurzWasi.describeFailure(error)});
    });
  }

  self.onmessage = function (event) {
    var message = event.data;
    if (message.wasm) {
      start(message.wasm);
      return;
    }
    if (typeof message.line === 'string' && !ended)
      chunks.push(encoder.encode(message.line));
    if (message.end)
      ended = true;
    if (wake && (chunks.length > 0 || ended)) {
      var resolve = wake;
      wake = null;
      resolve();
    }
  };
})();
