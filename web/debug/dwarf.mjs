// readDwarf(bytes) -> dwarf: the DWARF 4 that clang emits for wasm32 at -O0
// -g -gdwarf-4, read from a linked program's custom sections (.debug_abbrev,
// .debug_info, .debug_line, .debug_str, .debug_ranges). Addresses are
// DWARF's: offsets from the start of the Code section's payload.
//
//   dwarf.rows       the line table of every unit, each sequence in order:
//                    [{address, file, line, column, isStmt, prologueEnd, endSequence}]
//   dwarf.functions  every subprogram with code: {name, file, line, low, high,
//                    frameBase, vars, blocks, statics, die}; name as the
//                    source writes it, after its named namespaces and
//                    record ("obratPole", "pomoc::nasob"); frameBase
//                    {local: n} or {global: n} (DW_OP_WASM_location), or null;
//                    vars its parameters and top-level locals, blocks its
//                    lexical blocks {ranges, vars, blocks}, statics its static
//                    locals at any depth
//   dwarf.globals    the variables at namespace scope that have an address
//   variable         {name, file, line, param, location, typeDie}; location
//                    {frame: offset} | {address: n} | {local: k, deref}
//                    (deref: the local holds the variable's address, as
//                    for a struct passed by value), or null for a place
//                    this reader does not know
//   dwarf.typeOf(die) the DIE of a DIE's type, or null for void
//
// Files are paths relative to the compile's folder where they lie inside it
// ("arrays/funcreverse/C06b.cpp", "input/vstup.h"); the page's clang
// compiles in "/", so a system header's path is relative too
// ("usr/include/c++/v1/cstdio"). A program without .debug_info, or with
// another DWARF version, is refused with an Error that says so.
import {SECTION, sections} from '../runtime/binary.mjs';

export const TAG = {array: 0x01, class: 0x02, enumeration: 0x04, parameter: 0x05,
  lexicalBlock: 0x0b, member: 0x0d, pointer: 0x0f, reference: 0x10, compileUnit: 0x11,
  structure: 0x13, subroutine: 0x15, typedef: 0x16, union: 0x17, inheritance: 0x1c,
  subrange: 0x21, base: 0x24, const: 0x26, enumerator: 0x28, subprogram: 0x2e,
  variable: 0x34, volatile: 0x35, restrict: 0x37, namespace: 0x39, unspecified: 0x3b,
  rvalueReference: 0x42};
export const AT = {location: 0x02, name: 0x03, byteSize: 0x0b, stmtList: 0x10, lowPc: 0x11,
  highPc: 0x12, compDir: 0x1b, constValue: 0x1c, upperBound: 0x2f, abstractOrigin: 0x31,
  count: 0x37, memberLocation: 0x38, declaration: 0x3c, declFile: 0x3a, declLine: 0x3b,
  encoding: 0x3e, frameBase: 0x40, declarationOf: 0x47, type: 0x49, ranges: 0x55};
const FORM_ADDR = 0x01;
// wasm-ld writes this address (or one below it) for code that the link
// dropped: such functions, line sequences and ranges are no part of the
// program.
const TOMBSTONE = 0xfffffffe;
const dropped = (address) => address >= TOMBSTONE;

const textDecoder = new TextDecoder();

