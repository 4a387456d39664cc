// instrument(bytes) -> Uint8Array: a linked wasm32-wasi program rewritten so
// that the runtime hears from it while it computes. The last step of every
// compile (toolchain.mjs, after the asyncify pass).
//
// - An import kurz.tick ([] -> []) and a countdown global: every loop
//   header, and the entry of every function that calls, counts it down; at
//   zero it is set anew to TICK_EVERY and tick is called. The runtime sends
//   output that has waited from tick, and WebKit ends a terminated worker
//   only at a check point of JavaScript's, which tick passes (worker.mjs).
// - memory.grow goes through a function of its own that sets the exported
//   global kurz_grow_failed to 1 when the memory cannot grow, so that the
//   runtime can tell that the memory ran out (traps.mjs).
// - The stack pointer (__stack_pointer, by the name section, else the first
//   mutable i32 global, as wasm-ld places it) is exported as
//   kurz_stack_pointer, so that an overflow of the stack can be told apart
//   from a wild pointer.
//
// The new import shifts every defined function's index by one: calls,
// ref.func, exports, the element segments, the start section and the name
// section's function names are renumbered. Other custom sections are kept
// byte for byte: DWARF's code offsets then no longer match the code.
// A binary instrumented already, or with instructions that binary.mjs does
// not decode, is refused with an Error.
import {KIND, NAMES, Reader, SECTION, concat, functionBodies, importCounts, name, names,
  readImportDescription, readInstruction, s32, section, sections, u32} from './binary.mjs';
import {constantExpression, copyFunctionType, copyImport, countOf, elementSegment, functionTypes, nameSection,
  rewriteVector} from './rewrite.mjs';

// Every so many loop iterations and calls, a tick: measured, 10 to 13 ticks
// a millisecond in tight loops (commondivisor's, V8), so that a loop whose
// body takes 100 times as long still ticks every 10 ms. The tick itself is
// cheap; what costs is the countdown, a global's load, a subtraction, a
// store and a branch at each step: commondivisor 1 2147483647 takes 2.55 s
// with it and without, a tight arithmetic loop 4% longer.
export const TICK_EVERY = 1 << 16;
const TICK = {module: 'kurz', name: 'tick'};
const I32 = 0x7f;
// call, call_indirect, return_call, return_call_indirect, call_ref, return_call_ref
const CALLS = new Set([0x10, 0x11, 0x12, 0x13, 0x14, 0x15]);

const OP = {loop: 0x03, if: 0x04, else: 0x05, end: 0x0b, call: 0x10, returnCall: 0x12,
  localGet: 0x20, localTee: 0x22, globalGet: 0x23, globalSet: 0x24, memoryGrow: 0x40,
  i32Const: 0x41, i32Eq: 0x46, i32Sub: 0x6b, refFunc: 0xd2};

// True when the binary imports kurz.tick already.
export function isInstrumented(bytes) {
  const list = sections(bytes);
  const imports = list.find((s) => s.id === SECTION.import);
  if (!imports)
    return false;
  const r = new Reader(bytes, imports.payload, imports.end);
  for (let n = r.u32(); n > 0; n--) {
    const module = r.name(), field = r.name();
    readImportDescription(r, {func: 0, table: 0, memory: 0, global: 0, tag: 0});
    if (module === TICK.module && field === TICK.name)
      return true;
  }
  return false;
}

export function instrument(input) {
  const bytes = input instanceof Uint8Array ? input : new Uint8Array(input);
  if (isInstrumented(bytes))
    throw new Error('the program is instrumented already (it imports kurz.tick)');
  const list = sections(bytes);
  const find = (id) => list.find((s) => s.id === id);
  for (const id of [SECTION.type, SECTION.import, SECTION.function, SECTION.global, SECTION.export, SECTION.code])
    if (!find(id))
      throw new Error(`the program has no section ${id}, as a linked program has: not instrumented`);
  const imported = importCounts(bytes, list);
  const tickIndex = imported.func;              // the new import's index
  const shift = (f) => (f >= tickIndex ? f + 1 : f);
  const definedFunctions = functionBodies(bytes, list).length;
  const growIndex = tickIndex + 1 + definedFunctions;  // the new function, last
  const definedGlobals = countOf(bytes, find(SECTION.global));
  const counter = imported.global + definedGlobals;
  const growFailed = counter + 1;
  const stackPointer = stackPointerGlobal(bytes, list, imported.global);

  const types = functionTypes(bytes, find(SECTION.type));
  const newTypes = [];
  const typeIndex = (text) => {
    let index = types.indexOf(text);
    if (index < 0) {
      types.push(text);
      index = types.length - 1;
      newTypes.push(text.split(' ').map(Number));
    }
    return index;
  };
  const tickType = typeIndex('96 0 0');
  const growType = typeIndex('96 1 127 1 127');

  const countdown = Uint8Array.from([
    OP.globalGet, ...u32(counter), OP.if, 0x40,
    OP.globalGet, ...u32(counter), OP.i32Const, 1, OP.i32Sub, OP.globalSet, ...u32(counter),
    OP.else,
    OP.i32Const, ...s32(TICK_EVERY), OP.globalSet, ...u32(counter), OP.call, ...u32(tickIndex),
    OP.end]);

  const out = [bytes.subarray(0, 8)];
  const emit = (id, parts) => out.push(...section(id, parts));
  for (const s of list) {
    switch (s.id) {
      case SECTION.type:
        emit(s.id, rewriteVector(bytes, s, (r) => copyFunctionType(bytes, r), newTypes));
        break;
      case SECTION.import:
        emit(s.id, rewriteVector(bytes, s, (r) => copyImport(bytes, r),
          [[...name(TICK.module), ...name(TICK.name), KIND.func, ...u32(tickType)]]));
        break;
      case SECTION.function:
        emit(s.id, rewriteVector(bytes, s, (r) => {
          const start = r.at;
          r.u32();
          return bytes.subarray(start, r.at);
        }, [u32(growType)]));
        break;
      case SECTION.global:
        emit(s.id, rewriteVector(bytes, s, (r) => {
          const start = r.at;
          r.s64();
          r.u8();
          const init = constantExpression(r, shift);
          return concat([bytes.subarray(start, init.start), init.bytes]);
        }, [[I32, 1, OP.i32Const, ...s32(TICK_EVERY), OP.end], [I32, 1, OP.i32Const, 0, OP.end]]));
        break;
      case SECTION.export:
        emit(s.id, exportSection(bytes, s, shift, stackPointer, growFailed));
        break;
      case SECTION.start: {
        const r = new Reader(bytes, s.payload, s.end);
        emit(s.id, [Uint8Array.from(u32(shift(r.u32())))]);
        break;
      }
      case SECTION.element:
        emit(s.id, rewriteVector(bytes, s, (r) => elementSegment(bytes, r, shift)));
        break;
      case SECTION.code:
        emit(s.id, rewriteVector(bytes, s, (r) => functionBody(bytes, r, shift, countdown, growIndex),
          [growFunction(growFailed)]));
        break;
      case SECTION.custom:
        out.push(s.name === 'name'
          ? Uint8Array.from(nameSection(bytes, s, shift, [[tickIndex, 'kurz.tick'], [growIndex, 'kurz_grow']]))
          : bytes.subarray(s.start, s.end));
        break;
      default:
        out.push(bytes.subarray(s.start, s.end));
    }
  }
  return concat(out);
}

