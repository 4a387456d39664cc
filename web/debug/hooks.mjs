// addHooks(bytes, courseFiles) -> {wasm, info}: a linked program built at
// -O0 -g -gdwarf-4 rewritten so that it can be stepped, and its debug info
// (info.mjs). courseFiles: the paths of the lesson's files and of input/;
// the course's functions are those whose DWARF file is one of them (not
// the C library's, not a system header's). In each of them:
//
// - after the prologue (the line table's prologue_end): debug.enter(fid,
//   frame base), then debug.local(k, value) for each wasm local that a
//   variable's location names (a struct passed by value is there by its
//   address);
// - at each is_stmt row of a course file, past a block or loop that starts
//   there (so that a loop's condition is hooked on every round):
//     debug_hook = hook;
//     if ((--debug_budget == 0) | debug_line_<n>) { if (debug.step(hook)) debug.pause(); }
//   so that debug_hook always names the statement at hand (the one that
//   calls a function or allocates), however rarely step() is called;
// - debug.leave() before each return and where the body ends: the body is
//   wrapped in a block, so that a branch out of it passes there too;
// - a call of malloc, calloc, realloc or free goes to debug.malloc...; the
//   C library's own are exported as debug_malloc... for the runtime.
//
// The imports of module debug come after the program's own, and every
// defined function's index moves by their count: calls, ref.func, exports,
// the element segments, the start section and the name section are
// renumbered. Exported: debug_budget, debug_hook (-1 before the first
// statement) and debug_line_<n> (mutable i32). A
// hook's address is one of the original program, so the DWARF read before
// the rewrite stays right; the DWARF sections themselves are dropped, for
// they would not match the rewritten code. A program without DWARF, or one
// that has hooks already, is refused with an Error.
import {KIND, NAMES, Reader, SECTION, concat, functionBodies, importCounts, name as encodeName, names,
  readImportDescription, readInstruction, s32, section, sections, u32} from '../runtime/binary.mjs';
import {constantExpression, copyFunctionType, copyImport, countOf, elementSegment, functionTypes,
  nameSection, rewriteVector, vectorOf} from '../runtime/rewrite.mjs';
import {readDwarf} from './dwarf.mjs';
import {createInfo} from './info.mjs';

const I32 = 0x7f;
const EMPTY = 0x40;
const OP = {block: 0x02, loop: 0x03, if: 0x04, end: 0x0b, br: 0x0c, return: 0x0f, call: 0x10,
  returnCall: 0x12, localGet: 0x20, globalGet: 0x23, globalSet: 0x24, i32Const: 0x41,
  i32Eqz: 0x45, i32Sub: 0x6b, i32Or: 0x72, refFunc: 0xd2};
const TYPE = {void: [0x60, 0, 0], i32i32: [0x60, 2, I32, I32, 0], i32ToI32: [0x60, 1, I32, 1, I32],
  i32i32ToI32: [0x60, 2, I32, I32, 1, I32], i32: [0x60, 1, I32, 0]};
// The hooks, in the order of their imports.
const HOOKS = [['enter', TYPE.i32i32], ['local', TYPE.i32i32], ['step', TYPE.i32ToI32],
  ['pause', TYPE.void], ['leave', TYPE.void]];
// The C library's allocation functions, with the types of their hooks.
const ALLOCATION = [['malloc', TYPE.i32ToI32], ['calloc', TYPE.i32i32ToI32],
  ['realloc', TYPE.i32i32ToI32], ['free', TYPE.i32]];
const DEBUG = 'debug';

