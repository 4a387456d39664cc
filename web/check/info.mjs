// What a checked program tells about itself, taken from its DWARF when it is
// built (calls.mjs) and carried as JSON in its custom section kurz.check, so
// that the DWARF itself can go:
//
//   {lessons: [path],                       the lesson's files, from the project's root
//    files: [path],                         the files of the calls' lines
//    calls: {address: [file, line, fn]},    each marked call: its line and function
//    functions: [{name, arrays}],           the lesson's functions that call
//    globals: arrays}                       the lesson's arrays at namespace scope
//   arrays = {name: [element size, count]}  a function's arrays (its statics too)
//
// file and fn are indexes into files and functions. createCheckInfo(dwarf,
// lessons) gathers it; appendCheckInfo(wasm, info) puts it into a binary;
// readCheckInfo(module) takes it out of a WebAssembly.Module or a binary's
// bytes (null for a program without it).
import {appendJsonSection, readJsonSection} from '../runtime/binary.mjs';
import {AT, TAG} from '../debug/dwarf.mjs';

export const CHECK_SECTION = 'kurz.check';
const ALIASES = new Set([TAG.typedef, TAG.const, TAG.volatile, TAG.restrict]);

export function createCheckInfo(dwarf, lessons) {
  const files = [], fileIndex = new Map();
  const functions = [], functionIndex = new Map();
  const info = {lessons: [...lessons], files, calls: {}, functions, globals: {}};
  const rows = dwarf.rows.filter((row) => !row.endSequence).sort((a, b) => a.address - b.address);

  const file = (path) => {
    if (!fileIndex.has(path))
      fileIndex.set(path, files.push(path) - 1);
    return fileIndex.get(path);
  };
  const arraysOf = (vars) => {
    const arrays = {};
    for (const v of vars) {
      const shape = arrayShape(dwarf, v.typeDie);
      if (shape)
        arrays[v.name] = shape;
    }
    return arrays;
  };
  const functionOf = (f) => {
    if (!functionIndex.has(f)) {
      const vars = [...f.vars, ...f.statics, ...blockVars(f.blocks)];
      functionIndex.set(f, functions.push({name: f.name, arrays: arraysOf(vars)}) - 1);
    }
    return functionIndex.get(f);
  };
  info.globals = arraysOf(dwarf.globals.filter((v) => lessons.has(v.file)));

  return {
    // A call at address (DWARF's) in the lesson's function f.
    addCall(address, f) {
      const row = rowAt(rows, address, f);
      info.calls[address] = [file(row ? row.file : f.file), row ? row.line : f.line, functionOf(f)];
    },
    finish: () => info,
  };
}

// The row that holds address, else the nearest before it in f with a line
// (the optimiser gives some code line 0); null when none.
function rowAt(rows, address, f) {
  let lo = 0, hi = rows.length - 1, found = -1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if (rows[mid].address <= address) {
      found = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  for (let k = found; k >= 0 && rows[k].address >= f.low; k--)
    if (rows[k].line > 0)
      return rows[k];
  return null;
}

function blockVars(blocks) {
  return blocks.flatMap((b) => [...b.vars, ...blockVars(b.blocks)]);
}

// [element size, count] of an array type (through typedefs and
// qualifiers), or null for another type; an array of arrays counts its
// rows.
function arrayShape(dwarf, die) {
  const array = resolved(dwarf, die);
  if (!array || array.tag !== TAG.array)
    return null;
  const counts = array.children.filter((c) => c.tag === TAG.subrange).map(countOf);
  const element = sizeOf(dwarf, dwarf.typeOf(array)) * counts.slice(1).reduce((p, n) => p * n, 1);
  return element > 0 && counts[0] > 0 ? [element, counts[0]] : null;
}

function resolved(dwarf, die) {
  while (die && ALIASES.has(die.tag))
    die = dwarf.typeOf(die);
  return die;
}

function sizeOf(dwarf, die) {
  const type = resolved(dwarf, die);
  if (!type)
    return 0;
  if (type.tag === TAG.array) {
    const counts = type.children.filter((c) => c.tag === TAG.subrange).map(countOf);
    return sizeOf(dwarf, dwarf.typeOf(type)) * counts.reduce((p, n) => p * n, 1);
  }
  return type.at[AT.byteSize] ?? 0;
}

function countOf(subrange) {
  if (subrange.at[AT.count] !== undefined)
    return subrange.at[AT.count];
  return subrange.at[AT.upperBound] !== undefined ? subrange.at[AT.upperBound] + 1 : 0;
}

export const appendCheckInfo = (wasm, info) => appendJsonSection(wasm, CHECK_SECTION, info);
export const readCheckInfo = (module) => readJsonSection(module, CHECK_SECTION);
