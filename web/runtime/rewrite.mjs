// What a rewriter of a linked program needs beyond binary.mjs: vectors of a
// section read and written anew, imports and function types copied, and the
// places that name functions by index renumbered after new imports (a
// constant expression's ref.func, an element segment, the name section).
// instrument.mjs and ../debug/hooks.mjs rewrite with it.
//
// shift(index) -> the function's index in the rewritten program.
import {Reader, concat, name, readImportDescription, readInstruction, u32} from './binary.mjs';

const OP = {end: 0x0b, refFunc: 0xd2};
const FUNCTION_TYPE = 0x60;

// The count of a section's vector (0 for a section the program has not).
export function countOf(bytes, s) {
  return s ? new Reader(bytes, s.payload, s.end).u32() : 0;
}

// The items of a section's vector, each as item(r) reads it.
export function vectorOf(bytes, s, item) {
  const out = [];
  if (!s)
    return out;
  const r = new Reader(bytes, s.payload, s.end);
  for (let n = r.u32(); n > 0; n--)
    out.push(item(r));
  return out;
}

// A section's vector with its items rewritten by item(r) -> bytes and extra
// items (arrays of bytes) appended: the section's payload, in parts.
export function rewriteVector(bytes, s, item, extra = []) {
  const items = vectorOf(bytes, s, item);
  return [Uint8Array.from(u32(items.length + extra.length)), ...items,
    ...extra.map((e) => Uint8Array.from(e))];
}

// An import at r, as it is.
export function copyImport(bytes, r) {
  const start = r.at;
  r.name();
  r.name();
  readImportDescription(r, {func: 0, table: 0, memory: 0, global: 0, tag: 0});
  return bytes.subarray(start, r.at);
}

// A function type at r, as it is.
export function copyFunctionType(bytes, r) {
  const start = r.at;
  r.u8();
  for (let part = 0; part < 2; part++)
    for (let count = r.u32(); count > 0; count--)
      r.s64();
  return bytes.subarray(start, r.at);
}

// The type section's function types as their bytes' text ("96 1 127 0");
// a type section with other types (GC) is refused.
export function functionTypes(bytes, s) {
  return vectorOf(bytes, s, (r) => {
    if (bytes[r.at] !== FUNCTION_TYPE)
      throw new Error('the type section has types other than functions (GC): the program is not rewritten');
    return Array.from(copyFunctionType(bytes, r)).join(' ');
  });
}

// A constant expression at r (up to its end): {start, bytes} with ref.func
// renumbered.
export function constantExpression(r, shift) {
  const start = r.at;
  const parts = [];
  let from = start;
  for (;;) {
    const instruction = readInstruction(r);
    if (instruction.op === OP.refFunc) {
      parts.push(r.bytes.subarray(from, instruction.indexAt), Uint8Array.from(u32(shift(instruction.index))));
      from = r.at;
    }
    if (instruction.op === OP.end)
      break;
  }
  parts.push(r.bytes.subarray(from, r.at));
  return {start, bytes: concat(parts)};
}

// An element segment (its eight forms) with its functions renumbered.
export function elementSegment(bytes, r, shift) {
  const start = r.at;
  const flags = r.u32();
  const parts = [bytes.subarray(start, r.at)];
  let from = r.at;
  if (flags & 2 && !(flags & 1))
    r.u32();  // the table
  if (!(flags & 1)) {  // active: its offset
    const offset = constantExpression(r, shift);
    parts.push(bytes.subarray(from, offset.start), offset.bytes);
    from = r.at;
  }
  if (flags & 3)
    r.u8();  // elemkind or reference type
  const count = r.u32();
  parts.push(bytes.subarray(from, r.at));
  for (let i = 0; i < count; i++)
    parts.push(flags & 4 ? constantExpression(r, shift).bytes : Uint8Array.from(u32(shift(r.u32()))));
  return concat(parts);
}

// The name section (s) with its function-indexed subsections (function
// names, local names, label names) renumbered and the new functions named
// (added: [[index, name]]): the whole custom section's bytes.
export function nameSection(bytes, s, shift, added) {
  const r = new Reader(bytes, s.content, s.end);
  const parts = [...name('name')];
  while (!r.done()) {
    const id = r.u8();
    const end = r.u32() + r.at;
    let content;
    if (id === 1) {
      const entries = [];
      for (let n = r.u32(); n > 0; n--) {
        const index = r.u32();
        entries.push([shift(index), r.name()]);
      }
      entries.push(...added);
      entries.sort((a, b) => a[0] - b[0]);
      content = [...u32(entries.length), ...entries.flatMap(([i, text]) => [...u32(i), ...name(text)])];
    } else if (id === 2 || id === 3) {
      const count = r.u32();
      content = [...u32(count)];
      for (let n = 0; n < count; n++) {
        content.push(...u32(shift(r.u32())));
        const inner = r.at;
        for (let m = r.u32(); m > 0; m--) {
          r.u32();
          r.name();
        }
        content.push(...bytes.subarray(inner, r.at));
      }
    } else {
      content = Array.from(bytes.subarray(r.at, end));
    }
    r.at = end;
    parts.push(id, ...u32(content.length), ...content);
  }
  return Uint8Array.from([0, ...u32(parts.length), ...parts]);
}
