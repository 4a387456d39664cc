// The values of a stopped program as a student reads them: each variable of
// the debug info (info.mjs: its functions, globals and types) read from the
// program's memory and written as C writes it, with its parts (cells, rows,
// fields, a union's bytes) and, for a pointer, what it points into.
//
//   readValues(info, memory, {frames, heap, freed}) ->
//     {frames: [[value]], statics: [value], globals: [value], heap: [value]}
//   frames: [{key, fid, base, locals: Map(wasm local -> i32), address}],
//     oldest first; key 'f1', 'f2', ...; address: where the frame stands in
//     the original program (the lexical blocks in scope there)
//   heap: [{key: 'h1', label: 'halda 1', address, size}] the live blocks;
//   freed: [{label, address, size}] blocks freed since (a pointer into one
//     is marked freed)
//   markChanges(view, previous): sets each value's `changed` (its text
//     differs from the value of the same key in the previous view).
//
// A value: {key, name, type, text, kind, changed, unset, elements?, rows?,
// string?, fields?, bytes?, target?}, as the stepping session's view has
// it (session.mjs). Whatever lies outside the memory reads as '?'.
//
// Not yet written: the session fills a frame's variables (not its
// parameters) when the frame starts, and each new heap block, with MARKER;
// a value whose bytes all still hold it is unset and reads '?'. A value
// that a program writes is in practice never that pattern (0xa5a5a5a5 as
// an int, -2.3e-132 as a double, the byte 165 as a char), and a value
// copied from an unset one is itself not yet known, so '?' is true then too.
export const MARKER = 0xa5;
// The cells of a long array beyond which neither text nor view goes.
export const MAX_CELLS = 1000;

export function sizeOf(types, index) {
  const type = types[index];
  if (!type)
    return 0;
  switch (type.kind) {
    case 'pointer': return 4;
    case 'function': return 0;
    case 'array': return type.count * sizeOf(types, type.element);
    default: return type.size;
  }
}

// --- numbers -----------------------------------------------------------------

// x as printf's %g writes it: 6 significant digits, no trailing zeros, the
// exponent form below 1e-4 and from 1e6 on.
export function formatG(x) {
  if (Number.isNaN(x))
    return 'nan';
  if (!Number.isFinite(x))
    return x < 0 ? '-inf' : 'inf';
  if (x === 0)
    return Object.is(x, -0) ? '-0' : '0';
  const [mantissa, exponentText] = x.toExponential(5).split('e');
  const exponent = Number(exponentText);
  const trim = (text) => (text.includes('.') ? text.replace(/\.?0+$/, '') : text);
  if (exponent < -4 || exponent >= 6) {
    const sign = exponent < 0 ? '-' : '+';
    return `${trim(mantissa)}e${sign}${String(Math.abs(exponent)).padStart(2, '0')}`;
  }
  return trim(x.toFixed(5 - exponent));
}

// An IEEE binary128 (wasm32's long double) at address, as the nearest
// double; beyond double's range it is an infinity or 0, as it prints then.
export function float128(data, address) {
  const top = data.getUint32(address + 12, true);
  const sign = top >>> 31 ? -1 : 1;
  const exponent = (top >>> 16) & 0x7fff;
  // The 112 bits of the fraction; a double keeps the first 52.
  const fraction = (top & 0xffff) * 2 ** -16 + data.getUint32(address + 8, true) * 2 ** -48
    + data.getUint32(address + 4, true) * 2 ** -80;
  if (exponent === 0x7fff)
    return fraction === 0 ? sign * Infinity : NaN;
  if (exponent === 0)
    return sign * fraction * 2 ** -16382;
  return sign * (1 + fraction) * 2 ** (exponent - 16383);
}

const ESCAPES = {0: '\\0', 7: '\\a', 8: '\\b', 9: '\\t', 10: '\\n', 11: '\\v', 12: '\\f', 13: '\\r',
  34: '\\"', 39: "\\'", 92: '\\\\'};

// One byte inside quotes (quote: the quote it stands in).
function escaped(byte, quote) {
  if (byte === 34 && quote === "'" || byte === 39 && quote === '"')
    return String.fromCharCode(byte);
  if (ESCAPES[byte])
    return ESCAPES[byte];
  if (byte >= 32 && byte < 127)
    return String.fromCharCode(byte);
  return `\\x${byte.toString(16).padStart(2, '0')}`;
}

