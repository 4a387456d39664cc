// Runs a lesson that the page's toolchain compiled, under node, with this
// process's standard streams: node run-lesson.cjs PROGRAM.wasm
// The system beneath it is the page's own (web/compiler/wasi.js); the
// program was made by the asyncify pass, as for a browser that cannot
// suspend WebAssembly, and its reads wait for node's reads of standard input.
'use strict';
const fs = require('node:fs');
const path = require('node:path');
const wasi = require(path.join(__dirname, '..', '..', 'web', 'compiler', 'wasi.js'));

// V8 would run a function that never returns to its caller (the loop of
// commondivisor 1 2147483647) in its quick, plain code: optimised at once,
// as in cmake/toolchains/emscripten-node.js.
require('node:v8').setFlagsFromString('--no-liftoff');

// WASI's numbers for the errors a stream reports here.
const ERRORS = {EBADF: 8, EPIPE: 64, ENOSPC: 51, EAGAIN: 6};

function standardStreams() {
  const chunks = [];
  let ended = false, error = 0, reading = false, wake = null;

  function readMore() {
    if (reading || ended || error)
      return;
    reading = true;
    const buffer = Buffer.alloc(65536);
    fs.read(0, buffer, 0, buffer.length, null, (failure, count) => {
      reading = false;
      if (failure)
        error = ERRORS[failure.code] ?? wasi.errors.IO;
      else if (count === 0)
        ended = true;
      else
        chunks.push(new Uint8Array(buffer.buffer, 0, count));
      if (wake) {
        const resolve = wake;
        wake = null;
        resolve();
      }
    });
  }

  return {
    read(max) {
      if (chunks.length > 0) {
        const chunk = chunks[0];
        if (chunk.length <= max) {
          chunks.shift();
          return chunk;
        }
        chunks[0] = chunk.subarray(max);
        return chunk.subarray(0, max);
      }
      if (error)
        return error;
      if (ended)
        return new Uint8Array(0);
      readMore();
      return undefined;
    },
    wait() {
      return new Promise((resolve) => { wake = resolve; });
    },
    write(fd, bytes) {
      let offset = 0;
      while (offset < bytes.length) {
        try {
          offset += fs.writeSync(fd, bytes, offset);
        } catch (failure) {  // a full pipe that does not wait fails, as natively
          return ERRORS[failure.code] ?? wasi.errors.IO;
        }
      }
      return 0;
    },
  };
}

async function run(file) {
  const module = await WebAssembly.compile(fs.readFileSync(file));
  try {
    process.exit(await wasi.run(module, standardStreams()));
  } catch (failure) {
    fs.writeSync(2, `Program skončil chybou: ${wasi.describeFailure(failure)}\n`);
    process.exit(134);
  }
}

module.exports = {run};
if (require.main === module)
  run(process.argv[2]);
