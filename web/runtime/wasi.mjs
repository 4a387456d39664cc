// The system beneath a program that the course's toolchain made (wasm32-wasi):
// standard input, output and error, and nothing else. No files, no network,
// no arguments or environment; the clocks answer, as the C library may ask.
// The three streams are character devices, so isatty() is 1 for each.
//
// A read of standard input that finds nothing waits for the host. Where
// WebAssembly can be suspended (WebAssembly.Suspending) and the program was
// not made by the asyncify pass, the read suspends the program; otherwise the
// read unwinds the program's stack into a buffer of the runtime's and rewinds
// into the same read once input has come.
//
// The program may import kurz.tick (instrument.mjs): it is called every so
// many loop iterations while the program computes, and calls host.tick().
//
// runProgram(module, host, extra) resolves to {status} when the program ends,
// or to {trap, stackPointer, growFailed} when it traps (trap is what the
// engine threw; traps.mjs names it). host:
//   read(max): a Uint8Array of at most max bytes that the program gets now
//     (empty at the end of input), undefined when nothing has come yet, or a
//     WASI error number;
//   wait(): a promise that ends when read has something to say;
//   write(fd, bytes): 0, or the WASI error number of a failed write;
//   tick(canWait): optional; the program computes. Where the program can be
//     suspended (JSPI), canWait is true, and tick may give a promise: the
//     program waits for it, and a rejection ends the run with its error;
//   started(exports): optional; the instance's exports, before it starts;
//   unwound(snapshot): optional, asyncify only: the program waits in a
//     waiting import of extra's, its stack unwound into its memory, so that
//     its whole state is its memory and its globals. snapshot.size: the
//     bytes that snapshot.take() copies; take(into?) -> a snapshot of the
//     instance as it stands, for extra.from, its bytes copied into `into`
//     (a Uint8Array of at least size bytes) or into new ones. Called before
//     the wait; take() during the call only.
// extra (optional): further imports of the program, and which of them wait:
//   {imports: {debug: {name: function}}, suspending: ['debug.pause'], from}
// A waiting import returns a promise; the program waits for it as a read
// waits (suspended, or unwound and rewound) and gets its value; a rejection
// ends the run with its error.
// extra.from: a snapshot (unwound) of a run of the same module: this run,
// in a fresh instance, starts where that one stood: the memory and the
// exported mutable globals as they were, then host.started(exports), then
// the waiting import returns (with no value) and the program goes on.

export const ERRORS = {SUCCESS: 0, BADF: 8, INVAL: 28, IO: 29, NOSYS: 52, SPIPE: 70};
const SYSTEM = 'wasi_snapshot_preview1';
const KURZ = 'kurz';
const CHARACTER_DEVICE = 2;
const PAGE = 65536;
// The asyncify pass keeps the unwound frames (their locals and where each
// stood) in a buffer of the runtime's. One page held a scanf 300 calls deep
// only barely; 4 MB hold more frames than the engines' own stacks do
// (about 20,000 calls), and cost nothing until they are touched.
const UNWIND_PAGES = 64;

// proc_exit throws this through the program's frames.
class ProgramExit {
  constructor(status) {
    this.status = status;
  }
}

// A program made for JSPI, in an engine without it.
export class NeedsSuspending extends Error {
  constructor() {
    super('this program needs WebAssembly.Suspending');
  }
}

// True for a program that the asyncify pass made.
export function isAsyncified(module) {
  return WebAssembly.Module.exports(module).some((e) => e.name === 'asyncify_start_unwind');
}

export function canSuspend() {
  return typeof WebAssembly.Suspending === 'function'
    && typeof WebAssembly.promising === 'function';
}