// Little-endian fixed-size numbers, LEB128 and C strings over bytes.
class Bytes {
  constructor(bytes, at = 0) {
    this.bytes = bytes;
    this.view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    this.at = at;
  }
  u8() {
    return this.bytes[this.at++];
  }
  u16() {
    const value = this.view.getUint16(this.at, true);
    this.at += 2;
    return value;
  }
  u32() {
    const value = this.view.getUint32(this.at, true);
    this.at += 4;
    return value;
  }
  u64() {
    const value = this.view.getBigUint64(this.at, true);
    this.at += 8;
    return Number(value);
  }
  uleb() {
    let value = 0, shift = 0, byte;
    do {
      byte = this.bytes[this.at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return value;
  }
  sleb() {
    let value = 0, shift = 0, byte;
    do {
      byte = this.bytes[this.at++];
      value += (byte & 0x7f) * 2 ** shift;
      shift += 7;
    } while (byte & 0x80);
    return byte & 0x40 ? value - 2 ** shift : value;
  }
  string() {
    const end = this.bytes.indexOf(0, this.at);
    const text = textDecoder.decode(this.bytes.subarray(this.at, end));
    this.at = end + 1;
    return text;
  }
  take(count) {
    const part = this.bytes.subarray(this.at, this.at + count);
    this.at += count;
    return part;
  }
}

// An attribute's value in the given form; references as {ref: offset in
// .debug_info}, blocks and expressions as bytes.
function readForm(r, form, unit, strings) {
  switch (form) {
    case 0x01: return r.u32();                      // addr (4 bytes in wasm32)
    case 0x03: return r.take(r.u16());              // block2
    case 0x04: return r.take(r.u32());              // block4
    case 0x05: return r.u16();                      // data2
    case 0x06: return r.u32();                      // data4
    case 0x07: return r.u64();                      // data8
    case 0x08: return r.string();                   // string
    case 0x09: return r.take(r.uleb());             // block
    case 0x0a: return r.take(r.u8());               // block1
    case 0x0b: return r.u8();                       // data1
    case 0x0c: return r.u8() !== 0;                 // flag
    case 0x0d: return r.sleb();                     // sdata
    case 0x0e: return new Bytes(strings, r.u32()).string();  // strp
    case 0x0f: return r.uleb();                     // udata
    case 0x10: return {ref: r.u32()};               // ref_addr
    case 0x11: return {ref: unit + r.u8()};         // ref1
    case 0x12: return {ref: unit + r.u16()};        // ref2
    case 0x13: return {ref: unit + r.u32()};        // ref4
    case 0x14: return {ref: unit + r.u64()};        // ref8
    case 0x15: return {ref: unit + r.uleb()};       // ref_udata
    case 0x16: return readForm(r, r.uleb(), unit, strings);  // indirect
    case 0x17: return r.u32();                      // sec_offset
    case 0x18: return r.take(r.uleb());             // exprloc
    case 0x19: return true;                         // flag_present
    case 0x20: return r.u64();                      // ref_sig8: not followed
    default:
      throw new Error(`DWARF form 0x${form.toString(16)} is not read here (only DWARF 4: -gdwarf-4)`);
  }
}

function readAbbreviations(bytes, offset) {
  const r = new Bytes(bytes, offset);
  const table = new Map();
  for (let code = r.uleb(); code !== 0; code = r.uleb()) {
    const tag = r.uleb();
    const children = r.u8() === 1;
    const attributes = [];
    for (let at = r.uleb(), form = r.uleb(); at !== 0 || form !== 0; at = r.uleb(), form = r.uleb())
      attributes.push([at, form]);
    table.set(code, {tag, children, attributes});
  }
  return table;
}

// The units of .debug_info as trees of DIEs: {offset, tag, at: {attribute:
// value}, forms: {attribute: form}, children, parent, unit}.
function readUnits(info, abbreviations, strings) {
  const units = [], byOffset = new Map();
  const r = new Bytes(info);
  while (r.at < info.length) {
    const start = r.at;
    const length = r.u32();
    if (length >= 0xfffffff0)
      throw new Error('64-bit DWARF is not read here');
    const end = r.at + length;
    const version = r.u16();
    if (version !== 4)
      throw new Error(`the program's debug information is DWARF ${version}; only DWARF 4 is read (-gdwarf-4)`);
    const table = readAbbreviations(abbreviations, r.u32());
    if (r.u8() !== 4)
      throw new Error('the program\'s addresses are not 4 bytes long (not wasm32)');
    const parents = [];
    let root = null;
    while (r.at < end) {
      const offset = r.at;
      const code = r.uleb();
      if (code === 0) {
        parents.pop();
        continue;
      }
      const abbreviation = table.get(code);
      if (!abbreviation)
        throw new Error(`DWARF abbreviation ${code} at ${offset} is not declared`);
      const die = {offset, tag: abbreviation.tag, at: {}, forms: {}, children: [], parent: null, unit: null};
      for (const [attribute, form] of abbreviation.attributes) {
        die.at[attribute] = readForm(r, form, start, strings);
        die.forms[attribute] = form;
      }
      byOffset.set(offset, die);
      if (parents.length) {
        die.parent = parents.at(-1);
        die.parent.children.push(die);
      } else {
        root = die;
      }
      die.unit = root;
      if (abbreviation.children)
        parents.push(die);
    }
    if (root)
      units.push(root);
    r.at = end;
  }
  return {units, byOffset};
}

// A path without "." and "x/.." parts, relative to folder where it lies
// inside it.
export function normalisePath(file, folder = '') {
  const absolute = file.startsWith('/');
  const parts = [];
  for (const part of file.split('/')) {
    if (part === '' || part === '.')
      continue;
    if (part === '..' && parts.length && parts.at(-1) !== '..')
      parts.pop();
    else
      parts.push(part);
  }
  let path = (absolute ? '/' : '') + parts.join('/');
  const base = folder.replace(/\/+$/, '');
  if (absolute && (base === '' || path.startsWith(`${base}/`)))
    path = path.slice(base.length + 1);
  return path;
}

// One unit's line program: its files (index as DW_AT_decl_file counts
// them) and its rows.
function readLineProgram(bytes, offset, compDir) {
  const r = new Bytes(bytes, offset);
  const length = r.u32();
  const end = r.at + length;
  const version = r.u16();
  if (version < 2 || version > 4)
    throw new Error(`the line table's version is ${version}; only DWARF 4 is read (-gdwarf-4)`);
  const headerLength = r.u32();
  const program = r.at + headerLength;
  const minimumLength = r.u8();
  if (version >= 4)
    r.u8();  // maximum operations per instruction: 1 outside VLIW
  const defaultIsStmt = r.u8() !== 0;
  const lineBase = (r.u8() << 24) >> 24;
  const lineRange = r.u8();
  const opcodeBase = r.u8();
  const operandCounts = [0];
  for (let i = 1; i < opcodeBase; i++)
    operandCounts.push(r.u8());
  const folders = [compDir];
  for (let folder = r.string(); folder !== ''; folder = r.string())
    folders.push(folder.startsWith('/') ? folder : `${compDir}/${folder}`);
  const files = [null];
  for (let name = r.string(); name !== ''; name = r.string()) {
    const folder = folders[r.uleb()] ?? compDir;
    r.uleb();  // modification time
    r.uleb();  // length
    files.push(normalisePath(name.startsWith('/') ? name : `${folder}/${name}`, compDir));
  }

  r.at = program;
  const rows = [];
  let state;
  const reset = () => {
    state = {address: 0, file: 1, line: 1, column: 0, isStmt: defaultIsStmt, prologueEnd: false};
  };
  let sequence = [];
  const emit = (endSequence) => {
    sequence.push({address: state.address, file: files[state.file] ?? null, line: state.line,
      column: state.column, isStmt: state.isStmt, prologueEnd: state.prologueEnd, endSequence});
    state.prologueEnd = false;
  };
  reset();
  while (r.at < end) {
    const op = r.u8();
    if (op >= opcodeBase) {
      const adjusted = op - opcodeBase;
      state.address += Math.floor(adjusted / lineRange) * minimumLength;
      state.line += lineBase + (adjusted % lineRange);
      emit(false);
    } else if (op === 0) {
      const size = r.uleb();
      const next = r.at + size;
      const sub = r.u8();
      if (sub === 1) {  // end_sequence
        emit(true);
        if (!dropped(sequence[0].address))
          rows.push(...sequence);
        sequence = [];
        reset();
      } else if (sub === 2) {  // set_address
        state.address = r.u32();
      } else if (sub === 3) {  // define_file
        const name = r.string();
        const folder = folders[r.uleb()] ?? compDir;
        files.push(normalisePath(name.startsWith('/') ? name : `${folder}/${name}`, compDir));
      }
      r.at = next;  // set_discriminator and others: nothing to keep
    } else if (op === 1) {  // copy
      emit(false);
    } else if (op === 2) {  // advance_pc
      state.address += r.uleb() * minimumLength;
    } else if (op === 3) {  // advance_line
      state.line += r.sleb();
    } else if (op === 4) {  // set_file
      state.file = r.uleb();
    } else if (op === 5) {  // set_column
      state.column = r.uleb();
    } else if (op === 6) {  // negate_stmt
      state.isStmt = !state.isStmt;
    } else if (op === 8) {  // const_add_pc
      state.address += Math.floor((255 - opcodeBase) / lineRange) * minimumLength;
    } else if (op === 9) {  // fixed_advance_pc
      state.address += r.u16();
    } else if (op === 10) {  // set_prologue_end
      state.prologueEnd = true;
    } else {  // basic_block, set_epilogue_begin, set_isa, unknown: their operands
      for (let i = 0; i < operandCounts[op]; i++)
        r.uleb();
    }
  }
  return {files, rows};
}

// A location expression as the reader knows it, or null.
export function location(bytes) {
  const r = new Bytes(bytes);
  const op = r.u8();
  if (op === 0x91 && r.at < bytes.length) {  // DW_OP_fbreg
    const offset = r.sleb();
    return r.at === bytes.length ? {frame: offset} : null;
  }
  if (op === 0x03 && bytes.length === 5)  // DW_OP_addr
    return {address: r.u32()};
  if (op === 0xed) {  // DW_OP_WASM_location 0 k: a local
    const kind = r.uleb();
    const index = r.uleb();
    if (kind !== 0)
      return null;
    if (r.at === bytes.length)  // a place in memory: the local holds its address
      return {local: index, deref: true};
    if (r.u8() === 0x9f && r.at === bytes.length)  // DW_OP_stack_value: the value itself
      return {local: index, deref: false};
  }
  return null;
}

// A frame base: DW_OP_WASM_location 0 (a local), 1 or 3 (a global), 2 (the
// operand stack: not kept), then DW_OP_stack_value.
function frameBase(bytes) {
  const r = new Bytes(bytes);
  if (r.u8() !== 0xed)
    return null;
  const kind = r.uleb();
  const index = kind === 3 ? r.u32() : r.uleb();
  if (kind === 0)
    return {local: index};
  if (kind === 1 || kind === 3)
    return {global: index};
  return null;
}

// The address ranges [[low, high]] of a DIE: low_pc with high_pc, or ranges.
function rangesOf(die, ranges, base) {
  if (die.at[AT.lowPc] !== undefined) {
    const low = die.at[AT.lowPc];
    const high = die.at[AT.highPc] ?? low + 1;
    return [[low, die.forms[AT.highPc] === FORM_ADDR ? high : low + high]];
  }
  if (die.at[AT.ranges] === undefined)
    return [];
  const r = new Bytes(ranges, die.at[AT.ranges]);
  const list = [];
  for (;;) {
    const start = r.u32(), end = r.u32();
    if (start === 0 && end === 0)
      return list;
    if (start === 0xffffffff)
      base = end;  // a base address selection
    else if (end > start && !dropped(base + start))
      list.push([base + start, base + end]);
  }
}

export function readDwarf(bytes) {
  const list = sections(bytes);
  const custom = (name) => {
    const s = list.find((x) => x.id === SECTION.custom && x.name === name);
    return s ? bytes.subarray(s.content, s.end) : null;
  };
  const info = custom('.debug_info');
  if (!info || info.length === 0)
    throw new Error('the program has no DWARF debug information (.debug_info): compile it with -g -gdwarf-4');
  const strings = custom('.debug_str') ?? new Uint8Array(0);
  const ranges = custom('.debug_ranges') ?? new Uint8Array(0);
  const lineTable = custom('.debug_line') ?? new Uint8Array(0);
  const {units, byOffset} = readUnits(info, custom('.debug_abbrev') ?? new Uint8Array(0), strings);

  const follow = (value) => (value && value.ref !== undefined ? byOffset.get(value.ref) ?? null : null);
  // What a declaration elsewhere gives: a definition's name and place.
  const declaration = (die) => follow(die.at[AT.declarationOf]) ?? follow(die.at[AT.abstractOrigin]);
  const attribute = (die, at) => die.at[at] ?? (declaration(die) ? attribute(declaration(die), at) : undefined);
  const typeOf = (die) => follow(attribute(die, AT.type));

  const rows = [], functions = [], globals = [];
  for (const unit of units) {
    const compDir = unit.at[AT.compDir] ?? '';
    const lines = unit.at[AT.stmtList] !== undefined
      ? readLineProgram(lineTable, unit.at[AT.stmtList], compDir) : {files: [null], rows: []};
    rows.push(...lines.rows);
    const base = unit.at[AT.lowPc] ?? 0;
    const fileOf = (die) => {
      const index = attribute(die, AT.declFile);
      return index === undefined ? null : lines.files[index] ?? null;
    };
    const variable = (die) => ({
      name: attribute(die, AT.name) ?? null,
      file: fileOf(die),
      line: attribute(die, AT.declLine) ?? null,
      param: die.tag === TAG.parameter,
      location: die.at[AT.location] instanceof Uint8Array ? location(die.at[AT.location]) : null,
      typeDie: typeOf(die),
    });
    const isVariable = (die) => die.tag === TAG.variable || die.tag === TAG.parameter;
    const isStatic = (v) => v.location && v.location.address !== undefined;

    const scope = (die, statics) => {
      const vars = [];
      const blocks = [];
      for (const child of die.children) {
        if (isVariable(child)) {
          const v = variable(child);
          if (v.name === null)
            continue;
          if (isStatic(v))
            statics.push(v);
          else
            vars.push(v);
        } else if (child.tag === TAG.lexicalBlock) {
          const inner = scope(child, statics);
          blocks.push({ranges: rangesOf(child, ranges, base), vars: inner.vars, blocks: inner.blocks});
        }
      }
      return {vars, blocks};
    };

    const walk = (die, prefix) => {
      for (const child of die.children) {
        if (child.tag === TAG.namespace) {
          walk(child, child.at[AT.name] === undefined ? prefix : `${prefix}${child.at[AT.name]}::`);
        } else if (child.tag === TAG.variable && !child.at[AT.declaration]) {
          const v = variable(child);
          if (v.name !== null && isStatic(v) && !dropped(v.location.address))
            globals.push({...v, name: prefix + v.name});
        } else if (child.tag === TAG.subprogram && child.at[AT.lowPc] !== undefined
            && !dropped(child.at[AT.lowPc])) {
          const statics = [];
          const {vars, blocks} = scope(child, statics);
          const [low, high] = rangesOf(child, ranges, base)[0];
          const owner = declaration(child)?.parent;  // a method's record
          const record = owner && (owner.tag === TAG.structure || owner.tag === TAG.class)
            && owner.at[AT.name] !== undefined ? `${owner.at[AT.name]}::` : '';
          functions.push({
            name: prefix + record + (attribute(child, AT.name) ?? '?'),
            file: fileOf(child), line: attribute(child, AT.declLine) ?? null, low, high,
            frameBase: child.at[AT.frameBase] instanceof Uint8Array ? frameBase(child.at[AT.frameBase]) : null,
            vars, blocks, statics, die: child,
          });
        } else if ((child.tag === TAG.structure || child.tag === TAG.class) && child.children.length) {
          walk(child, `${prefix}${child.at[AT.name] ?? ''}::`);  // methods and static members
        }
      }
    };
    walk(unit, '');
  }
  return {rows, functions, globals, typeOf};
}