export function addHooks(input, courseFiles) {
  const bytes = input instanceof Uint8Array ? input : new Uint8Array(input);
  const list = sections(bytes);
  const find = (id) => list.find((s) => s.id === id);
  for (const id of [SECTION.type, SECTION.import, SECTION.function, SECTION.global, SECTION.export, SECTION.code])
    if (!find(id))
      throw new Error(`the program has no section ${id}, as a linked program has: no hooks put in`);
  if (importsOf(bytes, find(SECTION.import)).some((i) => i.module === DEBUG || i.module === 'kurz'))
    throw new Error('the program has hooks already (it imports from module debug or kurz)');
  const dwarf = readDwarf(bytes);
  const course = new Set(courseFiles);
  const builder = createInfo(dwarf);

  const code = find(SECTION.code);
  const bodies = functionBodies(bytes, list).map((b) => ({...b, address: localsAt(bytes, b) - code.payload}));
  const imported = importCounts(bytes, list);
  const names = functionNames(bytes, list);
  const types = functionTypes(bytes, find(SECTION.type));
  const bodyTypes = vectorOf(bytes, find(SECTION.function), (r) => r.u32());

  // The new imports: the hooks, and the allocation hooks of the functions
  // that the program has.
  const allocation = ALLOCATION.map(([fname, signature]) => ({fname, signature, index: names.get(fname)}))
    .filter((a) => a.index !== undefined && a.index >= imported.func);
  const newImports = [...HOOKS.map(([fname, signature]) => ({fname, signature})), ...allocation];
  const shift = (f) => (f >= imported.func ? f + newImports.length : f);
  const hookIndex = Object.fromEntries(newImports.map((h, i) => [h.fname, imported.func + i]));
  const redirect = new Map(allocation.map((a) => [a.index, hookIndex[a.fname]]));

  // The course's functions, each with its body and its statements' rows.
  const byAddress = new Map(bodies.map((b, i) => [b.address, i]));
  const rowsByFunction = statementRows(dwarf.rows, course);
  const plans = new Map();  // body index -> plan
  for (const f of dwarf.functions) {
    if (!course.has(f.file) || !f.frameBase || !byAddress.has(f.low))
      continue;
    const body = byAddress.get(f.low);
    const fid = builder.addFunction(f);
    const start = prologueEnd(dwarf.rows, f);
    const rows = rowsIn(rowsByFunction, f).filter((row) => row.address >= start);
    plans.set(body, {f, fid, start, ...placeHooks(bytes, code, bodies[body], rows)});
  }
  for (const v of dwarf.globals)
    if (course.has(v.file))
      builder.addGlobal(v);

  // The lines with hooks, by file and line: line n has debug_line_<n>.
  const lineKeys = new Map();
  for (const plan of plans.values())
    for (const {row} of plan.placements)
      lineKeys.set(`${row.file}\n${row.line}`, [row.file, row.line]);
  const lines = [...lineKeys.values()].sort((a, b) => a[0].localeCompare(b[0]) || a[1] - b[1]);
  const lineIndex = new Map(lines.map(([file, line], n) => [`${file}\n${line}`, n]));
  builder.info.lines = lines.map(([file, line]) => [builder.file(file), line]);

  const definedGlobals = countOf(bytes, find(SECTION.global));
  const budgetGlobal = imported.global + definedGlobals;
  const hookGlobal = budgetGlobal + 1;
  const lineGlobal = (n) => hookGlobal + 1 + n;

  const typeList = [...types];
  const newTypes = [];
  const typeOf = (signature) => {
    const text = signature.join(' ');
    let index = typeList.indexOf(text);
    if (index < 0) {
      index = typeList.push(text) - 1;
      newTypes.push(signature);
    }
    return index;
  };
  const importTypes = newImports.map((h) => typeOf(h.signature));
  const blockTypeOf = (typeIndex) => {
    const results = resultsOf(typeList[typeIndex]);
    if (results.length === 0)
      return [EMPTY];
    if (results.length === 1)
      return [results[0]];
    return s32(typeOf([0x60, 0, results.length, ...results]));
  };

  const context = {bytes, code, shift, redirect, hookIndex, budgetGlobal, hookGlobal, lineGlobal, lineIndex,
    hooks: builder.info.hooks};
  const rewrittenBodies = bodies.map((body, i) => (plans.has(i)
    ? hookedBody(context, body, plans.get(i), blockTypeOf(bodyTypes[i]))
    : renumberedBody(context, body)));
  builder.info.table = tableSlots(bytes, find(SECTION.element), imported.func, plans);

  const exports = [
    [...encodeName('debug_budget'), KIND.global, ...u32(budgetGlobal)],
    [...encodeName('debug_hook'), KIND.global, ...u32(hookGlobal)],
    ...lines.map((_, n) => [...encodeName(`debug_line_${n}`), KIND.global, ...u32(lineGlobal(n))]),
    ...allocation.map((a) => [...encodeName(`debug_${a.fname}`), KIND.func, ...u32(shift(a.index))]),
  ];
  const globals = [[I32, 1, OP.i32Const, 1, OP.end], [I32, 1, OP.i32Const, ...s32(-1), OP.end], ...lines.map(() => [I32, 1, OP.i32Const, 0, OP.end])];

  const out = [bytes.subarray(0, 8)];
  const emit = (id, parts) => out.push(...section(id, parts));
  for (const s of list) {
    switch (s.id) {
      case SECTION.type:
        emit(s.id, rewriteVector(bytes, s, (r) => copyFunctionType(bytes, r), newTypes));
        break;
      case SECTION.import:
        emit(s.id, rewriteVector(bytes, s, (r) => copyImport(bytes, r), newImports.map((h, i) =>
          [...encodeName(DEBUG), ...encodeName(h.fname), KIND.func, ...u32(importTypes[i])])));
        break;
      case SECTION.global:
        emit(s.id, rewriteVector(bytes, s, (r) => {
          const start = r.at;
          r.u8();
          r.u8();
          const init = constantExpression(r, shift);
          return concat([bytes.subarray(start, init.start), init.bytes]);
        }, globals));
        break;
      case SECTION.export:
        emit(s.id, rewriteVector(bytes, s, (r) => {
          const start = r.at;
          r.name();
          const kind = r.u8();
          const indexAt = r.at;
          const index = r.u32();
          return kind === KIND.func
            ? concat([bytes.subarray(start, indexAt), Uint8Array.from(u32(shift(index)))])
            : bytes.subarray(start, r.at);
        }, exports));
        break;
      case SECTION.start:
        emit(s.id, [Uint8Array.from(u32(shift(new Reader(bytes, s.payload, s.end).u32())))]);
        break;
      case SECTION.element:
        emit(s.id, rewriteVector(bytes, s, (r) => elementSegment(bytes, r, shift)));
        break;
      case SECTION.code:
        emit(s.id, [Uint8Array.from(u32(rewrittenBodies.length)), ...rewrittenBodies]);
        break;
      case SECTION.custom:
        if (s.name === 'name')
          out.push(nameSection(bytes, s, shift,
            newImports.map((h, i) => [imported.func + i, `${DEBUG}.${h.fname}`])));
        else if (!s.name.startsWith('.debug_'))
          out.push(bytes.subarray(s.start, s.end));
        break;
      default:
        out.push(bytes.subarray(s.start, s.end));
    }
  }
  return {wasm: concat(out), info: builder.finish()};
}