// The system calls of one run over memory() (the program's memory, once it
// has one).
function systemCalls(host, memory) {
  const view = () => new DataView(memory().buffer);
  const bytes = () => new Uint8Array(memory().buffer);
  function ioVectors(iovs, count) {
    const d = view(), list = [];
    for (let i = 0; i < count; i++)
      list.push({ptr: d.getUint32(iovs + 8 * i, true), len: d.getUint32(iovs + 8 * i + 4, true)});
    return list;
  }
  // Copies what read gives into the buffers; undefined when it must wait.
  function readInto(iovs, count, nreadPtr) {
    const buffers = ioVectors(iovs, count);
    const want = buffers.reduce((sum, b) => sum + b.len, 0);
    const got = host.read(want);
    if (got === undefined || typeof got === 'number')
      return got;
    let offset = 0;
    for (const b of buffers) {
      const part = got.subarray(offset, offset + b.len);
      bytes().set(part, b.ptr);
      offset += part.length;
    }
    view().setUint32(nreadPtr, offset, true);
    return ERRORS.SUCCESS;
  }
  function zeroCounts(countPtr, sizePtr) {
    view().setUint32(countPtr, 0, true);
    view().setUint32(sizePtr, 0, true);
    return ERRORS.SUCCESS;
  }
  const calls = {
    args_sizes_get: zeroCounts,
    args_get: () => ERRORS.SUCCESS,
    environ_sizes_get: zeroCounts,
    environ_get: () => ERRORS.SUCCESS,
    // One write of all the buffers: printf hands a line and its line feed
    // as two buffers, which must reach the page together.
    fd_write(fd, iovs, count, nwrittenPtr) {
      if (fd !== 1 && fd !== 2)
        return ERRORS.BADF;
      const buffers = ioVectors(iovs, count).filter((b) => b.len > 0);
      const total = buffers.reduce((sum, b) => sum + b.len, 0);
      if (total > 0) {
        const data = new Uint8Array(total);
        let at = 0;
        for (const b of buffers) {
          data.set(bytes().subarray(b.ptr, b.ptr + b.len), at);
          at += b.len;
        }
        const error = host.write(fd, data);
        if (error !== 0)
          return error;
      }
      view().setUint32(nwrittenPtr, total, true);
      return ERRORS.SUCCESS;
    },
    // The three streams are a terminal: no seeking, as isatty() asks.
    fd_fdstat_get(fd, ptr) {
      if (fd > 2)
        return ERRORS.BADF;
      const d = view();
      for (let i = 0; i < 24; i += 4)
        d.setUint32(ptr + i, 0, true);
      d.setUint8(ptr, CHARACTER_DEVICE);
      return ERRORS.SUCCESS;
    },
    fd_fdstat_set_flags: (fd) => (fd > 2 ? ERRORS.BADF : ERRORS.SUCCESS),
    fd_seek: (fd) => (fd > 2 ? ERRORS.BADF : ERRORS.SPIPE),
    fd_close: (fd) => (fd > 2 ? ERRORS.BADF : ERRORS.SUCCESS),
    fd_prestat_get: () => ERRORS.BADF,
    fd_prestat_dir_name: () => ERRORS.BADF,
    clock_res_get(id, ptr) {
      view().setBigUint64(ptr, 1000n, true);
      return ERRORS.SUCCESS;
    },
    clock_time_get(id, precision, ptr) {
      const ns = id === 0 ? BigInt(Date.now()) * 1000000n
        : BigInt(Math.round(performance.now() * 1e6));
      view().setBigUint64(ptr, ns, true);
      return ERRORS.SUCCESS;
    },
    random_get(ptr, len) {
      crypto.getRandomValues(bytes().subarray(ptr, ptr + len));
      return ERRORS.SUCCESS;
    },
    sched_yield: () => ERRORS.SUCCESS,
    proc_exit(status) {
      throw new ProgramExit(status);
    },
  };
  return {readInto, calls};
}

