// Reading the WebAssembly binary format, as far as the runtime needs it:
// numbers (LEB128), sections, instructions with their immediates (every
// instruction that clang emits for wasm32-wasi: control, calls, locals and
// globals, memory, constants, numeric, the 0xFC prefix, sign extension,
// reference types, legacy and new exception handling), function bodies and
// the name section. instrument.mjs rewrites a binary with it; traps.mjs finds
// the instruction and the function at a trap's offset.
//
// What it cannot decode (SIMD, threads, GC) it refuses with an Error that
// says so: rewriting what it does not understand would corrupt the binary.

export const SECTION = {custom: 0, type: 1, import: 2, function: 3, table: 4, memory: 5,
  global: 6, export: 7, start: 8, element: 9, code: 10, data: 11, dataCount: 12, tag: 13};
export const KIND = {func: 0, table: 1, memory: 2, global: 3, tag: 4};

const textDecoder = new TextDecoder();

export class Reader {
  constructor(bytes, at = 0, end = bytes.length) {
    this.bytes = bytes;
    this.at = at;
    this.end = end;
  }
  done() {
    return this.at >= this.end;
  }
  u8() {
    if (this.at >= this.end)
      throw new Error(`the binary ends early (offset ${this.at})`);
    return this.bytes[this.at++];
  }
  // A LEB128 number's bits: {value} as unsigned, {bits} read, {last} byte.
  leb() {
    let value = 0, bits = 0, last;
    do {
      last = this.u8();
      value += (last & 0x7f) * 2 ** bits;
      bits += 7;
    } while (last & 0x80);
    return {value, bits, last};
  }
  u32() {
    return this.leb().value;
  }
  // A signed number of up to 64 bits; only its length matters here, and
  // its value where it fits a double (block types, constants' values).
  s64() {
    const {value, bits, last} = this.leb();
    return bits < 64 && (last & 0x40) ? value - 2 ** bits : value;
  }
  skip(count) {
    if (this.at + count > this.end)
      throw new Error(`the binary ends early (offset ${this.at})`);
    this.at += count;
  }
  name() {
    const length = this.u32();
    const start = this.at;
    this.skip(length);
    return textDecoder.decode(this.bytes.subarray(start, this.at));
  }
}

// The sections: [{id, start, end, payload, name}] (start of the section's
// id byte, end after it, payload where its content starts; name for a
// custom section).
export function sections(bytes) {
  if (bytes.length < 8 || bytes[0] !== 0 || bytes[1] !== 0x61 || bytes[2] !== 0x73
      || bytes[3] !== 0x6d || bytes[4] !== 1)
    throw new Error('not a WebAssembly binary (version 1)');
  const r = new Reader(bytes, 8);
  const list = [];
  while (!r.done()) {
    const start = r.at;
    const id = r.u8();
    const size = r.u32();
    const payload = r.at;
    const end = payload + size;
    if (end > bytes.length)
      throw new Error(`section ${id} at ${start} runs past the end`);
    const section = {id, start, end, payload};
    if (id === SECTION.custom) {
      const named = new Reader(bytes, payload, end);
      section.name = named.name();
      section.content = named.at;
    }
    list.push(section);
    r.at = end;
  }
  return list;
}

// A block type: the empty type, one value type, or a type index.
function blockType(r) {
  r.s64();
}

function memarg(r) {
  const align = r.u32();
  if (align & 0x40)
    r.u32();  // the memory's index (multiple memories)
  r.u32();  // offset (64 bits for a memory64)
}

const NO_IMMEDIATE = new Set([0x00, 0x01, 0x05, 0x0a, 0x0b, 0x0f, 0x19, 0x1a, 0x1b, 0xd1, 0xd3, 0xd5]);
// ops with one index (or depth) as their immediate
const ONE_INDEX = new Set([
  0x07, 0x08, 0x09, 0x0c, 0x0d, 0x10, 0x12, 0x14, 0x15, 0x18, 0xd2, 0xd4, 0xd6,
  0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x3f, 0x40]);
// 0xFC's instructions: how many indices follow the sub-opcode
const PREFIX_FC_INDICES = [0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2, 1, 2, 1, 2, 1, 1, 1];