// --- the course's functions ----------------------------------------------------

// The is_stmt rows of course files, one an address (the last row there
// names its line), by address.
function statementRows(rows, course) {
  const byAddress = new Map();
  for (const row of rows)
    if (row.isStmt && !row.endSequence && row.line > 0 && course.has(row.file))
      byAddress.set(row.address, row);
  return [...byAddress.values()].sort((a, b) => a.address - b.address);
}

// The statement rows within a function.
function rowsIn(rows, f) {
  return rows.filter((row) => row.address >= f.low && row.address < f.high);
}

// Where the function's prologue ends: its prologue_end row, else its first
// row after its start.
function prologueEnd(allRows, f) {
  const inside = allRows.filter((row) => !row.endSequence && row.address >= f.low && row.address < f.high);
  const marked = inside.find((row) => row.prologueEnd);
  if (marked)
    return marked.address;
  const after = inside.find((row) => row.address > f.low);
  return (after ?? inside[0] ?? {address: f.low}).address;
}

// The wasm locals that a variable of the function names.
function namedLocals(f) {
  const locals = new Set();
  const collect = (vars) => {
    for (const v of vars)
      if (v.location && v.location.local !== undefined)
        locals.add(v.location.local);
  };
  const walk = (scope) => {
    collect(scope.vars);
    scope.blocks.forEach(walk);
  };
  walk(f);
  return [...locals].sort((a, b) => a - b);
}