// Every import of the program: the calls above, ENOSYS for the rest of the
// system's calls, kurz.tick, extra's imports (those that wait through
// wrap); an import from elsewhere is refused.
function importObject(module, calls, tick, extra, wrap) {
  const system = {}, kurz = {}, others = {};
  const waits = new Set(extra.suspending ?? []);
  for (const i of WebAssembly.Module.imports(module)) {
    const given = extra.imports?.[i.module]?.[i.name];
    if (i.module === SYSTEM && i.kind === 'function')
      system[i.name] = calls[i.name] || (() => ERRORS.NOSYS);
    else if (i.module === KURZ && i.name === 'tick' && i.kind === 'function')
      kurz.tick = tick;
    else if (typeof given === 'function' && i.kind === 'function')
      (others[i.module] ??= {})[i.name] = waits.has(`${i.module}.${i.name}`) ? wrap(given) : given;
    else
      throw new Error(`the program imports ${i.module}.${i.name}`);
  }
  return {...others, [SYSTEM]: system, [KURZ]: kurz};
}

// The state of an asyncified instance that waits unwound: its memory (all
// of it but the unused part of the unwind buffer at saved) and its exported
// mutable globals. Its other mutable globals are the asyncify pass's two,
// which asyncify_start_rewind sets, and the countdown of kurz.tick
// (instrument.mjs), which only says when the next tick comes.
function mutableGlobals(exports) {
  return Object.entries(exports).filter(([, value]) => {
    if (!(value instanceof WebAssembly.Global))
      return false;
    try {
      value.value = value.value;  // an immutable global refuses
      return true;
    } catch {
      return false;
    }
  }).map(([name]) => name);
}

function snapshotOf(exports, saved, globals) {
  const memory = new Uint8Array(exports.memory.buffer);
  const used = new DataView(exports.memory.buffer).getUint32(saved, true);
  const above = saved + UNWIND_PAGES * PAGE;
  const parts = [[0, used], [above, memory.length]];
  const size = parts.reduce((sum, [start, end]) => sum + end - start, 0);
  return {
    size,
    take(into = null) {
      const bytes = into ?? new Uint8Array(size);
      if (bytes.length < size)
        throw new Error(`a snapshot needs ${size} bytes`);
      let at = 0;
      for (const [start, end] of parts) {
        bytes.set(memory.subarray(start, end), at);
        at += end - start;
      }
      return {bytes, parts, pages: memory.length / PAGE, saved,
        globals: globals.map((name) => [name, exports[name].value])};
    },
  };
}

function restore(exports, snapshot) {
  const grow = snapshot.pages - exports.memory.buffer.byteLength / PAGE;
  if (grow > 0)
    exports.memory.grow(grow);
  const memory = new Uint8Array(exports.memory.buffer);
  let at = 0;
  for (const [start, end] of snapshot.parts) {
    memory.set(snapshot.bytes.subarray(at, at + end - start), start);
    at += end - start;
  }
  for (const [name, value] of snapshot.globals)
    exports[name].value = value;
}

// What a run ended with: the status of proc_exit, or the trap and what the
// program's globals said then (instrument.mjs exports them).
function outcome(error, exports, noRoom = false) {
  if (error instanceof ProgramExit)
    return {status: error.status};
  const value = (name) => (exports && exports[name] instanceof WebAssembly.Global
    ? exports[name].value : undefined);
  return {trap: error, stackPointer: value('kurz_stack_pointer'),
    growFailed: noRoom || value('kurz_grow_failed') === 1};
}

async function runSuspending(module, host, extra) {
  let exports = null;
  const system = systemCalls(host, () => exports.memory);
  system.calls.fd_read = new WebAssembly.Suspending(async (fd, iovs, count, nreadPtr) => {
    if (fd !== 0)
      return ERRORS.BADF;
    let result;
    while ((result = system.readInto(iovs, count, nreadPtr)) === undefined)
      await host.wait();
    return result;
  });
  // Here the tick may suspend the program too, when host.tick(true) gives
  // a promise: the worker then hears its messages.
  const tick = new WebAssembly.Suspending(() => host.tick?.(true));
  const wrap = (fn) => new WebAssembly.Suspending(fn);
  const instance = await WebAssembly.instantiate(module,
    importObject(module, system.calls, tick, extra, wrap));
  exports = instance.exports;
  try {
    host.started?.(exports);
    await WebAssembly.promising(exports._start)();
    return {status: 0};
  } catch (error) {
    return outcome(error, exports);
  }
}