// The instruction at r: {op, sub, at, index, indexAt, indexEnd} (sub for
// the 0xFC prefix; index and its place for the ops with one index), r moved
// past it. Throws on what it cannot decode.
export function readInstruction(r) {
  const at = r.at;
  const op = r.u8();
  const instruction = {op, at};
  if (NO_IMMEDIATE.has(op) || (op >= 0x45 && op <= 0xc4))
    return instruction;
  if (ONE_INDEX.has(op)) {
    instruction.indexAt = r.at;
    instruction.index = r.u32();
    instruction.indexEnd = r.at;
    return instruction;
  }
  switch (op) {
    case 0x02: case 0x03: case 0x04: case 0x06:  // block, loop, if, try
      blockType(r);
      return instruction;
    case 0x0e: {  // br_table
      const count = r.u32();
      for (let i = 0; i <= count; i++)
        r.u32();
      return instruction;
    }
    case 0x11: case 0x13:  // call_indirect, return_call_indirect: type, table
      r.u32();
      r.u32();
      return instruction;
    case 0x1c: {  // select with types
      const count = r.u32();
      for (let i = 0; i < count; i++)
        r.u8();
      return instruction;
    }
    case 0x1f: {  // try_table
      blockType(r);
      const count = r.u32();
      for (let i = 0; i < count; i++) {
        const kind = r.u8();
        if (kind < 2)
          r.u32();  // the tag
        r.u32();  // the label
      }
      return instruction;
    }
    case 0x41: case 0x42:
      r.s64();
      return instruction;
    case 0x43:
      r.skip(4);
      return instruction;
    case 0x44:
      r.skip(8);
      return instruction;
    case 0xd0:  // ref.null: a heap type
      r.s64();
      return instruction;
    case 0xfc: {
      const sub = r.u32();
      instruction.sub = sub;
      if (sub >= PREFIX_FC_INDICES.length)
        throw new Error(`instruction 0xfc ${sub} at offset ${at} is not known here`);
      for (let i = 0; i < PREFIX_FC_INDICES[sub]; i++)
        r.u32();
      return instruction;
    }
    default:
      if (op >= 0x28 && op <= 0x3e) {
        memarg(r);
        return instruction;
      }
      throw new Error(`instruction 0x${op.toString(16)} at offset ${at} is not decoded here`
        + (op === 0xfd ? ' (SIMD)' : op === 0xfe ? ' (threads)' : op === 0xfb ? ' (GC)' : ''));
  }
}

// The function bodies of the code section: [{start, end, code}] (the body's
// size field at start, its end, where its instructions start after the
// locals).
export function functionBodies(bytes, list = sections(bytes)) {
  const code = list.find((s) => s.id === SECTION.code);
  if (!code)
    return [];
  const r = new Reader(bytes, code.payload, code.end);
  const count = r.u32();
  const bodies = [];
  for (let i = 0; i < count; i++) {
    const start = r.at;
    const size = r.u32();
    const end = r.at + size;
    const groups = r.u32();
    for (let g = 0; g < groups; g++) {
      r.u32();
      r.u8();
    }
    bodies.push({start, end, code: r.at});
    r.at = end;
  }
  return bodies;
}

// How many functions, globals... the import section brings: {func, global, ...}.
export function importCounts(bytes, list = sections(bytes)) {
  const counts = {func: 0, table: 0, memory: 0, global: 0, tag: 0};
  const imports = list.find((s) => s.id === SECTION.import);
  if (!imports)
    return counts;
  const r = new Reader(bytes, imports.payload, imports.end);
  for (let n = r.u32(); n > 0; n--) {
    r.name();
    r.name();
    readImportDescription(r, counts);
  }
  return counts;
}

// Moves r past an import's description and counts its kind in counts.
export function readImportDescription(r, counts) {
  const kind = r.u8();
  switch (kind) {
    case KIND.func: r.u32(); counts.func++; break;
    case KIND.table: r.s64(); limits(r); counts.table++; break;
    case KIND.memory: limits(r); counts.memory++; break;
    case KIND.global: r.s64(); r.u8(); counts.global++; break;
    case KIND.tag: r.u8(); r.u32(); counts.tag++; break;
    default: throw new Error(`import of kind ${kind} is not known here`);
  }
  return kind;
}