// Bytes as a C string literal; text outside ASCII as UTF-8 decodes it.
function stringLiteral(bytes) {
  let out = '';
  let i = 0;
  while (i < bytes.length) {
    if (bytes[i] < 128) {
      out += escaped(bytes[i], '"');
      i++;
      continue;
    }
    let j = i;
    while (j < bytes.length && bytes[j] >= 128)
      j++;
    const text = new TextDecoder().decode(bytes.subarray(i, j));
    out += text.includes('\ufffd')
      ? Array.from(bytes.subarray(i, j), (b) => escaped(b, '"')).join('') : text;
    i = j;
  }
  return `"${out}"`;
}

// A scalar at address: {text, kind}.
function scalar(type, data, address) {
  switch (type.kind) {
    case 'bool':
      return data.getUint8(address) ? 'true' : 'false';
    case 'char':
      return `'${escaped(data.getUint8(address), "'")}'`;
    case 'float':
      if (type.size === 4)
        return formatG(data.getFloat32(address, true));
      return formatG(type.size === 8 ? data.getFloat64(address, true) : float128(data, address));
    case 'enum': {
      const n = integer({size: type.size, signed: true}, data, address);
      const named = type.values.find(([value]) => value === Number(n));
      return named ? named[1] : String(n);
    }
    default:
      return String(integer(type, data, address));
  }
}

function integer({size, signed}, data, address) {
  switch (size) {
    case 1: return signed ? data.getInt8(address) : data.getUint8(address);
    case 2: return signed ? data.getInt16(address, true) : data.getUint16(address, true);
    case 4: return signed ? data.getInt32(address, true) : data.getUint32(address, true);
    case 8: return signed ? data.getBigInt64(address, true) : data.getBigUint64(address, true);
    default: return '?';
  }
}

const hex = (n) => `0x${(n >>> 0).toString(16).padStart(8, '0')}`;

// --- the reader of one view ----------------------------------------------------

// Everything a pointer may point into: {key, label, address, size, type,
// heap?, freed?} (type: a type index, or for a heap block null until a
// pointer into it says what its cells are).
function placeList(info, frames, heap, freed, roots) {
  const places = [];
  for (const root of roots)
    if (root.address !== null)
      places.push({key: root.key, label: root.name, address: root.address,
        size: sizeOf(info.types, root.type), type: root.type});
  for (const block of heap)
    places.push({key: block.key, label: block.label, address: block.address, size: block.size,
      type: null, heap: block});
  for (const block of freed)
    places.push({key: null, label: block.label, address: block.address, size: block.size,
      type: null, heap: block, freed: true});
  return places;
}

// The variables in scope in a function at an address: its own, and those of
// each lexical block around the address.
function inScope(fn, address) {
  const found = [...fn.vars];
  const visit = (blocks) => {
    for (const block of blocks)
      if (block.ranges.some(([lo, hi]) => address >= lo && address < hi)) {
        found.push(...block.vars);
        visit(block.blocks);
      }
  };
  visit(fn.blocks);
  return found;
}

// Where a variable lives: {address} in memory, {register: i32} in a wasm
// local, or {address: null} where the frame does not say.
function locate(v, frame) {
  const at = v.location;
  if ('frame' in at)
    return {address: frame.base + at.frame};
  if ('address' in at)
    return {address: at.address};
  if ('local' in at) {
    const held = frame.locals.get(at.local);
    if (held === undefined)
      return {address: null};
    return at.deref ? {address: held >>> 0} : {address: null, register: held};
  }
  return {address: null};
}

