// markCalls(bytes, lessonFiles, {stackSize}) -> {wasm, info}: a checked
// program (-g, linked with runtime.c) rewritten so that a finding can name
// the lesson's line, in every engine and after the asyncify pass alike, and
// the debug info that findings.mjs needs (info.mjs of this folder).
//
// - Before each call in the lesson's own functions (those whose DWARF file
//   is one of lessonFiles: not input/, not the C library), the call's
//   address in this program is stored into runtime.c's check_pc; before a
//   call of malloc and its family into check_site too. A fault inside
//   nextInt or the C library is then named by the lesson's line that called
//   it, and a block by the line of its malloc.
// - Before every change of the stack pointer, in every function, a check
//   that it stays above the stack's lowest address (the stack's size from
//   its start, which wasm-ld puts above the data with --no-stack-first)
//   plus a margin for the C library's leaf functions, which use up to 128
//   bytes below it without moving it: below, runtime.c's
//   check_stack_exhausted() is called.
//
// Addresses are DWARF's (offsets in the Code section's payload) of the
// program as it comes: the rewritten code no longer matches the DWARF, so
// the .debug_ sections are dropped. Nothing is renumbered: the new function
// (the check) comes after every other, the new stores use runtime.c's
// data, whose addresses the link exports (check_pc, check_site).
import {KIND, NAMES, Reader, SECTION, concat, functionBodies, importCounts, names as nameMap, readInstruction,
  s32, section, sections, u32} from '../runtime/binary.mjs';
import {copyFunctionType, functionTypes, rewriteVector, vectorOf} from '../runtime/rewrite.mjs';
import {stackPointerGlobal} from '../runtime/instrument.mjs';
import {readDwarf} from '../debug/dwarf.mjs';
import {createCheckInfo} from './info.mjs';

const I32 = 0x7f;
const OP = {if: 0x04, end: 0x0b, call: 0x10, callIndirect: 0x11, unreachable: 0x00, localGet: 0x20,
  globalSet: 0x24, i32Store: 0x36, i32Const: 0x41, i32LtU: 0x49};
const CHECK_TYPE = '96 1 127 1 127';  // (i32) -> i32, as functionTypes() writes it
// The allocation functions whose caller's line a block keeps (wasm32's
// operator new and new[] too).
const ALLOCATION = new Set(['malloc', 'calloc', 'realloc', 'aligned_alloc', 'posix_memalign',
  '_Znwm', '_Znam', '_Znwj', '_Znaj', 'strdup']);
// Room below the checked stack pointer for leaf functions (LLVM's red zone
// for wasm is 128 bytes) and for runtime.c's report.
const STACK_MARGIN = 4096;
export const EXPORTED = ['check_pc', 'check_site', 'check_stack_exhausted'];

export function markCalls(input, lessonFiles, {stackSize}) {
  const bytes = input instanceof Uint8Array ? input : new Uint8Array(input);
  const list = sections(bytes);
  const find = (id) => list.find((s) => s.id === id);
  const dwarf = readDwarf(bytes);
  const lessons = new Set(lessonFiles);
  const code = find(SECTION.code);
  const imported = importCounts(bytes, list);
  const exports = exportsOf(bytes, find(SECTION.export));
  for (const name of EXPORTED)
    if (!exports.has(name))
      throw new Error(`the checked program exports no ${name}: it was not linked with the check's runtime`);
  const globalInits = globalInitialValues(bytes, find(SECTION.global), imported.global);
  const pcAddress = globalInits.get(exports.get('check_pc').index);
  const siteAddress = globalInits.get(exports.get('check_site').index);
  const stackPointer = stackPointerGlobal(bytes, list, imported.global);
  if (pcAddress === undefined || siteAddress === undefined || stackPointer === null)
    throw new Error('the checked program has no address for check_pc or check_site, or no stack pointer');
  const stackLimit = globalInits.get(stackPointer) - stackSize + STACK_MARGIN;

  const names = nameMap(bytes, list, NAMES.function);
  const bodies = functionBodies(bytes, list);
  const byAddress = new Map(bodies.map((b, i) => [localsAt(bytes, b) - code.payload, i]));
  const lessonBodies = new Map();
  for (const f of dwarf.functions)
    if (lessons.has(f.file) && byAddress.has(f.low))
      lessonBodies.set(byAddress.get(f.low), f);
  const info = createCheckInfo(dwarf, lessons);

  const types = functionTypes(bytes, find(SECTION.type));
  let checkType = types.indexOf(CHECK_TYPE);
  const newTypes = checkType < 0 ? [CHECK_TYPE.split(' ').map(Number)] : [];
  if (checkType < 0)
    checkType = types.length;
  const checkFunction = imported.func + bodies.length;
  const context = {bytes, code, stackPointer, checkFunction, pcAddress, siteAddress, names, info,
    imported: imported.func};
  const rewritten = bodies.map((body, i) => rewriteBody(context, body, lessonBodies.get(i)));
  rewritten.push(checkBody(stackLimit, stackPointer, exports.get('check_stack_exhausted').index));

  const out = [bytes.subarray(0, 8)];
  for (const s of list) {
    if (s.id === SECTION.type)
      out.push(...section(s.id, rewriteVector(bytes, s, (r) => copyFunctionType(bytes, r), newTypes)));
    else if (s.id === SECTION.function)
      out.push(...section(s.id, rewriteVector(bytes, s, (r) => Uint8Array.from(u32(r.u32())), [u32(checkType)])));
    else if (s.id === SECTION.code)
      out.push(...section(s.id, [Uint8Array.from(u32(rewritten.length)), ...rewritten]));
    else if (!(s.id === SECTION.custom && s.name.startsWith('.debug_')))
      out.push(bytes.subarray(s.start, s.end));
  }
  return {wasm: concat(out), info: info.finish()};
}