async function runAsyncified(module, host, extra) {
  let exports = null;
  const system = systemCalls(host, () => exports.memory);
  const NORMAL = 0, UNWINDING = 1, REWINDING = 2;
  let state = NORMAL;
  let pending = null;  // what the unwound program waits for
  let result;          // what it gets when rewound into a waiting import
  let saved = -1;  // the asyncify pass's record of the unwound stack
  let noRoom = false;  // the memory had no room for that record
  let inImport = false;  // the program waits in an import of extra's
  let globals = null;  // the names of the exported mutable globals
  // Pages of its own above the program's memory as it starts: the program's
  // heap grows above them, at the same addresses in every run (a stepping
  // session runs the program again to go back, session.mjs).
  function unwindBuffer() {
    if (saved < 0) {
      try {
        saved = exports.memory.grow(UNWIND_PAGES) * PAGE;
      } catch (error) {
        noRoom = true;
        throw error;
      }
    }
    const d = new DataView(exports.memory.buffer);
    d.setUint32(saved, saved + 8, true);
    d.setUint32(saved + 4, saved + UNWIND_PAGES * PAGE, true);
    return saved;
  }
  system.calls.fd_read = (fd, iovs, count, nreadPtr) => {
    if (state === REWINDING) {
      exports.asyncify_stop_rewind();
      state = NORMAL;
    }
    if (fd !== 0)
      return ERRORS.BADF;
    const result = system.readInto(iovs, count, nreadPtr);
    if (result !== undefined)
      return result;
    exports.asyncify_start_unwind(unwindBuffer());
    state = UNWINDING;
    pending = host.wait();  // then the read runs again
    return ERRORS.SUCCESS;
  };
  // A waiting import of extra's: called again when rewound, it gives what
  // the promise gave.
  const wrap = (fn) => (...args) => {
    if (state === REWINDING) {
      exports.asyncify_stop_rewind();
      state = NORMAL;
      return result;
    }
    const value = fn(...args);
    if (!(value instanceof Promise))
      return value;
    exports.asyncify_start_unwind(unwindBuffer());
    state = UNWINDING;
    pending = value;
    inImport = true;
    return 0;
  };
  const tick = () => host.tick?.();
  const instance = await WebAssembly.instantiate(module,
    importObject(module, system.calls, tick, extra, wrap));
  exports = instance.exports;
  try {
    if (extra.from) {
      restore(exports, extra.from);
      saved = extra.from.saved;
    } else {
      unwindBuffer();
    }
    host.started?.(exports);
    if (extra.from) {
      exports.asyncify_start_rewind(saved);
      state = REWINDING;
      result = undefined;
    }
    for (;;) {
      exports._start();
      if (state !== UNWINDING)
        return {status: 0};
      exports.asyncify_stop_unwind();
      state = NORMAL;
      if (inImport && host.unwound)
        host.unwound(snapshotOf(exports, saved, globals ??= mutableGlobals(exports)));
      inImport = false;
      result = await pending;
      pending = null;
      exports.asyncify_start_rewind(saved);
      state = REWINDING;
    }
  } catch (error) {
    return outcome(error, exports, noRoom);
  }
}

// Runs the program (a WebAssembly.Module) to its end, as said at the top.
export function runProgram(module, host, extra = {}) {
  if (isAsyncified(module))
    return runAsyncified(module, host, extra);
  if (!canSuspend())
    return Promise.reject(new NeedsSuspending());
  return runSuspending(module, host, extra);
}