export function readValues(info, memory, {frames, heap = [], freed = []}) {
  const types = info.types;
  const data = new DataView(memory.buffer);
  const bytes = new Uint8Array(memory.buffer);
  const fits = (address, size) => address !== null && address >= 0 && address + size <= bytes.length;

  // Every variable: its key, name, type and where it is.
  const roots = [];
  const root = (v, key, frame) => {
    const where = locate(v, frame);
    const entry = {v, key, name: v.name, type: v.type, ...where};
    roots.push(entry);
    return entry;
  };
  const noFrame = {base: 0, locals: new Map()};
  const frameRoots = frames.map((frame) => {
    const fn = info.functions[frame.fid];
    return inScope(fn, frame.address).map((v) => root(v, `${frame.key}.${v.name}`, frame));
  });
  const staticNames = new Map();
  for (const fn of info.functions)
    for (const v of fn.statics)
      staticNames.set(v.name, (staticNames.get(v.name) ?? 0) + 1);
  const staticRoots = info.functions.flatMap((fn) => fn.statics.map((v) => {
    const key = staticNames.get(v.name) > 1 ? `s.${fn.name}.${v.name}` : `s.${v.name}`;
    return {...root(v, key, noFrame), scope: fn.name};
  }));
  const globalRoots = info.globals.map((v) => root(v, `g.${v.name}`, noFrame));
  const places = placeList(info, frames, heap, freed, roots);

  function unsetAt(address, size) {
    if (size === 0)
      return false;
    for (let i = 0; i < size; i++)
      if (bytes[address + i] !== MARKER)
        return false;
    return true;
  }

  // The place (variable, cell, field) that address is in, best of the
  // pointee's type (target: a type index or null): {key, label, freed?}.
  function pointee(address, target) {
    const place = places.find((p) => address >= p.address && address < p.address + Math.max(p.size, 1));
    if (!place)
      return null;
    if (place.heap) {
      if (place.type === null && target !== null && sizeOf(types, target) > 0)
        place.type = target;
      const size = place.type === null ? 1 : sizeOf(types, place.type);
      const index = Math.floor((address - place.address) / size);
      const found = {key: place.key === null ? null : `${place.key}[${index}]`, label: `${place.label}[${index}]`};
      if (place.freed)
        found.freed = true;
      return found;
    }
    return descend(place.type, address - place.address, place.key, place.label, target);
  }

  // Into the type at offset, to the part of the pointee's type.
  function descend(typeIndex, offset, key, label, target) {
    if (offset === 0 && (target === null || typeIndex === target || sameType(typeIndex, target)))
      return {key, label};
    const type = types[typeIndex];
    if (type.kind === 'array') {
      const size = sizeOf(types, type.element);
      const index = Math.floor(offset / size);
      return descend(type.element, offset - index * size, `${key}[${index}]`, `${label}[${index}]`, target);
    }
    if (type.kind === 'struct' || type.kind === 'union') {
      const members = flatFields(type);
      const field = members.find((f) => offset >= f.offset && offset < f.offset + sizeOf(types, f.type)
        && (type.kind === 'struct' || sameType(f.type, target)))
        ?? members.find((f) => offset >= f.offset && offset < f.offset + sizeOf(types, f.type));
      if (field)
        return descend(field.type, offset - field.offset, `${key}.${field.name}`, `${label}.${field.name}`, target);
    }
    return {key, label};
  }

  const sameType = (a, b) => a !== null && b !== null && types[a] && types[b]
    && types[a].kind === types[b].kind && types[a].name === types[b].name;

  // A record's fields, an unnamed member's fields among them (u1.a, u1.b1).
  function flatFields(type) {
    const list = [];
    for (const field of type.fields) {
      const inner = types[field.type];
      if (field.name || !inner || (inner.kind !== 'struct' && inner.kind !== 'union'))
        list.push(field);
      else
        for (const f of flatFields(inner))
          list.push({...f, offset: field.offset + f.offset});
    }
    return list;
  }

  // The value of type at address (register: the i32 of a wasm local).
  function value(typeIndex, address, key, name, register) {
    const type = types[typeIndex] ?? {kind: 'int', name: '?', size: 0};
    const v = {key, name, type: type.name, kind: type.kind, text: '?', changed: false, unset: false};
    if (register !== undefined) {
      const scratch = new DataView(new ArrayBuffer(4));
      scratch.setInt32(0, register, true);
      v.text = type.kind === 'pointer' ? pointerText(type, register >>> 0, v) : scalar(type, scratch, 0);
      return v;
    }
    const size = sizeOf(types, typeIndex);
    if (!fits(address, size))
      return v;
    v.unset = unsetAt(address, size);
    switch (type.kind) {
      case 'array': return arrayValue(type, address, v);
      case 'struct': case 'union': return recordValue(type, address, v);
      case 'pointer':
        v.text = v.unset ? '?' : pointerText(type, data.getUint32(address, true), v);
        return v;
      default:
        v.text = v.unset ? '?' : scalar(type, data, address);
        return v;
    }
  }

  function pointerText(type, address, v) {
    const target = type.target === null ? null : types[type.target];
    if (address === 0) {
      v.target = null;
      return 'NULL';
    }
    if (target?.kind === 'function') {
      const fid = info.table?.[address];
      if (fid === undefined)
        return hex(address);
      const name = info.functions[fid].name;
      v.target = {function: name};
      return `→ ${name}`;
    }
    const found = pointee(address, type.target);
    if (found) {
      v.target = {key: found.key, text: `→ ${found.label}`};
      if (found.freed) {
        v.target.freed = true;
        return `→ ${found.label} (uvolněno)`;
      }
      return v.target.text;
    }
    if (target?.kind === 'char') {   // a string literal
      const end = bytes.indexOf(0, address);
      if (end >= 0 && end - address <= MAX_CELLS) {
        const text = `→ ${stringLiteral(bytes.subarray(address, end))}`;
        v.target = {key: null, text};
        return text;
      }
    }
    return hex(address);
  }

  function cells(element, address, count, key) {
    const size = sizeOf(types, element);
    const list = [];
    for (let i = 0; i < Math.min(count, MAX_CELLS); i++)
      list.push(value(element, address + i * size, `${key}[${i}]`, `[${i}]`));
    return list;
  }

  const listText = (values, count) => `{${values.map((x) => x.text).join(', ')}${count > values.length ? ', …' : ''}}`;

  function arrayValue(type, address, v) {
    const element = types[type.element];
    if (element?.kind === 'array') {
      const rowSize = sizeOf(types, type.element);
      v.rows = [];
      for (let i = 0; i < Math.min(type.count, MAX_CELLS); i++)
        v.rows.push(cells(element.element, address + i * rowSize, element.count, `${v.key}[${i}]`)
          .map((cell, j) => ({...cell, name: `[${i}][${j}]`})));
      v.text = `{${v.rows.map((row) => listText(row, element.count)).join(', ')}}`;
      return v;
    }
    v.elements = cells(type.element, address, type.count, v.key);
    if (element?.kind === 'char') {
      // The text ends at its zero, or where the cells are not yet written.
      const all = bytes.subarray(address, address + type.count);
      const end = all.findIndex((b) => b === 0 || b === MARKER);
      v.string = new TextDecoder().decode(end < 0 ? all : all.subarray(0, end));
      v.text = v.unset ? '?' : stringLiteral(end < 0 ? all : all.subarray(0, end));
      return v;
    }
    v.text = listText(v.elements, type.count);
    return v;
  }

  function recordValue(type, address, v) {
    v.fields = flatFields(type).map((f) => value(f.type, address + f.offset, `${v.key}.${f.name}`, f.name));
    v.text = `{${v.fields.map((f) => `${f.name} = ${f.text}`).join(', ')}}`;
    if (type.kind === 'union')
      v.bytes = Array.from(bytes.subarray(address, address + type.size));
    return v;
  }

  const rootValue = (r) => {
    const v = value(r.type, r.address, r.key, r.name, r.register);
    if (r.scope)
      v.scope = r.scope;
    return v;
  };
  const framesOut = frameRoots.map((list) => list.map(rootValue));
  const statics = staticRoots.map(rootValue);
  const globals = globalRoots.map(rootValue);
  // The heap last: the pointers above have said what its cells are.
  const heapOut = places.filter((p) => p.heap && !p.freed).map((p) => {
    const size = p.type === null ? 1 : sizeOf(types, p.type);
    const count = Math.floor(p.size / size);
    const v = {key: p.key, name: p.label, type: p.type === null ? 'unsigned char' : types[p.type].name,
      kind: 'array', changed: false, unset: fits(p.address, p.size) && unsetAt(p.address, p.size)};
    if (!fits(p.address, p.size)) {
      v.text = '?';
      return v;
    }
    v.elements = p.type === null
      ? Array.from(bytes.subarray(p.address, p.address + Math.min(count, MAX_CELLS)), (b, i) => ({
        key: `${p.key}[${i}]`, name: `[${i}]`, type: 'unsigned char', kind: 'int', changed: false,
        unset: b === MARKER, text: b === MARKER ? '?' : String(b)}))
      : cells(p.type, p.address, count, p.key);
    v.text = listText(v.elements, count);
    return v;
  });
  return {frames: framesOut, statics, globals, heap: heapOut};
}