// Where each statement's hook goes: {instructions, at (address -> index),
// placements: [{row, k}]}, the hook before instruction k. Past a block or
// loop that starts at the row (so that a loop's condition is hooked on every
// round) and an end that closes there. The jump back to a loop's start on
// the line of the loop's own first hook gets none: the student would stop
// twice on the line of a while or for, once for the jump and once for the
// condition.
function placeHooks(bytes, code, body, rows) {
  const instructions = [];
  const r = new Reader(bytes, body.code, body.end);
  while (!r.done())
    instructions.push(readInstruction(r));
  const at = new Map(instructions.map((instruction, k) => [instruction.at - code.payload, k]));
  const placements = [];
  const lineAt = new Map();  // instruction index -> the line of the hook there
  const place = (row) => {
    let k = at.get(row.address);
    if (k === undefined)
      throw new Error(`the line table's row at ${row.address} (${row.file}:${row.line}) is not at an instruction`);
    while (k < instructions.length - 1 && [OP.block, OP.loop, OP.end].includes(instructions[k].op))
      k++;
    return k;
  };
  const loops = loopTargets(instructions);
  const backJumps = [];
  for (const row of rows) {
    const k = place(row);
    if (loops.has(k)) {
      backJumps.push([row, k]);
      continue;
    }
    placements.push({row, k});
    lineAt.set(k, `${row.file}\n${row.line}`);
  }
  for (const [row, k] of backJumps) {
    let first = loops.get(k) + 1;
    while (first < instructions.length - 1 && [OP.block, OP.loop].includes(instructions[first].op))
      first++;
    if (lineAt.get(first) !== `${row.file}\n${row.line}`)
      placements.push({row, k});
  }
  placements.sort((a, b) => a.row.address - b.row.address);
  return {instructions, at, placements};
}

// The unconditional branches (br) to a loop's start: index -> the loop's index.
function loopTargets(instructions) {
  const targets = new Map();
  const labels = [];
  instructions.forEach((instruction, k) => {
    const {op} = instruction;
    if (op === OP.block || op === OP.loop || op === OP.if || op === 0x06 || op === 0x1f)
      labels.push({op, k});
    else if (op === OP.end)
      labels.pop();
    else if (op === OP.br) {
      const label = labels[labels.length - 1 - instruction.index];
      if (label && label.op === OP.loop)
        targets.set(k, label.k);
    }
  });
  return targets;
}

function hookedBody(context, body, plan, blockType) {
  const {bytes, code, shift, redirect, hookIndex, budgetGlobal, hookGlobal, lineGlobal, lineIndex, hooks} = context;
  const {f, fid, instructions, at} = plan;
  const inserts = new Map();
  const put = (k, part) => {
    if (!inserts.has(k))
      inserts.set(k, []);
    inserts.get(k).push(...part);
  };
  const call = (fname) => [OP.call, ...u32(hookIndex[fname])];

  const {start} = plan;
  const entry = at.get(start) ?? 0;
  const frameBase = f.frameBase.local !== undefined
    ? [OP.localGet, ...u32(f.frameBase.local)] : [OP.globalGet, ...u32(f.frameBase.global)];
  put(entry, [OP.i32Const, ...s32(fid), ...frameBase, ...call('enter')]);
  for (const local of namedLocals(f))
    put(entry, [OP.i32Const, ...s32(local), OP.localGet, ...u32(local), ...call('local')]);

  for (const {row, k} of plan.placements) {
    const hook = hooks.push([lineIndex.get(`${row.file}\n${row.line}`), row.address]) - 1;
    const line = lineGlobal(lineIndex.get(`${row.file}\n${row.line}`));
    put(k, [
      OP.i32Const, ...s32(hook), OP.globalSet, ...u32(hookGlobal),
      OP.globalGet, ...u32(budgetGlobal), OP.i32Const, 1, OP.i32Sub, OP.globalSet, ...u32(budgetGlobal),
      OP.globalGet, ...u32(budgetGlobal), OP.i32Eqz, OP.globalGet, ...u32(line), OP.i32Or,
      OP.if, EMPTY, OP.i32Const, ...s32(hook), ...call('step'), OP.if, EMPTY, ...call('pause'), OP.end, OP.end]);
  }
  instructions.forEach((instruction, k) => {
    if (instruction.op === OP.return)
      put(k, call('leave'));
  });

  const localsStart = localsAt(bytes, body);
  const parts = [bytes.subarray(localsStart, body.code), Uint8Array.of(OP.block, ...blockType)];
  instructions.forEach((instruction, k) => {
    if (inserts.has(k))
      parts.push(Uint8Array.from(inserts.get(k)));
    const end = k + 1 < instructions.length ? instructions[k + 1].at : body.end;
    parts.push(renumbered(bytes, instruction, end, shift, redirect));
  });
  parts.push(Uint8Array.from([...call('leave'), OP.end]));
  const content = concat(parts);
  return concat([Uint8Array.from(u32(content.length)), content]);
}