// The global that is the C stack's pointer, or null (../check/calls.mjs
// checks it too).
export function stackPointerGlobal(bytes, list, importedGlobals) {
  for (const [index, text] of names(bytes, list, NAMES.global))
    if (text === '__stack_pointer')
      return index;
  const globals = list.find((s) => s.id === SECTION.global);
  if (!globals)
    return null;
  const r = new Reader(bytes, globals.payload, globals.end);
  for (let i = 0, n = r.u32(); i < n; i++) {
    const type = r.u8(), mutable = r.u8();
    constantExpression(r, (f) => f);
    if (type === I32 && mutable === 1)
      return importedGlobals + i;
  }
  return null;
}

function exportSection(bytes, s, shift, stackPointer, growFailed) {
  const names = new Set();
  const parts = rewriteVector(bytes, s, (r) => {
    const start = r.at;
    names.add(r.name());
    const kind = r.u8();
    const indexAt = r.at;
    const index = r.u32();
    if (kind !== KIND.func)
      return bytes.subarray(start, r.at);
    return concat([bytes.subarray(start, indexAt), Uint8Array.from(u32(shift(index)))]);
  });
  const extra = [[...name('kurz_grow_failed'), KIND.global, ...u32(growFailed)]];
  if (stackPointer !== null)
    extra.push([...name('kurz_stack_pointer'), KIND.global, ...u32(stackPointer)]);
  for (const e of extra)
    parts.push(Uint8Array.from(e));
  parts[0] = Uint8Array.from(u32(new Reader(bytes, s.payload, s.end).u32() + extra.length));
  return parts;
}

// A function body with calls and ref.func renumbered, the countdown at each
// loop's header and at its entry if it calls (a function that calls none
// and has no loop ends soon: leaving it out spares a small function called
// in a loop a third of its time), and memory.grow as a call of growIndex.
function functionBody(bytes, r, shift, countdown, growIndex) {
  const size = r.u32();
  const end = r.at + size;
  const localsStart = r.at;
  for (let groups = r.u32(); groups > 0; groups--) {
    r.u32();
    r.u8();
  }
  const parts = [bytes.subarray(localsStart, r.at)];
  let from = r.at;
  let calls = false;
  const code = new Reader(bytes, r.at, end);
  while (!code.done()) {
    const instruction = readInstruction(code);
    const op = instruction.op;
    if (CALLS.has(op))
      calls = true;
    if (op === OP.call || op === OP.returnCall || op === OP.refFunc) {
      parts.push(bytes.subarray(from, instruction.indexAt), Uint8Array.from(u32(shift(instruction.index))));
      from = code.at;
    } else if (op === OP.loop) {
      parts.push(bytes.subarray(from, code.at), countdown);
      from = code.at;
    } else if (op === OP.memoryGrow) {
      if (instruction.index !== 0)
        throw new Error('memory.grow of a second memory is not instrumented');
      parts.push(bytes.subarray(from, instruction.at), Uint8Array.from([OP.call, ...u32(growIndex)]));
      from = code.at;
    }
  }
  parts.push(bytes.subarray(from, end));
  if (calls)
    parts.splice(1, 0, countdown);
  r.at = end;
  const body = concat(parts);
  return concat([Uint8Array.from(u32(body.length)), body]);
}

// (pages) -> the old size or -1, as memory.grow, and -1 sets growFailed.
function growFunction(growFailed) {
  const body = [1, 1, I32,  // one local i32: the result
    OP.localGet, 0, OP.memoryGrow, 0, OP.localTee, 1,
    OP.i32Const, ...s32(-1), OP.i32Eq, OP.if, 0x40,
    OP.i32Const, 1, OP.globalSet, ...u32(growFailed), OP.end,
    OP.localGet, 1, OP.end];
  return [...u32(body.length), ...body];
}