// --- changes ---------------------------------------------------------------------

function allValues(view) {
  return [...view.frames.flatMap((f) => f.vars), ...view.statics, ...view.globals,
    ...view.heap.map((b) => b.value)];
}

// v and its parts against old, the same variable in the previous view
// (or undefined): parts are matched by place, as they are the same cells
// and fields while the key is the same.
function compare(v, old) {
  const same = old !== undefined && old.key === v.key;
  v.changed = same && old.text !== v.text;
  for (const part of ['elements', 'fields'])
    if (v[part])
      v[part].forEach((child, i) => compare(child, same ? old[part]?.[i] : undefined));
  if (v.rows)
    v.rows.forEach((row, i) => row.forEach((cell, j) => compare(cell, same ? old.rows?.[i]?.[j] : undefined)));
}

// Each marked view's variables by key, for the next view to compare with.
const variablesOf = new WeakMap();

// Marks what changed since the previous view (null: nothing is marked).
export function markChanges(view, previous) {
  const before = previous ? variablesOf.get(previous) ?? new Map(allValues(previous).map((v) => [v.key, v]))
    : new Map();
  const now = new Map();
  for (const v of allValues(view)) {
    compare(v, before.get(v.key));
    now.set(v.key, v);
  }
  variablesOf.set(view, now);
}
