// The page's side of a checked run: the imports of module "check" that
// ../check/runtime.c calls, which turn what it found into one Czech
// sentence with the lesson's file and line.
//
//   isChecked(module): the program is a checked build (it has kurz.check);
//   checkHost(module, note) -> {imports, started, ofTrap, ended}
//     module: the checked program (a WebAssembly.Module or its bytes), whose
//     custom section kurz.check (info.mjs) maps its marked calls to lines;
//     note({text, file, line}): a note (a wrap, a leak); the run goes on.
//   imports: for runProgram's extra.imports (../runtime/wasi.mjs), started
//     for its host.started (the instance's exports). A finding ends the run:
//     the import throws a Finding {text, file, line}.
//   ended(result): runProgram's result, before the run's end is reported:
//     the leaks are noted where the program ended with status 0 (after an
//     exit(1) on wrong input no lesson frees its blocks, nor need it).
//   ofTrap(outcome, bytes): the Finding that a trap of the checked program
//     (its bytes) stands for: the engine's stack ran out, or the program
//     touched memory it does not have (../runtime/traps.mjs tells them);
//     null for another trap, which traps.mjs names.
//
// The place: the undefined-behaviour checks name their file and line; where
// that is not one of the lesson's files (the input library) and for the
// address checks, the last call that the lesson's code made (check_pc,
// calls.mjs) names it. file is the path from the project's root; the
// sentence names the file as the student sees it (06a.cpp).
import {CHECK_SECTION, readCheckInfo} from './info.mjs';
import {classify} from '../runtime/traps.mjs';

export const isChecked = (module) => WebAssembly.Module.customSections(module, CHECK_SECTION).length > 0;

export class Finding extends Error {
  constructor(text, where) {
    super(text);
    this.text = text;
    this.file = where ? where.file : null;
    this.line = where ? where.line : null;
  }
}

// 1 prvek, 2-4 prvky, 5 a více prvků (0 prvků).
export function plural(n, [one, few, many]) {
  const abs = Math.abs(n);
  return abs === 1 ? one : abs >= 2 && abs <= 4 ? few : many;
}
const elements = (n) => `${n} ${plural(n, ['prvek', 'prvky', 'prvků'])}`;
const bits = (n) => `${n} ${plural(n, ['bit', 'bity', 'bitů'])}`;
const baseName = (file) => file.split('/').at(-1);
const access = (write) => (write === null ? 'Přístup' : write ? 'Zápis' : 'Čtení');
const unquote = (text) => text.replace(/^'|'$/g, '');

// " na řádku 40 souboru 06a.cpp", or nothing where the place is unknown.
export function placeText(where) {
  return where ? ` na řádku ${where.line} souboru ${baseName(where.file)}` : '';
}
const sentence = (text, where) => new Finding(`${text}${placeText(where)}.`, where);

// The sentence of a bad access (runtime.c's check_memory) at where;
// fault: {kind, address, size, write, begin, extent, name, shape, site, freed}
// (shape [element size, count] of a named array, site and freed the places
// of the block's malloc and free).
export function memoryFinding(fault, where) {
  const {kind, write} = fault;
  switch (kind) {
    case 'stackOverflow': case 'globalOverflow':
      return sentence(arrayText(fault), where);
    case 'heapOverflow':
      return sentence(blockText(fault), where);
    case 'useAfterFree':
      return sentence(`${write ? 'Zápis do uvolněné paměti' : 'Čtení uvolněné paměti'}${blockHistory(fault, 'uvolněný')}`,
        where);
    case 'useAfterScope':
      return sentence(`${access(write)} proměnné \`${fault.name}\` po konci jejího bloku`, where);
    case 'nullAccess':
      return sentence(`${access(write)} přes nulový ukazatel`, where);
    case 'doubleFree':
      return sentence(`Druhé uvolnění téhož bloku${blockHistory(fault, 'poprvé uvolněný')}`, where);
    case 'badFree':
      return sentence('Uvolnění cizího ukazatele (nevrátil ho malloc)', where);
    default:
      return sentence(`${access(write)} přes neplatný ukazatel`, where);
  }
}

// "Čtení za koncem pole `pole` (index 20, pole má 20 prvků)".
function arrayText({address, write, begin, name, shape}) {
  const before = address < begin;
  const side = before ? 'před začátkem' : 'za koncem';
  if (!shape)
    return `${access(write)} ${side} proměnné \`${name ?? '?'}\``;
  const [element, count] = shape;
  const index = Math.floor((address - begin) / element);
  return `${access(write)} ${side} pole \`${name}\` (index ${index}, pole má ${elements(count)})`;
}

// "Čtení za koncem bloku z řádku 55 (index 3, blok má 3 prvky)": elements
// as large as the access.
function blockText({address, size, write, begin, extent, site}) {
  const side = address < begin ? 'před začátkem' : 'za koncem';
  const from = site ? ` z řádku ${site.line}` : '';
  const element = size > 0 && extent % size === 0 ? size : 1;
  const index = Math.floor((address - begin) / element);
  const unit = element === 1 ? `blok má ${extent} B` : `blok má ${elements(extent / element)}`;
  return `${access(write)} ${side} bloku paměti${from} (index ${index}, ${unit})`;
}