function limits(r) {
  const flags = r.u8();
  r.u32();
  if (flags & 1)
    r.u32();
}

// The index of the function whose code holds offset, or null.
export function functionAt(bytes, offset) {
  const list = sections(bytes);
  const bodies = functionBodies(bytes, list);
  const index = bodies.findIndex((b) => offset >= b.start && offset < b.end);
  return index < 0 ? null : importCounts(bytes, list).func + index;
}

// The instruction that starts at offset: {op, sub}, or null when none does
// (the offset is not in a function's code).
export function instructionAt(bytes, offset) {
  const list = sections(bytes);
  const body = functionBodies(bytes, list).find((b) => offset >= b.code && offset < b.end);
  if (!body)
    return null;
  return readInstruction(new Reader(bytes, offset, body.end));
}

// The name section's name of function index, or null.
export function functionName(bytes, index) {
  return names(bytes, sections(bytes), NAMES.function).get(index) ?? null;
}

// The name section's subsections that name by index.
export const NAMES = {function: 1, global: 7};

// A subsection of the name section (NAMES): index -> name, empty where the
// program has none.
export function names(bytes, list, subsection) {
  const found = new Map();
  const s = list.find((x) => x.id === SECTION.custom && x.name === 'name');
  if (!s)
    return found;
  const r = new Reader(bytes, s.content, s.end);
  while (!r.done()) {
    const id = r.u8();
    const end = r.u32() + r.at;
    if (id === subsection)
      for (let n = r.u32(); n > 0; n--) {
        const index = r.u32();
        const text = r.name();
        if (!found.has(index))
          found.set(index, text);
      }
    r.at = end;
  }
  return found;
}

// The binary with a custom section appended: name, and value as JSON.
export function appendJsonSection(wasm, sectionName, value) {
  const content = new TextEncoder().encode(JSON.stringify(value));
  const nameBytes = Uint8Array.from(name(sectionName));
  return concat([wasm, Uint8Array.of(SECTION.custom, ...u32(nameBytes.length + content.length)),
    nameBytes, content]);
}

// The value of a custom section that appendJsonSection wrote, from a
// WebAssembly.Module or a binary's bytes; null for a program without it.
export function readJsonSection(module, sectionName) {
  let content = null;
  if (typeof WebAssembly !== 'undefined' && module instanceof WebAssembly.Module) {
    const found = WebAssembly.Module.customSections(module, sectionName);
    content = found.length ? new Uint8Array(found[0]) : null;
  } else {
    const bytes = module instanceof Uint8Array ? module : new Uint8Array(module);
    const s = sections(bytes).find((x) => x.id === SECTION.custom && x.name === sectionName);
    content = s ? bytes.subarray(s.content, s.end) : null;
  }
  return content ? JSON.parse(new TextDecoder().decode(content)) : null;
}

// --- writing -------------------------------------------------------------------

export function u32(value) {
  const out = [];
  do {
    let byte = value % 128;
    value = Math.floor(value / 128);
    if (value > 0)
      byte |= 0x80;
    out.push(byte);
  } while (value > 0);
  return out;
}

export function s32(value) {
  const out = [];
  for (;;) {
    const byte = value & 0x7f;
    value >>= 7;
    if ((value === 0 && !(byte & 0x40)) || (value === -1 && (byte & 0x40))) {
      out.push(byte);
      return out;
    }
    out.push(byte | 0x80);
  }
}

export function name(text) {
  const bytes = new TextEncoder().encode(text);
  return [...u32(bytes.length), ...bytes];
}

// A section: its id, its size and its content (arrays of bytes or Uint8Arrays).
export function section(id, parts) {
  const size = parts.reduce((sum, p) => sum + p.length, 0);
  return [Uint8Array.of(id, ...u32(size)), ...parts];
}

export function concat(parts) {
  const out = new Uint8Array(parts.reduce((sum, p) => sum + p.length, 0));
  let at = 0;
  for (const p of parts) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}
