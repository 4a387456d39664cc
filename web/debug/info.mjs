// The debug info of a program built for stepping: what the session needs of
// the program's DWARF, as JSON in the program's custom section kurz.debug.
//
//   {files: [path],                  paths from the project's root
//    lines: [[file, line]],          every line with a hook; n <-> export debug_line_<n>
//    hooks: [[line, address]],       hook id -> index into lines, address in the original program
//    functions: [{name, file, line, vars, blocks, statics}],   fid of debug.enter
//    globals: [var],                 namespace-scope variables of the course's files
//    types: [type],
//    table: {slot: fid}}             the function table's slots that hold course functions
//   var   = {name, type, line, param?: true, location, file?}   (file: globals only)
//   block = {ranges: [[lo, hi]], vars, blocks}
//
// file fields are indexes into files; type fields indexes into types, null
// for void. A type is {kind, name, ...}: int {size, signed}, char {size,
// signed}, bool {size}, float {size}, enum {size, values: [[n, name]]},
// pointer {target}, function, array {element, count}, struct and union
// {size, fields: [{name, type, offset}]};
// typedefs and qualifiers are resolved to the type they name, with the name
// as the source writes it ("Tcomplex", "const char *"). An anonymous member
// of a record has the name null.
//
// createInfo(dwarf) builds it (hooks.mjs); appendInfo(wasm, info) puts it
// into a binary; readInfo(module) takes it out of a WebAssembly.Module (or
// of a binary's bytes): null for a program without it.
import {appendJsonSection, readJsonSection} from '../runtime/binary.mjs';
import {AT, TAG} from './dwarf.mjs';

export const INFO_SECTION = 'kurz.debug';

const QUALIFIERS = {[TAG.const]: 'const', [TAG.volatile]: 'volatile', [TAG.restrict]: 'restrict'};
const ENCODING = {boolean: 0x02, float: 0x04, signed: 0x05, signedChar: 0x06, unsigned: 0x07,
  unsignedChar: 0x08};