// " (blok z řádku 55, uvolněný na řádku 98)".
function blockHistory({site, freed}, freedWord) {
  const parts = [];
  if (site)
    parts.push(`blok z řádku ${site.line}`);
  if (freed)
    parts.push(`${freedWord} na řádku ${freed.line}`);
  return parts.length ? ` (${parts.join(', ')})` : '';
}

// The sentence of undefined behaviour (runtime.c's check_undefined).
export function undefinedFinding({kind, value, other, type}, where) {
  switch (kind) {
    case 'divideByZero':
      return sentence('Celočíselné dělení nulou', where);
    case 'divideOverflow':
      return sentence(`Celočíselné dělení přeteklo (nejmenší číslo typu ${type} děleno -1)`, where);
    case 'shift':
      return sentence(value < 0 ? `Posun o záporný počet bitů (${value})`
        : `Posun o ${bits(value)} (typ ${type} má ${bits(other)})`, where);
    case 'nullPointer':
      return sentence(`${value === 0 ? 'Čtení' : value === 1 ? 'Zápis' : 'Přístup'} přes nulový ukazatel`, where);
    case 'misaligned':
      return sentence(`Nezarovnaný ukazatel na typ ${type} (adresa není násobkem ${other})`, where);
    case 'missingReturn':
      return sentence('Funkce skončila bez příkazu return', where);
    case 'unreachable':
      return sentence('Program došel do nedosažitelného místa', where);
    case 'invalidValue':
      return sentence(`Neplatná hodnota typu ${type}`, where);
    case 'vlaBound':
      return sentence(`Délka pole není kladná (${value})`, where);
    case 'pointerOverflow':
      return sentence('Výpočet s ukazatelem přetekl', where);
    default:
      return sentence('Neplatný argument vestavěné funkce', where);
  }
}

export function recursionFinding(where, functionName) {
  const inside = functionName ? ` ve funkci \`${functionName}\`` : '';
  return sentence(`Příliš hluboká rekurze: došel zásobník${inside}`, where);
}

export const wrapNote = (type, where) => ({text: `Přetečení typu ${type} na řádku ${where.line}: výsledek se zalomil.`,
  file: where.file, line: where.line});
export const leakNote = (size, where) => ({
  text: `Neuvolněná paměť: ${size} B přidělených${placeText(where)}.`, file: where.file, line: where.line});

export function checkHost(module, note) {
  const info = readCheckInfo(module);
  if (!info)
    throw new Error('the program is not a checked build: it has no section kurz.check');
  let instance = null;
  const exports = () => instance;
  const memory = () => instance.memory;
  const lessons = new Set(info.lessons);
  const view = () => new DataView(memory().buffer);
  const callAt = (address) => {
    const call = address ? info.calls[address] : undefined;
    return call ? {file: info.files[call[0]], line: call[1], fn: info.functions[call[2]]} : null;
  };
  const lastCall = () => callAt(view().getUint32(exports().check_pc.value, true));
  const text = (pointer) => {
    if (!pointer)
      return null;
    const bytes = new Uint8Array(memory().buffer, pointer);
    return new TextDecoder().decode(bytes.subarray(0, bytes.indexOf(0)));
  };
  const placeOf = (file, line) => {
    const path = text(file);
    return path && lessons.has(path) ? {file: path, line} : lastCall();
  };
  const shapeOf = (kind, name, call) => {
    if (!name)
      return null;
    const own = call && call.fn.arrays[name];
    return kind === 'stackOverflow' ? own ?? null : own ?? info.globals[name] ?? null;
  };
  let wrapped = false;  // only the first wrap is noted
  const leaks = [];
  const check = {
    memory(kindName, address, size, write, begin, extent, name, site, freed) {
      const call = lastCall();
      const kind = text(kindName);
      const variable = text(name)?.split('::').at(-1) ?? null;  // a static local: "main(int, char**)::pole"
      throw memoryFinding({kind, address: address >>> 0, size, write, begin: begin >>> 0, extent,
        name: variable, shape: shapeOf(kind, variable, call), site: callAt(site >>> 0),
        freed: callAt(freed >>> 0)}, call);
    },
    undefined(kind, file, line, value, other, type) {
      throw undefinedFinding({kind: text(kind), value: Number(value), other: Number(other),
        type: type ? unquote(text(type)) : ''}, placeOf(file, line));
    },
    wrapped(file, line, type) {
      const where = placeOf(file, line);
      if (!where || wrapped)
        return;
      wrapped = true;
      note(wrapNote(unquote(text(type)), where));
    },
    leak(site, size) {
      const where = callAt(site >>> 0);
      if (where)
        leaks.push(leakNote(size >>> 0, where));
    },
    stack() {
      const call = lastCall();
      throw recursionFinding(call, call && call.fn.name);
    },
  };
  const ofTrap = (outcome, bytes) => {
    if (outcome.trap instanceof Finding)
      return outcome.trap;
    const kind = classify(outcome, bytes);
    const call = kind === 'stack' || kind === 'bounds' ? lastCall() : null;
    if (kind === 'stack')
      return recursionFinding(call, call && call.fn.name);
    return kind === 'bounds' ? memoryFinding({kind: 'wildAccess', write: null}, call) : null;
  };
  const ended = (result) => {  // runtime.c reports the latest block first
    if (result.status === 0)
      leaks.reverse().forEach(note);
  };
  return {imports: {check}, started: (given) => { instance = given; }, ofTrap, ended};
}
