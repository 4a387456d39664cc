// What stopped a program, in one Czech sentence for each kind of failure,
// the same in Chromium, Firefox and WebKit (the page shows it after
// "Program skončil chybou: ").
//
// The kind comes first from the program itself: the instruction at the
// module offset that the engine's stack names (Chromium and Firefox give
// one; WebKit names only the function), and the function it is in; else
// from the engine's message, whose texts differ between the engines (the
// table MESSAGES has each engine's). The stack pointer then tells an
// exhausted stack from a wild pointer (the stack is first in memory: an
// overflow runs below address 0), and a failed memory.grow tells that the
// memory ran out (instrument.mjs keeps both in exported globals).
import {functionAt, functionName, instructionAt} from './binary.mjs';
import {NeedsSuspending} from './wasi.mjs';

export const SENTENCES = {
  abort: 'program byl násilně ukončen (abort).',
  endless: 'program by nikdy neskončil: překladač nahradil nekonečný cyklus nebo nekonečnou '
    + 'rekurzi chybou (C++ smí předpokládat, že cyklus bez vedlejších účinků skončí).',
  stack: 'došel zásobník, nejspíš kvůli nekonečné rekurzi.',
  memory: 'programu došla paměť.',
  divideByZero: 'celé číslo se dělilo nulou.',
  divideOverflow: 'celočíselné dělení přeteklo (nejmenší číslo typu děleno -1).',
  conversion: 'reálné číslo se nevešlo do celočíselného typu.',
  bounds: 'program sáhl mimo svou paměť (špatný ukazatel nebo index mimo pole).',
  functionPointer: 'program zavolal funkci přes špatný ukazatel na funkci.',
  broken: 'soubor programu je poškozený.',
  unsupported: 'tento prohlížeč neumí pozastavit program, který čeká na vstup.',
};
// The run worker itself did not start (or broke).
export const START_FAILURE = 'program se nepodařilo spustit.';

// Each engine's messages (V8, SpiderMonkey, JavaScriptCore), by kind.
export const MESSAGES = [
  ['stack', /maximum call stack size exceeded|too much recursion/i],
  ['divideByZero', /divide by zero|division by zero|remainder by zero/i],
  ['divideOverflow', /divide result unrepresentable|integer overflow/i],
  ['conversion', /float unrepresentable|invalid conversion to integer|out of bounds trunc/i],
  ['functionPointer', /table index is out of bounds|null function|signature mismatch|indirect call|call_indirect|bad signature|null table entry/i],
  ['bounds', /memory access out of bounds|index out of bounds|out of bounds memory access/i],
  ['abort', /unreachable/i],
];

function kindFromMessage(text) {
  for (const [kind, pattern] of MESSAGES)
    if (pattern.test(text))
      return kind;
  return null;
}

// The innermost WebAssembly frame of an engine's stack: {func, offset}
// (offset null where the engine gives none).
//   V8:      at wasm://wasm/0001270e:wasm-function[9]:0x3b1
//            at program.wasm.deep(int) (wasm://wasm/program.wasm-0004e5e2:wasm-function[63]:0xc097)
//   Firefox: @blob:null/5ed060e5-… line 675 > WebAssembly.compile:wasm-function[9]:0x3b1
//   WebKit:  9@<?>:wasm-function[9]   or, with names,   abort@program.wasm:wasm-function[28]
export function innermostFrame(stack) {
  for (const line of String(stack || '').split('\n')) {
    const found = /wasm-function\[([^\]]+)\](?::0x([0-9a-f]+))?/i.exec(line);
    if (found)
      return {func: /^\d+$/.test(found[1]) ? Number(found[1]) : found[1],
        offset: found[2] === undefined ? null : parseInt(found[2], 16)};
  }
  return null;
}

// What the instruction at the trap tells, or null.
function kindFromInstruction(instruction) {
  if (!instruction)
    return null;
  const {op, sub} = instruction;
  if (op === 0x00)
    return 'abort';
  if (op === 0x11 || op === 0x13)
    return 'functionPointer';
  if ((op >= 0x28 && op <= 0x3e) || (op === 0xfc && sub >= 8 && sub <= 11))
    return 'bounds';
  if (op === 0x6e || op === 0x6f || op === 0x70 || op === 0x80 || op === 0x81 || op === 0x82)
    return 'divideByZero';  // unsigned division and remainders trap only on zero
  if (op >= 0xa8 && op <= 0xb1)
    return 'conversion';
  return null;  // a signed division (by zero, or the least number by -1): the message tells
}

// The C and C++ libraries' own functions: an unreachable there is an abort
// (abort itself, which std::terminate and a pure virtual call end in); in
// the program's own code it is what the optimiser made of a loop or a
// recursion without end. The name section's names are demangled
// ("down(int)"), a C function's have no parentheses; without names, an
// abort is the likelier. Optimised after the asyncify pass, main is inlined
// into _start (abort must then be kept from being inlined there too).
const PROGRAM_ENTRY = /^(_start|main|__original_main|__main_void|__main_argc_argv)$/;
const LIBRARY = /^(std::|__cxxabiv1::|__cxa|operator (new|delete)|_ZNSt|_ZSt|_ZN10__cxxabiv1|_Zn[wa]|_Zd[la])/;

export function isProgramFunction(name) {
  if (typeof name !== 'string')
    return false;
  return PROGRAM_ENTRY.test(name)
    || ((name.includes('(') || name.startsWith('_Z')) && !LIBRARY.test(name));
}

// The instruction at the frame's offset and the name of its function, as
// far as the program's bytes tell them.
function locate(frame, bytes) {
  const found = {instruction: null, name: null};
  if (!frame || !bytes)
    return found;
  try {
    if (frame.offset !== null)
      found.instruction = instructionAt(bytes, frame.offset);
    const func = frame.offset !== null ? functionAt(bytes, frame.offset) : frame.func;
    found.name = typeof func === 'number' ? functionName(bytes, func) : func;
  } catch {
    return {instruction: null, name: null};  // not this program's frame: the message decides
  }
  return found;
}

// The kind of the outcome {trap, stackPointer, growFailed} of wasi.mjs's
// runProgram, for the program's bytes; null when nothing tells.
export function classify({trap, stackPointer, growFailed}, bytes) {
  if (trap instanceof WebAssembly.CompileError || trap instanceof WebAssembly.LinkError)
    return 'broken';
  if (trap instanceof NeedsSuspending)
    return 'unsupported';
  const text = String(trap && trap.message || trap);
  const fromMessage = kindFromMessage(text);
  if (fromMessage === 'stack')  // the engine's own stack: where it ran out says nothing
    return 'stack';
  const {instruction, name} = locate(innermostFrame(trap && trap.stack), bytes);
  const kind = kindFromInstruction(instruction) ?? fromMessage;
  if (growFailed && (kind === 'abort' || kind === 'bounds' || kind === null))
    return 'memory';
  if (kind === 'bounds' && typeof stackPointer === 'number' && stackPointer < 0)
    return 'stack';
  if (kind === 'abort' && isProgramFunction(name))
    return 'endless';
  return kind;
}

// The sentence for the outcome; an unknown failure quotes the engine.
export function describeOutcome(outcome, bytes) {
  const kind = classify(outcome, bytes);
  if (kind)
    return SENTENCES[kind];
  const text = String(outcome.trap && outcome.trap.message || outcome.trap).replace(/\.+$/, '');
  return `chyba za běhu (${text}).`;
}