export function createInfo(dwarf) {
  const files = [], fileIndex = new Map();
  const types = [], typeIndex = new Map();
  const aliases = [];  // [index, target index, name]: typedefs and qualified types
  const info = {files, lines: [], hooks: [], functions: [], globals: [], types, table: {}};

  function file(path) {
    if (!fileIndex.has(path)) {
      fileIndex.set(path, files.length);
      files.push(path);
    }
    return fileIndex.get(path);
  }

  // A type's name as C writes it, around a declarator's text (inner).
  function typeName(die, inner = '') {
    const around = (text) => (inner === '' ? text : inner.startsWith('[') ? `${text}${inner}` : `${text} ${inner}`);
    if (!die)
      return around('void');
    const target = dwarf.typeOf(die);
    const named = die.at[AT.name];
    switch (die.tag) {
      case TAG.pointer: case TAG.reference: case TAG.rvalueReference: {
        const sign = {[TAG.pointer]: '*', [TAG.reference]: '&', [TAG.rvalueReference]: '&&'}[die.tag];
        const wrapped = target && (target.tag === TAG.array || target.tag === TAG.subroutine);
        return typeName(target, wrapped ? `(${sign}${inner})` : `${sign}${inner}`);
      }
      case TAG.const: case TAG.volatile: case TAG.restrict:
        if (target && target.tag === TAG.pointer)
          return typeName(target, '').replace(/\*$/, `*${QUALIFIERS[die.tag]}`) + (inner ? ` ${inner}` : '');
        return `${QUALIFIERS[die.tag]} ${typeName(target, inner)}`;
      case TAG.array: {
        const counts = die.children.filter((c) => c.tag === TAG.subrange).map(countOf);
        return typeName(target, `${inner}${counts.map((n) => `[${n || ''}]`).join('')}`);
      }
      case TAG.subroutine: {
        const parameters = die.children.filter((c) => c.tag === TAG.parameter)
          .map((c) => typeName(dwarf.typeOf(c)));
        return typeName(target, `${inner}(${parameters.join(', ')})`);
      }
      case TAG.structure: case TAG.class: case TAG.union: case TAG.enumeration:
        return around(named ?? `${{[TAG.union]: 'union', [TAG.enumeration]: 'enum'}[die.tag] ?? 'struct'} {…}`);
      default:
        return around(named ?? '?');
    }
  }

  function countOf(subrange) {
    if (subrange.at[AT.count] !== undefined)
      return subrange.at[AT.count];
    return subrange.at[AT.upperBound] !== undefined ? subrange.at[AT.upperBound] + 1 : 0;
  }

  // The index of a DIE's type (void: null); key tells apart the dimensions
  // of one array DIE.
  function type(die, dimension = 0) {
    if (!die)
      return null;
    const key = `${die.offset}:${dimension}`;
    if (typeIndex.has(key))
      return typeIndex.get(key);
    const index = types.length;
    types.push(null);
    typeIndex.set(key, index);
    types[index] = describe(die, dimension, index);
    return index;
  }

  function describe(die, dimension, index) {
    const name = typeName(die);
    const size = die.at[AT.byteSize] ?? 0;
    const target = dwarf.typeOf(die);
    switch (die.tag) {
      case TAG.base:
        return baseType(die, name, size);
      case TAG.unspecified:  // std::nullptr_t
        return {kind: 'pointer', name, target: null};
      case TAG.pointer: case TAG.reference: case TAG.rvalueReference:
        return {kind: 'pointer', name, target: type(target)};
      case TAG.subroutine:
        return {kind: 'function', name};
      case TAG.array: {
        const subranges = die.children.filter((c) => c.tag === TAG.subrange);
        const rest = subranges.slice(dimension);
        const element = rest.length > 1 ? type(die, dimension + 1) : type(target);
        const inner = rest.slice(1).map((c) => `[${countOf(c) || ''}]`).join('');
        return {kind: 'array', name: typeName(target, `${rest.length ? `[${countOf(rest[0]) || ''}]` : ''}${inner}`),
          element, count: rest.length ? countOf(rest[0]) : 0};
      }
      case TAG.structure: case TAG.class: case TAG.union:
        return {kind: die.tag === TAG.union ? 'union' : 'struct', name, size,
          fields: die.children.filter((c) => c.tag === TAG.member && !c.at[AT.declaration])
            .map((c) => ({name: c.at[AT.name] ?? null, type: type(dwarf.typeOf(c)),
              offset: typeof c.at[AT.memberLocation] === 'number' ? c.at[AT.memberLocation] : 0}))};
      case TAG.enumeration:
        return {kind: 'enum', name, size: size || 4,
          values: die.children.filter((c) => c.tag === TAG.enumerator)
            .map((c) => [c.at[AT.constValue], c.at[AT.name]])};
      case TAG.typedef: case TAG.const: case TAG.volatile: case TAG.restrict: {
        const resolved = type(target);
        if (resolved === null)
          return {kind: 'int', name, size: 0, signed: false};  // a qualified void: no value
        aliases.push([index, resolved, name]);
        return null;
      }
      default:
        return {kind: 'int', name, size, signed: false};
    }
  }

  function baseType(die, name, size) {
    const encoding = die.at[AT.encoding];
    if (encoding === ENCODING.boolean)
      return {kind: 'bool', name, size};
    if (encoding === ENCODING.float)
      return {kind: 'float', name, size};
    if ((encoding === ENCODING.signedChar || encoding === ENCODING.unsignedChar) && size === 1)
      return {kind: 'char', name, size: 1, signed: encoding === ENCODING.signedChar};
    return {kind: 'int', name, size, signed: encoding === ENCODING.signed || encoding === ENCODING.signedChar};
  }

  // A typedef or qualified type: the type it names, with its own name.
  function resolveAliases() {
    const resolve = (index) => {
      if (types[index] !== null)
        return types[index];
      const [, target, name] = aliases.find(([i]) => i === index);
      types[index] = {...resolve(target), name};
      return types[index];
    };
    for (const [index] of aliases)
      resolve(index);
  }

  function variable(v, withFile = false) {
    const out = {name: v.name, type: type(v.typeDie), line: v.line};
    if (v.param)
      out.param = true;
    out.location = v.location;
    if (withFile && v.file !== null)
      out.file = file(v.file);
    return out;
  }
  const variables = (list) => list.filter((v) => v.location).map((v) => variable(v));
  const block = (b) => ({ranges: b.ranges, vars: variables(b.vars), blocks: b.blocks.map(block)});

  return {
    info,
    file,
    // A function of dwarf.functions: its fid.
    addFunction(f) {
      info.functions.push({name: f.name, file: file(f.file), line: f.line, vars: variables(f.vars),
        blocks: f.blocks.map(block), statics: variables(f.statics)});
      return info.functions.length - 1;
    },
    addGlobal(v) {
      info.globals.push(variable(v, true));
    },
    finish() {
      resolveAliases();
      return info;
    },
  };
}

// The binary with the info appended as its custom section kurz.debug.
export const appendInfo = (wasm, info) => appendJsonSection(wasm, INFO_SECTION, info);

export const readInfo = (module) => readJsonSection(module, INFO_SECTION);
