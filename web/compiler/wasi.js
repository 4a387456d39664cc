// The system beneath a program that the page's compiler made (wasm32-wasi):
// standard input, output and error, and nothing else. No files, no network,
// no arguments or environment; the clocks answer, as the C library may ask.
//
// A read of standard input that finds nothing waits for the host. Where
// WebAssembly can be suspended (WebAssembly.Suspending), the read suspends
// the program; elsewhere the program was made by the asyncify pass, and the
// read unwinds its stack and rewinds into the same read once input has come.
//
// A classic script: in a worker it defines self.KurzWasi, in node it is
// what require() gives.
(function (root) {
  'use strict';

  var E = {SUCCESS: 0, BADF: 8, INVAL: 28, IO: 29, NOSYS: 52, SPIPE: 70};
  var MODULE = 'wasi_snapshot_preview1';
  var CHARACTER_DEVICE = 2;
  var PAGE = 65536;

  // proc_exit throws this through the program's frames.
  function ProgramExit(status) {
    this.status = status;
  }

  // True for a program that the asyncify pass made.
  function isAsyncified(module) {
    return WebAssembly.Module.exports(module).some(function (e) {
      return e.name === 'asyncify_start_unwind';
    });
  }

  function canSuspend() {
    return typeof WebAssembly.Suspending === 'function'
      && typeof WebAssembly.promising === 'function';
  }

  // The imports of one run. host:
  //   read(max): a Uint8Array of at most max bytes that the program gets
  //     now (empty at the end of input), undefined when nothing has come
  //     yet, or a WASI error number;
  //   wait(): a promise that ends when read has something to say;
  //   write(fd, bytes): 0, or the WASI error number of a failed write.
  function systemCalls(host, memory) {
    var encoder = new TextEncoder();
    function view() {
      return new DataView(memory().buffer);
    }
    function bytes() {
      return new Uint8Array(memory().buffer);
    }
    function ioVectors(iovs, count) {
      var d = view(), list = [];
      for (var i = 0; i < count; i++)
        list.push({ptr: d.getUint32(iovs + 8 * i, true), len: d.getUint32(iovs + 8 * i + 4, true)});
      return list;
    }
    // Copies what read gives into the buffers; undefined when it must wait.
    function readInto(iovs, count, nreadPtr) {
      var buffers = ioVectors(iovs, count);
      var want = buffers.reduce(function (sum, b) { return sum + b.len; }, 0);
      var got = host.read(want);
      if (got === undefined || typeof got === 'number')
        return got;
      var offset = 0;
      buffers.forEach(function (b) {
        var part = got.subarray(offset, offset + b.len);
        bytes().set(part, b.ptr);
        offset += part.length;
      });
      view().setUint32(nreadPtr, offset, true);
      return E.SUCCESS;
    }
    function zeroCounts(countPtr, sizePtr) {
      view().setUint32(countPtr, 0, true);
      view().setUint32(sizePtr, 0, true);
      return E.SUCCESS;
    }
    return {
      readInto: readInto,
      calls: {
        args_sizes_get: zeroCounts,
        args_get: function () { return E.SUCCESS; },
        environ_sizes_get: zeroCounts,
        environ_get: function () { return E.SUCCESS; },
        fd_write: function (fd, iovs, count, nwrittenPtr) {
          if (fd !== 1 && fd !== 2)
            return E.BADF;
          var total = 0;
          var buffers = ioVectors(iovs, count);
          for (var i = 0; i < buffers.length; i++) {
            if (buffers[i].len === 0)
              continue;
            var error = host.write(fd, bytes().slice(buffers[i].ptr, buffers[i].ptr + buffers[i].len));
            if (error !== 0)
              return error;
            total += buffers[i].len;
          }
          view().setUint32(nwrittenPtr, total, true);
          return E.SUCCESS;
        },
        // The three streams are a terminal: no seeking, as isatty() asks.
        fd_fdstat_get: function (fd, ptr) {
          if (fd > 2)
            return E.BADF;
          var d = view();
          for (var i = 0; i < 24; i += 4)
            d.setUint32(ptr + i, 0, true);
          d.setUint8(ptr, CHARACTER_DEVICE);
          return E.SUCCESS;
        },
        fd_fdstat_set_flags: function (fd) { return fd > 2 ? E.BADF : E.SUCCESS; },
        fd_seek: function (fd) { return fd > 2 ? E.BADF : E.SPIPE; },
        fd_close: function (fd) { return fd > 2 ? E.BADF : E.SUCCESS; },
        fd_prestat_get: function () { return E.BADF; },
        fd_prestat_dir_name: function () { return E.BADF; },
        clock_res_get: function (id, ptr) {
          view().setBigUint64(ptr, 1000n, true);
          return E.SUCCESS;
        },
        clock_time_get: function (id, precision, ptr) {
          var ns = id === 0 ? BigInt(Date.now()) * 1000000n
            : BigInt(Math.round(performance.now() * 1e6));
          view().setBigUint64(ptr, ns, true);
          return E.SUCCESS;
        },
        random_get: function (ptr, len) {
          crypto.getRandomValues(bytes().subarray(ptr, ptr + len));
          return E.SUCCESS;
        },
        sched_yield: function () { return E.SUCCESS; },
        proc_exit: function (status) { throw new ProgramExit(status); },
      },
    };
  }

  // Every import of the program: the calls above, ENOSYS for the rest of
  // the system's calls; an import from elsewhere is refused.
  function importObject(module, calls) {
    var own = {};
    WebAssembly.Module.imports(module).forEach(function (i) {
      if (i.module !== MODULE || i.kind !== 'function')
        throw new Error('the program imports ' + i.module + '.' + i.name);
      own[i.name] = calls[i.name] || function () { return E.NOSYS; };
    });
    var imports = {};
    imports[MODULE] = own;
    return imports;
  }

  function statusOf(error) {
    if (error instanceof ProgramExit)
      return error.status;
    throw error;
  }

  async function runSuspending(module, host) {
    var exports = null;
    var system = systemCalls(host, function () { return exports.memory; });
    system.calls.fd_read = new WebAssembly.Suspending(async function (fd, iovs, count, nreadPtr) {
      if (fd !== 0)
        return E.BADF;
      var result;
      while ((result = system.readInto(iovs, count, nreadPtr)) === undefined)
        await host.wait();
      return result;
    });
    var instance = await WebAssembly.instantiate(module, importObject(module, system.calls));
    exports = instance.exports;
    try {
      await WebAssembly.promising(exports._start)();
      return 0;
    } catch (error) {
      return statusOf(error);
    }
  }

  async function runAsyncified(module, host) {
    var exports = null;
    var system = systemCalls(host, function () { return exports.memory; });
    var NORMAL = 0, UNWINDING = 1, REWINDING = 2;
    var state = NORMAL;
    var saved = 0;  // the asyncify pass's record of the unwound stack
    system.calls.fd_read = function (fd, iovs, count, nreadPtr) {
      if (state === REWINDING) {
        exports.asyncify_stop_rewind();
        state = NORMAL;
      }
      if (fd !== 0)
        return E.BADF;
      var result = system.readInto(iovs, count, nreadPtr);
      if (result !== undefined)
        return result;
      var d = new DataView(exports.memory.buffer);
      d.setUint32(saved, saved + 8, true);
      d.setUint32(saved + 4, saved + PAGE, true);
      exports.asyncify_start_unwind(saved);
      state = UNWINDING;
      return E.SUCCESS;
    };
    var instance = await WebAssembly.instantiate(module, importObject(module, system.calls));
    exports = instance.exports;
    // A page of its own above the program's memory: the program's heap
    // grows above it.
    saved = exports.memory.grow(1) * PAGE;
    try {
      for (;;) {
        exports._start();
        if (state !== UNWINDING)
          return 0;
        exports.asyncify_stop_unwind();
        state = NORMAL;
        await host.wait();
        exports.asyncify_start_rewind(saved);
        state = REWINDING;
      }
    } catch (error) {
      return statusOf(error);
    }
  }

  // Runs the program to its end; resolves to its exit status, or rejects
  // with what stopped it (a trap: WebAssembly.RuntimeError, RangeError).
  function run(module, host) {
    if (isAsyncified(module))
      return runAsyncified(module, host);
    if (!canSuspend())
      return Promise.reject(new Error('this program needs WebAssembly.Suspending'));
    return runSuspending(module, host);
  }

  // What stopped a program, in Czech, after "Program skončil chybou: ".
  function describeFailure(error) {
    var text = String(error && error.message || error);
    if (error instanceof RangeError || /call stack/i.test(text))
      return 'přetekl zásobník, nejspíš nekonečnou rekurzí.';
    if (/out of bounds/i.test(text))
      return 'program sáhl mimo svou paměť (přetečení zásobníku nebo špatný ukazatel).';
    if (/unreachable/i.test(text))
      return 'program byl násilně ukončen (abort), například když mu došla paměť.';
    if (/divide by zero/i.test(text))
      return 'celé číslo se dělilo nulou.';
    if (/integer overflow/i.test(text))
      return 'celočíselné dělení přeteklo.';
    return 'chyba za běhu (' + text + ').';
  }

  var api = {run: run, isAsyncified: isAsyncified, canSuspend: canSuspend,
             describeFailure: describeFailure, errors: E};
  if (typeof module === 'object' && module.exports)
    module.exports = api;
  else
    root.KurzWasi = api;
})(this);
