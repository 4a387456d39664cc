// A stepping session: one program of the debug build (toolchain.mjs,
// {debug: true}) run statement by statement, forwards and back, reading its
// input as a run does.
//
//   createSession(module, host, bytes?, {library, snapshots}?) -> session
//     module: the WebAssembly.Module (JSPI, or made by the asyncify pass);
//     bytes: its bytes, optional: they name a trap more exactly (traps.mjs);
//     library: 'step' goes into the input library's functions too (below);
//     snapshots: the bytes that the snapshots may take together (below),
//     32 MB unless given; 0 keeps none
//   host.update({from, text})  the transcript changed: keep its first `from`
//     characters, then append text. The transcript is what the program wrote
//     (standard output and error, as UTF-8) and each line of input where the
//     program read it. Called while a command runs long (batched) and before
//     each view.
//   host.waiting()             the program waits for input, none is queued
//   host.output(fd, bytes)     optional: what the program writes, as it
//     writes it (not during a replay); node-step.mjs prints it. A WASI error
//     number that it returns fails the program's write.
//   session.send(line), end()  input: a line (with its '\n', or what Ctrl-D
//     sends without one), queued until read; the end of input
//   session.breakpoints(["file:line", ...])  the lines to stop at
//   session.command(action) -> Promise<view>
//     'start'     to the first statement of main
//     'step'      the next statement, into a called course function; from
//                 a stop in a lesson file (one not under input/), the next
//                 statement in a lesson file: the input library's calls and
//                 statements run at full speed, as 'over' runs a call
//                 (unless library); from a stop in input/, its next one
//     'over'      the next statement in this function or a caller
//     'out'       the next statement in a caller
//     'continue'  to a breakpoint or the end
//     'back'      the state after the step before this one: a fresh
//                 instance replays the run with the same input to that step,
//                 from the latest snapshot before it, or from the start;
//                 the lines read after it go back to the front of the queue
//   session.interrupt()  during a command: stop at the next statement
//   session.stop()       the session ends; no view comes after it
//   session.held         what the session holds, for the tests: {reads,
//     marks, transcript, heap, snapshots, snapshotBytes, replayedFrom (the
//     count that the last replay started from, 0 for the start)}
//
// view = {state: 'stopped' | 'ended', step, file, line, last, queued, frames,
//   statics, globals, heap, status?, failure?}; frames newest first, each
//   {key, function, file, line, vars}; heap blocks {key, label, address,
//   size, file, line, freed, value}; the values as values.mjs writes them.
// globals: those of the lesson's files; those of input/ too while the
// program stands in input/.
// step: the number of the statement at hand, 1 at the first statement of
// main (the statements that the input library runs before main are not
// counted), one more for each statement run since, wherever it ran (also
// those run at full speed); at the end, one past the last statement.
//
// How the program is driven (the imports of module debug, hooks.mjs): each
// statement counts the exported global debug_budget down and calls step()
// when it reaches 0 or when the statement's line has a breakpoint
// (debug_line_<n> = 1); step() answers 1 to stop there, and pause() then
// waits, the one import that does (suspended through JSPI, or unwound by
// asyncify). A budget of 1 stops at every statement; while nothing is to
// stop the budget is large, so the program runs at the speed of its -O0
// build, and every 10 ms it yields once to the event loop, so that
// interrupt(), new input and the output are heard. enter, local and leave
// keep the shadow stack of the course's calls; malloc and the rest call the
// real functions and keep the heap's blocks. Each statement sets the
// exported global debug_hook to its hook, so that a frame's statement (the
// call it made) and a block's line (the statement that allocated it) are
// known at once, however fast the program ran.
//
// Snapshots (asyncify only): while the program waits in pause() its stack
// is unwound into its memory, so that the memory, the globals and the run's
// own record here (its frames, its heap, the reads it has made) are all of
// its state. At such a pause, a stop or a yield, far enough after the
// latest snapshot (SNAPSHOT_STEPS), the session keeps one (wasi.mjs takes
// it); 'back' to the count k starts a fresh instance from the latest
// one before k and replays from there. Within their bound the snapshots are
// thinned so that the gaps between them grow with their age: the latest
// ones close together, the older ones fewer and evenly spread. A snapshot
// that alone is over the bound is not taken. 'back' drops those at or after
// the step it goes to: what comes after it is run again.
//
// What the session keeps besides grows with the input and the transcript
// only: the bytes of each read (for the replay) and where each step's
// output ends.
import {concat} from '../runtime/binary.mjs';
import {runProgram} from '../runtime/wasi.mjs';
import {describeOutcome} from '../runtime/traps.mjs';
import {readInfo} from './info.mjs';
import {MARKER, markChanges, readValues, sizeOf} from './values.mjs';