// A body of the C library's: its calls and ref.func renumbered.
function renumberedBody(context, body) {
  const {bytes, shift} = context;
  const localsStart = localsAt(bytes, body);
  const parts = [bytes.subarray(localsStart, body.code)];
  const r = new Reader(bytes, body.code, body.end);
  let from = body.code;
  while (!r.done()) {
    const instruction = readInstruction(r);
    if (instruction.op === OP.call || instruction.op === OP.returnCall || instruction.op === OP.refFunc) {
      parts.push(bytes.subarray(from, instruction.indexAt), Uint8Array.from(u32(shift(instruction.index))));
      from = r.at;
    }
  }
  parts.push(bytes.subarray(from, body.end));
  const content = concat(parts);
  return concat([Uint8Array.from(u32(content.length)), content]);
}

// One instruction's bytes, with a function index renumbered (and a call of
// an allocation function sent to its hook).
function renumbered(bytes, instruction, end, shift, redirect) {
  const {op} = instruction;
  if (op !== OP.call && op !== OP.returnCall && op !== OP.refFunc)
    return bytes.subarray(instruction.at, end);
  const index = op === OP.call && redirect.has(instruction.index)
    ? redirect.get(instruction.index) : shift(instruction.index);
  return concat([bytes.subarray(instruction.at, instruction.indexAt), Uint8Array.from(u32(index)),
    bytes.subarray(instruction.indexEnd, end)]);
}

// The function table's slots that hold course functions: {slot: fid}.
function tableSlots(bytes, s, importedFunctions, plans) {
  const table = {};
  if (!s)
    return table;
  const r = new Reader(bytes, s.payload, s.end);
  for (let n = r.u32(); n > 0; n--) {
    const flags = r.u32();
    if (flags !== 0 && flags !== 2)
      return table;  // passive, declarative or by expressions: not what wasm-ld writes
    if (flags === 2) {
      r.u32();  // the table
    }
    const offset = readInstruction(r);
    const base = offset.op === OP.i32Const ? new Reader(bytes, offset.at + 1).s64() : null;
    if (readInstruction(r).op !== OP.end || base === null)
      return table;
    if (flags === 2)
      r.u8();  // elemkind
    for (let i = 0, count = r.u32(); i < count; i++) {
      const plan = plans.get(r.u32() - importedFunctions);
      if (plan)
        table[base + i] = plan.fid;
    }
  }
  return table;
}

// --- the binary ------------------------------------------------------------------

function localsAt(bytes, body) {
  const r = new Reader(bytes, body.start);
  r.u32();
  return r.at;
}

function importsOf(bytes, s) {
  return vectorOf(bytes, s, (r) => {
    const module = r.name(), field = r.name();
    readImportDescription(r, {func: 0, table: 0, memory: 0, global: 0, tag: 0});
    return {module, field};
  });
}

function resultsOf(text) {
  const type = text.split(' ').map(Number);
  const params = type[1];
  return type.slice(3 + params, 3 + params + type[2 + params]);
}

// The name section's function names: name -> index (the first, where two
// functions share a name).
function functionNames(bytes, list) {
  const byName = new Map();
  for (const [index, text] of names(bytes, list, NAMES.function))
    if (!byName.has(text))
      byName.set(text, index);
  return byName;
}