// A body with its calls marked (a lesson's function, f its DWARF) and its
// changes of the stack pointer checked.
function rewriteBody(context, body, f) {
  const {bytes, code, stackPointer, checkFunction, pcAddress, siteAddress, names, info, imported} = context;
  const parts = [bytes.subarray(localsAt(bytes, body), body.code)];
  const r = new Reader(bytes, body.code, body.end);
  let from = body.code;
  const insert = (at, part) => {
    parts.push(bytes.subarray(from, at), Uint8Array.from(part));
    from = at;
  };
  while (!r.done()) {
    const instruction = readInstruction(r);
    const {op, at} = instruction;
    if (op === OP.globalSet && instruction.index === stackPointer) {
      insert(at, [OP.call, ...u32(checkFunction)]);
    } else if (f && (op === OP.call || op === OP.callIndirect)) {
      const address = at - code.payload;
      info.addCall(address, f);
      const store = (where) => [OP.i32Const, 0, OP.i32Const, ...s32(address), OP.i32Store, 2, ...u32(where)];
      const callee = op === OP.call && instruction.index >= imported ? names.get(instruction.index) : null;
      insert(at, [...store(pcAddress), ...(ALLOCATION.has(callee) ? store(siteAddress) : [])]);
    }
  }
  parts.push(bytes.subarray(from, body.end));
  const content = concat(parts);
  return concat([Uint8Array.from(u32(content.length)), content]);
}

// (i32 sp) -> sp: below the limit, the runtime's check_stack_exhausted().
function checkBody(limit, stackPointer, exhausted) {
  const content = [0,  // no locals
    OP.localGet, 0, OP.i32Const, ...s32(limit | 0), OP.i32LtU, OP.if, 0x40,
    OP.call, ...u32(exhausted), OP.unreachable, OP.end, OP.localGet, 0, OP.end];
  return Uint8Array.from([...u32(content.length), ...content]);
}

// --- the binary ------------------------------------------------------------------

function localsAt(bytes, body) {
  const r = new Reader(bytes, body.start);
  r.u32();
  return r.at;
}

// The exports: name -> {kind, index}.
function exportsOf(bytes, s) {
  return new Map(vectorOf(bytes, s, (r) => {
    const name = r.name();
    const kind = r.u8();
    return [name, {kind, index: r.u32()}];
  }).filter(([, e]) => e.kind === KIND.global || e.kind === KIND.func));
}

// The defined globals' initial values where they are an i32.const: index -> value.
function globalInitialValues(bytes, s, importedGlobals) {
  const values = new Map();
  let index = importedGlobals;
  vectorOf(bytes, s, (r) => {
    r.u8();
    r.u8();
    const first = readInstruction(r);
    if (first.op === OP.i32Const)
      values.set(index, new Reader(bytes, first.at + 1).s64());
    index++;
    for (let op = first.op; op !== OP.end;)
      op = readInstruction(r).op;
    return null;
  });
  return values;
}