// The budget while nothing is to stop: a call of step() per 2^20 statements
// (about a millisecond) costs nothing, and it is often enough to look at
// the clock.
const FAST = 2 ** 20;
const SLICE_MS = 10;
// The statements between two snapshots, at least: 2^23 run again take
// about 10 ms (10^9 statements a second), and two for each byte that a
// snapshot copies (a copy of 1 MB takes about 0.4 ms, of 16 MB 4 ms), so
// that the snapshots take at most about a tenth of a fast run's time.
const SNAPSHOT_STEPS = 2 ** 23;
const SNAPSHOT_STEPS_PER_BYTE = 2;
export const SNAPSHOT_BYTES = 32 * 1024 * 1024;
// What a frame or a heap block of the run's record takes in a snapshot,
// about, counted with the memory's bytes against the bound.
const RECORD_BYTES = 128;
// A snapshot's bytes in whole pages: its size varies by some bytes with the
// stack, and a dropped snapshot's bytes are copied into again (unwound()).
const SNAPSHOT_GRAIN = 65536;

// What a pause that no longer matters ends with (its run was left).
class Abandoned extends Error {}

// A macrotask: node has setImmediate; in a page, a message to itself is the
// one that browsers do not delay (nested timers wait 4 ms).
const macrotask = typeof setImmediate === 'function'
  ? () => new Promise((resolve) => setImmediate(resolve))
  : (() => {
    const channel = new MessageChannel();
    const waiting = [];
    channel.port1.onmessage = () => waiting.shift()();
    return () => new Promise((resolve) => {
      waiting.push(resolve);
      channel.port2.postMessage(0);
    });
  })();

// Bytes as lines, each with its '\n' (the last may have none).
function splitLines(bytes) {
  const lines = [];
  let start = 0;
  while (start < bytes.length) {
    const end = bytes.indexOf(10, start);
    const stop = end < 0 ? bytes.length : end + 1;
    lines.push(bytes.slice(start, stop));
    start = stop;
  }
  return lines;
}

const inLibrary = (file) => file.startsWith('input/');

