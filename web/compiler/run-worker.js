// One run of one program that the page compiled, inside a Web Worker that
// the page makes for the run (and ends with terminate() when the student
// stops it). Its script is wasi.js, the page's worker.js and this file
// (pack.mjs): the run goes through worker.js's runProgram, so that it
// speaks exactly as a lesson built beforehand, batches and all; this file
// hands runProgram the program as emscripten's programs come to it.
//
// The page's first message is {wasm: bytes}, the program; then worker.js's
// messages follow. A trap or an exhausted stack ends the run with
// {failure: "text"}, the text in Czech.

// The program as runProgram calls it: ccall runs main to its end, and the
// status then ends the program through _exit, as ExitStatus.
function compiledProgram(module, hooks) {
  var stash;         // a read's bytes that came while the program waited
  var wake = null;   // ends the program's wait for input
  var host = {
    read: function (max) {
      if (stash !== undefined) {
        var bytes = stash;
        stash = undefined;
        return bytes;
      }
      var got;
      hooks.readInput(function (take) {
        if (wake) {
          stash = take(max);
          var resume = wake;
          wake = null;
          resume();
        } else {
          got = take(max);
        }
      });
      return got;
    },
    wait: function () {
      return new Promise(function (resolve) { wake = resolve; });
    },
    write: function (fd, bytes) {
      hooks.writeOutput(fd, bytes);
      return 0;
    },
  };
  return {
    ccall: function () {
      return self.KurzWasi.run(module, host).catch(function (error) {
        throw new Error(self.KurzWasi.describeFailure(error));
      });
    },
    _exit: function (status) {
      var end = new Error('exit(' + status + ')');
      end.name = 'ExitStatus';
      end.status = status;
      throw end;
    },
  };
}

self.onmessage = function (event) {
  var wasm = event.data.wasm;
  runProgram(function (hooks) {
    return WebAssembly.compile(wasm).then(function (module) {
      return compiledProgram(module, hooks);
    });
  });
};