export function createSession(module, host, bytes = null,
  {library = false, snapshots: snapshotBound = SNAPSHOT_BYTES} = {}) {
  const info = readInfo(module);
  if (!info)
    throw new Error('the program has no debug info');
  const encoder = new TextEncoder();

  // --- lines and breakpoints ----------------------------------------------------
  const lineIndex = new Map(info.lines.map(([file, line], i) => [`${info.files[file]}:${line}`, i]));
  const placeOfHook = (hook) => {
    const [file, line] = info.lines[info.hooks[hook][0]];
    return {file: info.files[file], line};
  };
  let breakLines = new Set();  // indexes into info.lines
  const libraryFunction = info.functions.map((fn) => inLibrary(info.files[fn.file]));
  const isMain = info.functions.map((fn) => fn.name === 'main');
  const lessonGlobal = info.globals.map((v) => v.file === undefined || !inLibrary(info.files[v.file]));

  // --- input ---------------------------------------------------------------------
  let queue = [];        // lines not read yet (Uint8Array)
  let inputEnded = false;
  let reads = [];        // {step, bytes} of each read so far, for the replay
  let inputWaiter = null;

  function wakeInput() {
    const wake = inputWaiter;
    inputWaiter = null;
    wake?.();
  }

  // --- the transcript --------------------------------------------------------------
  let transcript = '';
  let marks = [];        // {step, length}: the transcript's length after each step that wrote
  let pending = null;    // the change not yet given to host.update
  const decoders = {1: new TextDecoder(), 2: new TextDecoder(), 0: new TextDecoder()};

  function append(text, step) {
    if (text === '')
      return;
    if (pending)
      pending.text += text;
    else
      pending = {from: transcript.length, text};
    transcript += text;
    if (marks.length > 0 && marks.at(-1).step === step)
      marks.at(-1).length = transcript.length;
    else
      marks.push({step, length: transcript.length});
  }

  function flush() {
    if (pending) {
      const change = pending;
      pending = null;
      host.update(change);
    }
  }

  // The transcript as it stood when the statement of count `count` was
  // about to run: what the statements before it wrote and read.
  function cutTranscript(count) {
    let keep = marks.length;
    while (keep > 0 && marks[keep - 1].step >= count)
      keep--;
    marks = marks.slice(0, keep);
    const length = keep > 0 ? marks[keep - 1].length : 0;
    if (length < transcript.length) {
      transcript = transcript.slice(0, length);
      pending = {from: length, text: ''};
    }
  }

  // --- snapshots ---------------------------------------------------------------------
  let kept = [];         // {count, memory, record, bytes} by count
  let keptBytes = 0;
  let replayedFrom = 0;

  // The run's own record as it stands: copies, as the run goes on changing
  // its own. The reads before the statement at hand, as a replay counts
  // them (finishReplay).
  const copyFrames = (frames) => frames.map((frame) => ({...frame, locals: new Map(frame.locals)}));
  function recordOf(r) {
    return {frames: copyFrames(r.frames), heap: new Map(r.heap), freed: [...r.freed], blocks: r.blocks,
      reads: reads.filter((x) => x.step < r.executed()).length, stopHook: r.stopHook, lastHook: r.lastHook,
      libraryCall: r.libraryCall, callFrom: r.callFrom};
  }

  // The program of r waits unwound in pause() (wasi.mjs).
  function unwound(r, snapshot) {
    const count = r.executed();
    const capacity = Math.ceil(snapshot.size / SNAPSHOT_GRAIN) * SNAPSHOT_GRAIN;
    const size = capacity + RECORD_BYTES * (r.frames.length + r.heap.size + r.freed.length);
    const since = count - (kept.at(-1)?.count ?? 0);
    if (r.abandoned || size > snapshotBound
        || since < Math.max(SNAPSHOT_STEPS, SNAPSHOT_STEPS_PER_BYTE * size))
      return;
    // Room for it first; the bytes of one dropped are copied into again
    // rather than left to the garbage collector, which comes late for them.
    let into = null;
    while (keptBytes + size > snapshotBound) {
      const [dropped] = kept.splice(leastWorth(count), 1);
      keptBytes -= dropped.bytes;
      if (dropped.memory.bytes.length === capacity)
        into = dropped.memory.bytes;
    }
    const memory = snapshot.take(into ?? new Uint8Array(capacity));
    kept.push({count, memory, record: recordOf(r), bytes: size});
    keptBytes += size;
  }

  // The snapshot that a new one at count replaces best: the one whose gap
  // between its neighbours (the start before the first, the new one after
  // the last) is the smallest for its age.
  function leastWorth(count) {
    let drop = 0, least = Infinity;
    for (let i = 0; i < kept.length; i++) {
      const gap = (kept[i + 1]?.count ?? count) - (i > 0 ? kept[i - 1].count : 0);
      const worth = gap / (count - kept[i].count);
      if (worth < least) {
        least = worth;
        drop = i;
      }
    }
    return drop;
  }

  // The latest snapshot before count, once those at or after it are dropped.
  function snapshotBefore(count) {
    while (kept.length > 0 && kept.at(-1).count >= count)
      keptBytes -= kept.pop().bytes;
    return kept.at(-1) ?? null;
  }

  // --- runs --------------------------------------------------------------------------
  let run = null;        // the instance that runs now
  let reply = null;      // {resolve, reject} of the command in progress
  let lastView = null;
  let lastCount = 0;     // the count of lastView's statement
  let startCount = 1;    // the count of the first statement of main
  let interrupted = false;
  let chain = Promise.resolve();
  let stopped = false;

  // One instance of the program and what it has done. replayTo: the count
  // to stop at, replaying the reads recorded (no output, no waiting); from:
  // the snapshot that the replay starts from, or null for the start.
  // A count numbers the statements from the program's start (executed()).
  function createRun(replayTo = 0, from = null) {
    const r = {
      exports: null, frames: [], heap: new Map(), freed: [], blocks: 0,
      base: 0, granted: 1, mode: replayTo ? 'replay' : 'start', depth: 0,
      // skipDepth: while a 'step' runs over a call into the input library,
      // the depth of its caller; else null
      skipDepth: null,
      // stopHook: the hook of the statement at hand; lastHook: the one
      // before it, where known
      replayTo, readsDone: 0, lastHook: -1, stopHook: -1, resume: null, abandoned: false,
      sliceStart: 0, outcome: null, from,
      // libraryCall: the counts (from, to] of the statements of the latest
      // call from a lesson's statement into the input library (calls one
      // after another with no lesson statement between them as one), which
      // 'back' passes over as 'step' does; callFrom: the count where the
      // call now in the library began
      libraryCall: null, callFrom: 0,
    };
    if (from) {
      const {record} = from;
      Object.assign(r, {frames: copyFrames(record.frames), heap: new Map(record.heap), freed: [...record.freed],
        blocks: record.blocks, readsDone: record.reads, stopHook: record.stopHook, lastHook: record.lastHook,
        libraryCall: record.libraryCall, callFrom: record.callFrom});
    }
    r.executed = () => r.base + r.granted - r.exports.debug_budget.value;
    r.grant = (n) => {
      r.base = r.executed();
      r.granted = n;
      r.exports.debug_budget.value = n;
    };
    r.begin = (n, base = 0) => {
      r.base = base;
      r.granted = n;
      r.exports.debug_budget.value = n;
    };
    r.abandon = () => {
      r.abandoned = true;
      r.resume?.(new Abandoned());
    };
    return r;
  }

  // The budget that the mode wants at the present depth.
  function wanted(r) {
    if (interrupted && r.mode !== 'replay')
      return 1;
    switch (r.mode) {
      case 'start': return r.frames.some((frame) => isMain[frame.fid]) ? 1 : FAST;
      case 'step': return r.skipDepth === null ? 1 : FAST;
      case 'over': return r.frames.length > r.depth ? FAST : 1;
      case 'out': return r.frames.length >= r.depth ? FAST : 1;
      case 'continue': return FAST;
      case 'replay': {
        const left = r.replayTo - 1 - r.executed();
        return left > 0 ? Math.min(left, FAST) : 1;
      }
      default: return 1;
    }
  }

  function setLines(r, on) {
    for (let n = 0; n < info.lines.length; n++) {
      const global = r.exports[`debug_line_${n}`];
      if (global)
        global.value = on && breakLines.has(n) ? 1 : 0;
    }
  }

  // Whether the statement (hook, the count-th) stops the program.
  function stopsAt(r, hook, count) {
    if (r.mode === 'replay')
      return count >= r.replayTo;
    if (interrupted)
      return true;
    const top = r.frames.at(-1);
    if (r.mode === 'start')
      return top !== undefined && isMain[top.fid];
    if (breakLines.has(info.hooks[hook][0]))
      return true;
    switch (r.mode) {
      case 'step': return r.skipDepth === null;
      case 'over': return r.frames.length <= r.depth;
      case 'out': return r.frames.length < r.depth;
      default: return false;
    }
  }

  function imports(r) {
    const memory = () => r.exports.memory;
    // The variables of a new frame, not its parameters, hold MARKER until
    // written (values.mjs).
    function markLocals(fid, base) {
      const fn = info.functions[fid];
      const bytes = new Uint8Array(memory().buffer);
      const mark = (vars) => {
        for (const v of vars)
          if (!v.param && 'frame' in v.location) {
            const at = base + v.location.frame;
            bytes.fill(MARKER, at, at + sizeOf(info.types, v.type));
          }
      };
      const visit = (blocks) => {
        for (const block of blocks) {
          mark(block.vars);
          visit(block.blocks);
        }
      };
      mark(fn.vars);
      visit(fn.blocks);
    }
    function allocated(address, size, fill, number) {
      if (address === 0)
        return;
      if (fill)
        new Uint8Array(memory().buffer).fill(MARKER, address, address + size);
      r.freed = r.freed.filter((b) => b.address + b.size <= address || b.address >= address + size);
      const current = r.exports.debug_hook.value;
      const place = current >= 0 ? placeOfHook(current) : {file: null, line: null};
      const n = number ?? ++r.blocks;
      r.heap.set(address, {key: `h${n}`, label: `halda ${n}`, address, size, ...place});
    }
    function released(address) {
      const block = r.heap.get(address);
      if (!block)
        return;
      r.heap.delete(address);
      r.freed.push(block);
    }
    return {
      enter(fid, base) {
        const caller = r.frames.at(-1);
        if (caller)
          caller.hook = r.exports.debug_hook.value;  // the statement that calls
        if (r.mode === 'step' && r.skipDepth === null && r.fromLesson && !library && libraryFunction[fid])
          r.skipDepth = r.frames.length;
        if (libraryFunction[fid] && caller && !libraryFunction[caller.fid]) {
          const now = r.executed();
          r.callFrom = r.libraryCall?.to === now ? r.libraryCall.from : now;
        }
        r.frames.push({fid, base: base >>> 0, locals: new Map(), hook: -1});
        markLocals(fid, base >>> 0);
        if (r.mode !== 'replay' && r.granted !== wanted(r))
          r.grant(wanted(r));
      },
      local(index, value) {
        r.frames.at(-1)?.locals.set(index, value);
      },
      leave() {
        const left = r.frames.pop();
        const caller = r.frames.at(-1);
        if (left && libraryFunction[left.fid] && caller && !libraryFunction[caller.fid])
          r.libraryCall = {from: r.callFrom, to: r.executed()};
        if (caller)
          r.exports.debug_hook.value = caller.hook;  // its statement goes on
        if (r.skipDepth !== null && r.frames.length <= r.skipDepth)
          r.skipDepth = null;
        if (r.mode !== 'replay' && r.granted !== wanted(r)) {
          r.grant(wanted(r));
          if (r.granted === 1 && caller)
            r.stopHook = caller.hook;  // the statement that called ran last
        }
      },
      step(hook) {
        const count = r.executed();
        const top = r.frames.at(-1);
        if (top)
          top.hook = hook;
        // The statement before this one called step() too when the budget
        // was 1: it is the one that ran last.
        r.lastHook = r.granted === 1 ? r.stopHook : -1;
        r.stopHook = hook;
        if (stopsAt(r, hook, count)) {
          r.stopReason = 'stop';
          return 1;
        }
        if (r.granted > 1 && performance.now() - r.sliceStart >= SLICE_MS) {
          r.stopReason = 'yield';
          return 1;
        }
        if (r.exports.debug_budget.value === 0)
          r.grant(wanted(r));
        return 0;
      },
      pause() {
        return r.stopReason === 'yield' ? yieldOnce(r) : stopHere(r);
      },
      malloc(size) {
        const address = r.exports.debug_malloc(size);
        allocated(address, size >>> 0, true);
        return address;
      },
      calloc(count, size) {
        const address = r.exports.debug_calloc(count, size);
        allocated(address, (count >>> 0) * (size >>> 0), false);
        return address;
      },
      realloc(old, size) {
        const block = r.heap.get(old >>> 0);
        const address = r.exports.debug_realloc(old, size);
        if (address === 0)
          return address;
        if (block) {
          r.heap.delete(block.address);
          const grown = (size >>> 0) - block.size;
          if (grown > 0)
            new Uint8Array(memory().buffer).fill(MARKER, address + block.size, address + size);
          r.heap.set(address >>> 0, {...block, address: address >>> 0, size: size >>> 0});
        } else {
          allocated(address >>> 0, size >>> 0, true);
        }
        return address;
      },
      free(address) {
        r.exports.debug_free(address);
        released(address >>> 0);
      },
    };
  }

  // A yield of a fast run: the output goes out and the event loop turns;
  // then the run goes on, or stops where it is if interrupted.
  async function yieldOnce(r) {
    if (r.mode !== 'replay')
      flush();
    await macrotask();
    if (r.abandoned)
      throw new Abandoned();
    r.sliceStart = performance.now();
    if (interrupted && r.mode !== 'replay')
      return stopHere(r);
    r.grant(wanted(r));
    return undefined;
  }

  // The program stops: the command's view, then the next command.
  function stopHere(r) {
    if (r.mode === 'replay')
      finishReplay(r);
    if (r.mode === 'start')
      startCount = r.executed();
    interrupted = false;
    flush();
    answer(makeView(r, 'stopped'));
    return new Promise((resolve, reject) => {
      r.resume = (error) => {
        r.resume = null;
        if (error)
          reject(error);
        else
          resolve();
      };
    });
  }

  // The replay is where it should be: input and transcript as they were.
  function finishReplay(r) {
    const count = r.replayTo;
    const after = reads.filter((x) => x.step >= count).map((x) => x.bytes);
    reads = reads.filter((x) => x.step < count);
    if (after.length > 0)
      queue = splitLines(concat([...after, ...queue]));
    cutTranscript(count);
    r.mode = 'stopped';
    setLines(r, true);
  }

  function answer(view) {
    markChanges(view, lastView);
    lastView = view;
    const waiting = reply;
    reply = null;
    waiting?.resolve(view);
  }

  function hostFor(r) {
    return {
      read(max) {
        if (r.mode === 'replay') {
          const record = reads[r.readsDone++];
          return record ? record.bytes : new Uint8Array(0);
        }
        if (queue.length === 0) {
          if (!inputEnded)
            return undefined;
          reads.push({step: r.executed(), bytes: new Uint8Array(0)});
          return new Uint8Array(0);
        }
        const line = queue[0];
        const got = line.subarray(0, max);
        if (got.length === line.length)
          queue.shift();
        else
          queue[0] = line.subarray(max);
        const step = r.executed();
        reads.push({step, bytes: got.slice()});
        append(decoders[0].decode(got, {stream: true}), step);
        return got;
      },
      wait() {
        flush();
        host.waiting();
        return new Promise((resolve) => { inputWaiter = resolve; });
      },
      write(fd, data) {
        if (r.mode === 'replay')
          return 0;
        const error = host.output?.(fd, data);
        if (error)
          return error;
        append(decoders[fd].decode(data, {stream: true}), r.executed());
        return 0;
      },
      started(exports) {
        r.exports = exports;
        r.sliceStart = performance.now();
        setLines(r, r.mode !== 'replay');
        r.begin(1, r.from ? r.from.count : 0);
        if (r.from)
          r.grant(wanted(r));
      },
      unwound: (snapshot) => unwound(r, snapshot),
    };
  }

  // Starts the run r; its end comes as an 'ended' view.
  function launch(r) {
    run = r;
    runProgram(module, hostFor(r), {imports: {debug: imports(r)}, suspending: ['debug.pause'],
      from: r.from?.memory})
      .then((outcome) => ended(r, outcome), (error) => ended(r, {trap: error}));
  }

  function ended(r, outcome) {
    if (r.abandoned || outcome.trap instanceof Abandoned)
      return;
    r.outcome = outcome;
    r.frames = [];
    if (r.exports === null) {  // it never started
      reply?.reject(outcome.trap);
      reply = null;
      return;
    }
    if (r.mode === 'replay')  // it ended before the step asked for
      finishReplay(r);
    r.endCount = r.executed();
    flush();
    answer(makeView(r, 'ended'));
  }

  // --- views -------------------------------------------------------------------------
  function makeView(r, state) {
    const frames = r.frames.map((frame, i) => ({key: `f${i + 1}`, fid: frame.fid, base: frame.base,
      locals: frame.locals, hook: frame.hook, address: frame.hook >= 0 ? info.hooks[frame.hook][1] : -1}));
    const heap = [...r.heap.values()];
    const values = readValues(info, r.exports.memory, {frames, heap, freed: r.freed});
    const framesOut = frames.map((frame, i) => {
      const fn = info.functions[frame.fid];
      const place = frame.hook >= 0 ? placeOfHook(frame.hook) : {file: info.files[fn.file], line: null};
      return {key: frame.key, function: fn.name, ...place, vars: values.frames[i]};
    }).reverse();
    const heapOut = heap.map((block, i) => ({key: block.key, label: block.label, address: block.address,
      size: block.size, file: block.file, line: block.line, freed: false, value: values.heap[i]}));
    const stoppedAt = state === 'stopped' && r.stopHook >= 0 ? placeOfHook(r.stopHook) : {file: null, line: null};
    const inInput = stoppedAt.file !== null && inLibrary(stoppedAt.file);
    lastCount = state === 'ended' ? r.endCount + 1 : r.executed();  // the statement at hand
    const view = {
      state,
      step: lastCount - startCount + 1,
      ...stoppedAt,
      last: r.lastHook >= 0 ? placeOfHook(r.lastHook) : null,
      queued: queue.map((line) => new TextDecoder().decode(line)),
      frames: framesOut, statics: values.statics,
      globals: values.globals.filter((_, i) => inInput || lessonGlobal[i]), heap: heapOut,
    };
    if (state === 'ended') {
      if ('status' in r.outcome)
        view.status = r.outcome.status;
      else
        view.failure = describeOutcome(r.outcome, bytes);
    }
    return view;
  }

  // The count that 'back' goes to: the statement before this one; from a
  // lesson's statement that follows a call into the input library, the
  // statement that made the call (unless library).
  function stepBefore() {
    const call = run?.libraryCall;
    if (!library && call && call.to === lastCount - 1 && lastView?.file && !inLibrary(lastView.file))
      return call.from;
    return lastCount - 1;
  }

  // --- commands ----------------------------------------------------------------------
  function perform(action) {
    return new Promise((resolve, reject) => {
      reply = {resolve, reject};
      interrupted = false;
      if (!lastView && action !== 'start')
        action = 'start';
      if (action === 'start' && !run) {
        launch(createRun());
        return;
      }
      if (action === 'start')
        action = 'back-to-start';
      if (action === 'back' || action === 'back-to-start') {
        const target = action === 'back' ? Math.max(stepBefore(), startCount) : startCount;
        const from = snapshotBefore(target);
        replayedFrom = from ? from.count : 0;
        run?.abandon();
        launch(createRun(target, from));
        return;
      }
      if (run.outcome || !run.resume) {  // ended: nothing runs any more
        answer({...lastView});
        return;
      }
      run.mode = action === 'continue' || action === 'over' || action === 'out' ? action : 'step';
      run.depth = run.frames.length;
      run.fromLesson = lastView.file !== null && !inLibrary(lastView.file);
      run.skipDepth = null;
      run.sliceStart = performance.now();
      run.grant(wanted(run));
      run.resume();
    });
  }

  return {
    send(line) {
      queue.push(...splitLines(typeof line === 'string' ? encoder.encode(line) : line));
      wakeInput();
    },
    end() {
      inputEnded = true;
      wakeInput();
    },
    breakpoints(list) {
      breakLines = new Set(list.map((place) => lineIndex.get(place)).filter((n) => n !== undefined));
      if (run?.exports && run.mode !== 'replay')
        setLines(run, true);
    },
    command(action) {
      const result = chain.then(() => (stopped ? new Promise(() => {}) : perform(action)));
      chain = result.catch(() => {});
      return result;
    },
    interrupt() {
      if (!reply || !run?.exports || run.mode === 'replay')
        return;
      interrupted = true;
      run.grant(1);  // the next statement stops, after a read that waits too
    },
    stop() {
      stopped = true;
      run?.abandon();
      reply = null;
      kept = [];
      keptBytes = 0;
    },
    // What the session holds (for the tests of its memory).
    get held() {
      return {reads: reads.length, marks: marks.length, transcript: transcript.length,
        heap: run ? run.heap.size + run.freed.length : 0,
        snapshots: kept.length, snapshotBytes: keptBytes, replayedFrom};
    },
  };
}
