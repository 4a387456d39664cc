// The stepping session (web/debug/session.mjs, values.mjs) under node, on
// lessons built for stepping by the page's toolchain at test time:
//   node session.mjs CASE --compiler DIR --library library.json
//     --flags flags.json --source DIR
// CASE: arrays, heap, records, calls, input, control, snapshots, edited. Each prints
// what it found wrong and exits 1 if anything was.
import fs from 'node:fs';
import path from 'node:path';
import v8 from 'node:v8';
import {check, shown} from '../../web/drivers.mjs';
import {commandLine, runNamedCase} from '../../wasi/support.mjs';
import {createToolchain} from '../../../web/compiler/toolchain.mjs';
import {loadBinaryen, loadClang, readFlags, readLibrary} from '../../../web/compiler/node.mjs';
import {createSession, SNAPSHOT_BYTES} from '../../../web/debug/session.mjs';
import {float128, formatG} from '../../../web/debug/values.mjs';

v8.setFlagsFromString('--no-liftoff');  // as node-run.mjs: the loops' code optimised
const args = commandLine(process.argv.slice(2), ['compiler', 'library', 'flags', 'source']);

const LESSONS = {
  funcreverse: ['arrays/funcreverse/C06b.cpp'],
  heapreverse: ['arrays/heapreverse/C06k.cpp'],
  heapreverseout: ['arrays/heapreverseout/C06l.cpp'],
  mirrorword: ['arrays/mirrorword/C06g.cpp'],
  overlaydemo: ['records/overlaydemo/C10a.cpp'],
  rootfinder1: ['records/rootfinder1/C09b.cpp'],
  tally4: ['procedural/tally4/C05g.cpp'],
  commondivisor: ['functions/commondivisor/C04b.cpp'],
  diskmover: ['procedural/diskmover/C05b.cpp'],
};
const INPUT_LIBRARY = ['input/vstup.h', 'input/vstup.cpp', 'input/cislo.h', 'input/cislo.cpp',
  'input/konzole.h', 'input/platforma.h'];

let toolchain = null;
async function compile(files) {
  toolchain ??= createToolchain({runClang: await loadClang(args.compiler),
    library: readLibrary(args.library), flags: readFlags(args.flags),
    loadBinaryen: () => loadBinaryen(args.compiler)});
  // node has no JSPI: the asyncify route, as in WebKit.
  const result = await toolchain.compileLesson(files, {debug: true, asyncify: true});
  if (!result.ok)
    throw new Error(`does not compile:\n${result.messages}`);
  return WebAssembly.compile(result.wasm);
}

const read = (file) => fs.readFileSync(path.join(args.source, file), 'utf8');
const sourceFiles = (list) => [...list, ...INPUT_LIBRARY]
  .filter((file) => fs.existsSync(path.join(args.source, file)))
  .map((file) => ({path: file, text: read(file)}));
const lesson = (name) => compile(sourceFiles(LESSONS[name]));

// The number of the line of file that holds text (the first such line).
function lineOf(file, text, source = read(file)) {
  const index = source.split('\n').findIndex((line) => line.includes(text));
  if (index < 0)
    throw new Error(`${file} has no line with ${text}`);
  return index + 1;
}

// A session on module with its transcript kept as the host sees it.
function open(module, input = null, options = {}) {
  const state = {transcript: '', waits: 0};
  const session = createSession(module, {
    update({from, text}) {
      state.transcript = state.transcript.slice(0, from) + text;
    },
    waiting() {
      state.waits++;
    },
  }, null, options);
  if (input !== null) {
    session.send(input);
    session.end();
  }
  return Object.assign(state, {session});
}

// Steps (action) until until(view) holds or the program ends.
async function stepUntil(session, until, action = 'step', limit = 20000) {
  let view = await session.command(action);
  for (let i = 0; i < limit && view.state === 'stopped' && !until(view); i++)
    view = await session.command(action);
  return view;
}

// The instances of programs made so far: a stop that needs a second run of
// the program (a replay) shows here.
let instances = 0;
const instantiate = WebAssembly.instantiate;
WebAssembly.instantiate = (...call) => {
  instances++;
  return instantiate.apply(WebAssembly, call);
};

const frameOf = (view, name) => view.frames.find((f) => f.function === name);
const variable = (values, name) => values.find((v) => v.name === name);
const texts = (values) => values.map((v) => v.text);

// funcreverse, mirrorword: arrays, pointers into them, char arrays; back.
async function arraysCase() {
  const file = LESSONS.funcreverse[0];
  const state = open(await lesson('funcreverse'), '5\n1\n2\n3\n4\n5\n');
  const {session} = state;
  let view = await session.command('start');
  const first = view;
  check(view.file === file && frameOf(view, 'main'), 'starts in main', shown(view.file));
  check(view.step === 1, 'the first statement of main is step 1', shown(view.step));
  check(view.globals.length === 0, 'in the lesson, the input library\'s globals are left out',
    shown(view.globals.map((g) => g.name)));
  // 'step' from the lesson runs over the calls of nextInt; a breakpoint in
  // it stops there all the same, and 'step' goes on inside it.
  const stops = [];
  view = await stepUntil(session, (v) => {
    stops.push(v);
    return v.frames[0].function === 'obratPole';
  });
  const inInput = stops.filter((v) => v.file.startsWith('input/'));
  check(inInput.length === 0 && stops.some((v) => v.line === lineOf(file, 'if (!nextInt(&p[i]))')),
    'step runs over the input library', shown(inInput.map((v) => `${v.file}:${v.line}`).slice(0, 3)));
  // 'back' retraces the stops of 'step', over the calls of nextInt too.
  const expected = stops.slice(Math.max(0, stops.length - 41), -1).reverse();
  const retraced = [];
  for (const _ of expected)
    retraced.push(await session.command('back'));
  check(retraced.every((v, i) => v.step === expected[i].step && v.line === expected[i].line),
    'back retraces the stops of step', shown(retraced.map((v, i) =>
      `${v.step}:${v.line} (step ${expected[i].step}:${expected[i].line})`).slice(0, 6)));
  // node-step.mjs steps every statement: the option library.
  const every = open(await lesson('funcreverse'), '5\n1\n2\n3\n4\n5\n', {library: true}).session;
  await every.command('start');
  const intoLibrary = await stepUntil(every, (v) => v.file.startsWith('input/'));
  check(intoLibrary.frames[0]?.function === 'nextInt', 'with the option library, step goes into nextInt',
    shown(`${intoLibrary.frames[0]?.function} ${intoLibrary.file}:${intoLibrary.line}`));
  view = await stepUntil(session, (v) => v.step === 1, 'back');
  check(view.step === 1 && view.line === first.line, 'back to step 1', shown([view.step, view.line]));
  view = await session.command('back');
  check(view.step === 1 && view.line === first.line, 'back at step 1 stays there', shown([view.step, view.line]));
  const vstup = 'input/vstup.cpp';
  session.breakpoints([`${vstup}:${lineOf(vstup, 'return ctiCislo(ctiRadekVstupu, jeCeleCislo, cislo)')}`]);
  view = await stepUntil(session, (v) => variable(frameOf(v, 'ctiPole')?.vars ?? [], 'i')?.text === '2', 'continue');
  check(view.frames[0].function === 'nextInt' && variable(view.frames[0].vars, 'cislo')?.text === '→ pole[2]',
    'cislo → pole[2]', shown(variable(view.frames[0].vars, 'cislo')));
  check(view.globals.some((g) => g.name === 'zaznam'), 'in input/, its globals are shown',
    shown(view.globals.map((g) => g.name)));
  session.breakpoints([]);
  view = await session.command('step');
  check(view.file.startsWith('input/') && view.frames[0].function !== 'nextInt',
    'step from input/ goes on into its functions', shown(`${view.frames[0].function} ${view.file}:${view.line}`));
  view = await stepUntil(session, (v) => v.frames[0].function === 'obratPole');
  check(view.frames.map((f) => f.function).join() === 'obratPole,main', 'frames obratPole, main',
    shown(view.frames.map((f) => f.function)));
  const p = variable(view.frames[0].vars, 'p');
  check(p?.text === '→ pole[0]' && p.target?.key === `${view.frames[1].key}.pole[0]`, 'p → pole[0]', shown(p));
  check(variable(view.frames[0].vars, 'delka_pole')?.text === '5', 'delka_pole is the count');
  check(variable(view.frames[0].vars, 'i')?.unset, 'i not yet written is unset');
  const pole = variable(frameOf(view, 'main').vars, 'pole');
  check(texts(pole.elements.slice(0, 5)).join() === '1,2,3,4,5' && pole.elements[5].text === '?',
    'pole as read, the rest unset', pole.text);
  const callStep = view.step;
  const made = instances;

  view = await session.command('out');
  const reversed = variable(frameOf(view, 'main').vars, 'pole');
  check(view.frames.length === 1 && texts(reversed.elements.slice(0, 5)).join() === '5,4,3,2,1',
    'after the call pole is reversed', reversed.text);
  check(reversed.elements[0].changed && !reversed.elements[2].changed, 'changed cells marked');
  view = await session.command('over');   // vypisPole writes
  check(state.transcript.includes('pole[0] = 5 '), 'the output of the call', shown(state.transcript));
  check(instances === made, 'out and over need no second run', `${instances - made} more`);

  view = await stepUntil(session, (v) => v.step < callStep, 'back');
  // A replay runs unseen: the caller's line must be found all the same.
  const call = lineOf(file, 'obratPole(pole, n);');
  check(view.frames.map((f) => `${f.function}:${f.line}`).join() === `main:${call}`, 'back to the call',
    shown(view.frames.map((f) => `${f.function}:${f.line}`)));
  view = await session.command('back');
  check(view.frames[0].function === 'ctiPole' && frameOf(view, 'main').line === lineOf(file, 'n = ctiPole('),
    'back into the last call, its caller at its line', shown(view.frames.map((f) => `${f.function}:${f.line}`)));
  const restored = variable(frameOf(view, 'main').vars, 'pole');
  check(texts(restored.elements.slice(0, 5)).join() === '1,2,3,4,5', 'back restores pole', restored.text);
  check(!state.transcript.includes('Vypis cisel'), 'back takes the output back', shown(state.transcript));

  const word = open(await lesson('mirrorword'));
  view = await word.session.command('start');
  view = await stepUntil(word.session, (v) => v.frames[0].function === 'jePalindrom');
  const text = variable(frameOf(view, 'main').vars, 'string');
  check(text?.string === 'Kobyla ma maly bok' && text.text === '"Kobyla ma maly bok"', 'the text', shown(text?.text));
  check(text.elements.length === 19 && text.elements[0].text === "'K'" && text.elements[18].text === "'\\0'",
    'the text as cells', shown(texts(text.elements)));
  check(variable(view.frames[0].vars, 'str')?.text === '→ string[0]', 'str → string[0]');
}

// heapreverse, heapreverseout: blocks, pointers into them, free.
async function heapCase() {
  const file = LESSONS.heapreverse[0];
  const {session} = open(await lesson('heapreverse'), '4\n1\n2\n3\n4\n');
  await session.command('start');
  session.breakpoints([`${file}:${lineOf(file, 'obratPole(p_pole, n);')}`]);
  let view = await session.command('continue');
  check(view.line === lineOf(file, 'obratPole(p_pole, n);'), 'stops at the breakpoint', shown(view.line));
  const [block] = view.heap;
  check(view.heap.length === 1 && block.label === 'halda 1' && block.size === 16
    && block.line === lineOf(file, 'std::malloc('), 'the block of n ints, its line', shown(view.heap));
  check(block && texts(block.value.elements).join() === '1,2,3,4', 'its cells', block?.value.text);
  const pointer = variable(view.frames[0].vars, 'p_pole');
  check(pointer?.text === '→ halda 1[0]' && pointer.target.key === 'h1[0]', 'p_pole → halda 1[0]', shown(pointer));

  view = await stepUntil(session, (v) => v.frames[0].function === 'vratPole');
  view = await session.command('over');  // free
  check(view.heap.length === 0, 'after free the block is gone', shown(view.heap));
  const dangling = variable(view.frames[0].vars, 'p_pole');
  check(dangling?.target?.freed === true, 'a pointer into the freed block is marked', shown(dangling));
  view = await session.command('out');
  check(view.frames[0].function === 'main' && variable(view.frames[0].vars, 'p_pole')?.text === 'NULL',
    'the lesson sets p_pole to NULL', shown(view.frames[0]));

  const out = LESSONS.heapreverseout[0];
  const second = open(await lesson('heapreverseout'), '4\n1\n2\n3\n4\n');
  await second.session.command('start');
  second.session.breakpoints([`${out}:${lineOf(out, 'for (i = 0; i < *delka; i++)')}`]);
  view = await second.session.command('continue');
  const pp = variable(view.frames[0].vars, 'pp_pole');
  check(view.frames[0].function === 'ctiPole2' && pp?.text === '→ p_pole'
    && pp.target.key === `${frameOf(view, 'main').key}.p_pole`, 'pp_pole → p_pole', shown(pp));
  check(variable(frameOf(view, 'main').vars, 'p_pole')?.text === '→ halda 1[0]', 'p_pole → the block');
  check(frameOf(view, 'main').line === lineOf(out, 'ctiPole2(&p_pole, &n, MAX_DELKA);'),
    'after continue the caller at its call', shown(frameOf(view, 'main').line));
}

// double as %g prints it; long double (binary128) by its 16 bytes, written
// as its high and low 64 bits.
const G_CASES = [[2.5, '2.5'], [1 / 3, '0.333333'], [100000, '100000'], [999999.5, '1e+06'],
  [123456789, '1.23457e+08'], [0.0001, '0.0001'], [0.00001234, '1.234e-05'], [-0, '-0'],
  [NaN, 'nan'], [-Infinity, '-inf'], [1e308 * 10, 'inf'], [5e-324, '4.94066e-324']];
const QUAD_CASES = [[0x3fff0000_00000000n, 0n, 1], [0x40004000_00000000n, 0n, 2.5],
  [0xbffd5555_55555555n, 0x55555555_55555555n, -1 / 3], [0x7fff0000_00000000n, 0n, Infinity],
  [0x00000000_00000000n, 1n, 0]];

function numbersCase() {
  for (const [x, text] of G_CASES)
    check(formatG(x) === text, `%g of ${x}`, shown(formatG(x)));
  for (const [high, low, x] of QUAD_CASES) {
    const data = new DataView(new ArrayBuffer(16));
    data.setBigUint64(0, low, true);
    data.setBigUint64(8, high, true);
    check(float128(data, 0) === x, `long double ${high.toString(16)}`, shown(float128(data, 0)));
  }
}

// overlaydemo, rootfinder1: unions with their bytes, a static record.
async function recordsCase() {
  numbersCase();
  const file = LESSONS.overlaydemo[0];
  const {session} = open(await lesson('overlaydemo'));
  await session.command('start');
  // After each assignment: the union, the bytes its members share, and
  // its text (the members of an unnamed member among its own).
  const cases = [
    ['uab.a = 1;', 'uab', [1, 0, 0, 0], '{a = 1, b = 1}'],
    ['u1.a = 0x12345678;', 'u1', [0x78, 0x56, 0x34, 0x12, 0, 0, 0, 0],
      "{a = 305419896, b = 0, b1 = 'x', b2 = 'V', b3 = '4', b4 = '\\x12'}"],
    ['u2.intx.x1 = static_cast<int>(0x87654321);', 'u2', [0x21, 0x43, 0x65, 0x87, 0, 0, 0, 0]],
    ['u2.intx.x2 = 0x00AB00CD;', 'u2', [0x21, 0x43, 0x65, 0x87, 0xcd, 0x00, 0xab, 0x00]],
    ['*u3.px1 = 10;', 'u3', [0xe0, 0xff, 0x0f, 0x00], '{px1 = → x, px2 = → x, px3 = → x}'],
    ['pu4->x2 = 55;', 'u4', [55, 0, 0, 0], '{x1 = 55, x2 = 55, x3 = 55}'],
  ];
  let view = null;
  for (const [statement, name, bytes, text] of cases) {
    const line = lineOf(file, statement);
    if (view?.line !== line)
      view = await stepUntil(session, (v) => v.line === line);
    view = await session.command('step');
    const union = variable(view.globals, name);
    // u3 holds the address of main's x, wherever the stack put it.
    const shared = name === 'u3' ? union?.bytes.length === 4 : JSON.stringify(union?.bytes) === JSON.stringify(bytes);
    check(union && shared && (!text || union.text === text), `${name} after ${statement}`,
      shown([union?.bytes, union?.text]));
  }
  view = await stepUntil(session, () => false, 'continue');
  check(view.state === 'ended' && view.status === 0, 'overlaydemo ends with 0');

  const roots = LESSONS.rootfinder1[0];
  const second = open(await lesson('rootfinder1'), '1\n-3\n2\n');
  await second.session.command('start');
  second.session.breakpoints([`${roots}:${lineOf(roots, 'return &koreny;')}`]);
  const stop = await second.session.command('continue');
  const koreny = variable(stop.statics, 'koreny');
  check(koreny?.text === '{re1 = 2, im1 = 0, re2 = 1, im2 = 0}' && koreny.key === 's.koreny',
    'the static record koreny', shown(koreny));
}

// tally4, diskmover: pointers to functions, recursion.
async function callsCase() {
  const {session} = open(await lesson('tally4'), '1\n1\n3\n9\n4\n0\n');
  const view = await session.command('start');
  const names = ['→ konec', '→ zvetsi', '→ zmensi', '→ nastav', '→ hodnota'];
  for (const [name, field] of [['counter', 'operation'], ['citac', 'operace']]) {
    const table = variable(view.globals, name)?.fields.find((f) => f.name === field);
    check(table && texts(table.elements).join() === names.join(), `${name}.${field} by function name`,
      shown(table?.text));
  }
  const ended = await stepUntil(session, () => false, 'continue');
  check(ended.state === 'ended' && ended.status === 0, 'tally4 ends with 0', shown(ended));

  const hanoi = open(await lesson('diskmover'), '3\n');
  await hanoi.session.command('start');
  let deepest = null;
  for (let v = await hanoi.session.command('step'); v.state === 'stopped'; v = await hanoi.session.command('step'))
    if (v.frames[0].function === 'prenesVez' && (!deepest || v.frames.length > deepest.frames.length))
      deepest = v;
  const heights = deepest.frames.filter((f) => f.function === 'prenesVez')
    .map((f) => variable(f.vars, 'vyska')?.text);
  check(heights.join() === '0,1,2,3' && deepest.frames.at(-1).function === 'main',
    'the frames of the recursion at its deepest', shown(deepest.frames.map((f) => f.function)));
  const line = lineOf(LESSONS.diskmover[0], 'prenesVez(vyska - 1, odkud, pomoci, kam);');
  check(deepest.frames.slice(1, -1).every((f) => f.line === line), 'each caller at its call', shown(deepest.frames.map((f) => f.line)));
  await twoCallsCase();
}

// Two calls in one statement, and an allocation after a call in another:
// each stop after 'continue' knows the caller's statement and the block's
// line at once, with no second run.
const TWO_CALLS = '#include <cstdio>\n#include <cstdlib>\n'
  + 'int dvakrat(int x)\n{\n    return 2 * x;\n}\n'
  + 'int main()\n{\n'
  + '    int *p = static_cast<int *>(std::malloc(sizeof(int) * dvakrat(2)));\n'
  + '    std::printf("%d %d\\n", dvakrat(1), dvakrat(2));\n'
  + '    std::free(p);\n}\n';

async function twoCallsCase() {
  const file = 'lesson/dvakrat.cpp';
  const {session} = open(await compile([{path: file, text: TWO_CALLS}]));
  await session.command('start');
  session.breakpoints([`${file}:5`]);
  const made = instances;
  const callers = [];
  let view = await session.command('continue');
  for (; view.state === 'stopped'; view = await session.command('continue'))
    callers.push(`${frameOf(view, 'main').line} ${view.heap.map((b) => b.line).join()}`);
  check(callers.join() === '9 ,10 9,10 9', 'each stop: main at its call, the block at its line',
    shown(callers));
  check(instances === made, 'the stops after continue need no second run', `${instances - made} more`);
}

// What a command gives, or null after ms.
const within = (promise, ms) => Promise.race([promise,
  new Promise((resolve) => setTimeout(() => resolve(null), ms))]);

// A read waits for its line; the echo stands where the program read it.
async function inputCase() {
  const state = open(await lesson('funcreverse'));
  const {session} = state;
  await session.command('start');
  let done = false;
  const pending = session.command('continue').then((v) => {
    done = true;
    return v;
  });
  for (let i = 0; i < 500 && state.waits === 0; i++)
    await new Promise((resolve) => setTimeout(resolve, 10));
  check(state.waits === 1, 'waiting() is called once', String(state.waits));
  check(!done && state.transcript.endsWith('Zadejte pocet cisel = '), 'waits at the prompt', shown(state.transcript));
  session.send('3\n7\n8');
  session.send('\n9\n');
  const view = await within(pending, 10000);
  check(view?.state === 'ended' && view.status === 0, 'runs on with the lines sent');
  check(state.transcript.includes('Zadejte pocet cisel = 3\n') && state.transcript.includes('pole[0] = 9 '),
    'the lines echoed where read', shown(state.transcript));

  const early = open(await lesson('funcreverse'));
  early.session.send('2\n1\n2\n3\n');  // one line too many
  await early.session.command('start');
  const stop = await stepUntil(early.session, (v) => v.frames[0].function === 'obratPole');
  check(stop.queued.join('') === '3\n', 'the line not read is queued', shown(stop.queued));
  // Back to before the second number was read: its line is queued again.
  const back = await stepUntil(early.session, (v) => v.frames[0].function === 'ctiPole'
    && variable(v.frames[0].vars, 'i')?.text === '1' && v.line === lineOf(LESSONS.funcreverse[0], 'if (!nextInt(&p[i]))'), 'back');
  check(back.queued.join('') === '2\n3\n', 'back puts the lines read after it back', shown(back.queued));
}

// Breakpoints, continue, interrupt of an endless loop, back after many steps.
const ENDLESS = '#include <cstdio>\n'
  + 'int main()\n{\n    int krok = 0;\n    std::printf("start\\n");\n'
  + '    for (;;) {\n        krok++;\n    }\n}\n';

async function controlCase() {
  const file = 'lesson/nekonecno.cpp';
  const state = open(await compile([{path: file, text: ENDLESS}]));
  const {session} = state;
  await session.command('start');
  session.breakpoints([`${file}:7`]);
  let view = await session.command('continue');
  check(view.line === 7 && variable(view.frames[0].vars, 'krok')?.text === '0', 'the breakpoint', shown(view.line));
  view = await session.command('continue');
  check(view.line === 7 && variable(view.frames[0].vars, 'krok')?.text === '1', 'the next round', shown(view));
  session.breakpoints([]);
  const started = performance.now();
  const running = session.command('continue');
  await new Promise((resolve) => setTimeout(resolve, 300));
  check(state.transcript === 'start\n', 'the output came while it runs', shown(state.transcript));
  session.interrupt();
  view = await within(running, 5000);
  if (!check(view, 'interrupt is heard'))
    return;
  const interrupted = performance.now() - started;
  const krok = Number(variable(view.frames[0].vars, 'krok')?.text);
  check(view.state === 'stopped' && view.file === file && krok > 1e6, 'interrupt stops where it is', shown(view));
  check(interrupted < 1000, 'interrupt is heard at once', `${Math.round(interrupted)} ms`);
  const before = view.step;
  const growing = () => {
    const {reads, marks, transcript, heap} = session.held;
    return JSON.stringify({reads, marks, transcript, heap});
  };
  const held = growing();
  const backStarted = performance.now();
  view = await session.command('back');
  const backMs = performance.now() - backStarted;
  const after = Number(variable(view.frames[0].vars, 'krok')?.text);
  check(view.step === before - 1 && (after === krok || after === krok - 1), 'back after many steps',
    `${before} -> ${view.step}, krok ${krok} -> ${after}`);
  check(growing() === held, 'what the session holds did not grow', `${held} -> ${growing()}`);
  console.log(`${before} steps; back ${Math.round(backMs)} ms`);
}

// Snapshots: after a long run 'back' starts from one, and every view is the
// one that a replay from the start gives (a session that keeps none), the
// transcript too. ROUNDS' block of 12 MB makes each snapshot about 13 MB:
// three of them are over the bound (32 MB), so that they are thinned, and
// the block lies above the memory that the program had at its first stop.
// Its twenty rounds run 1.2 * 10^8 statements.
const ROUNDS = '#include <cstdio>\n#include <cstdlib>\n'
  + 'int main()\n{\n    int n, x;\n    std::scanf("%d", &n);\n'
  + '    int *p = static_cast<int *>(std::calloc(n, sizeof(int)));\n'
  + '    for (int kolo = 0; kolo < 20; kolo++) {\n'
  + '        std::scanf("%d", &x);\n'
  + '        for (int i = 0; i < n; i++)\n'
  + '            p[i] = p[i] * 3 + x + i;\n'
  + '        std::printf("kolo %d: %d %d\\n", kolo, p[0], p[n - 1]);\n'
  + '    }\n    std::free(p);\n}\n';

// Runs the commands (an action, or a list of breakpoints) in a session with
// snapshots and in one without, and checks that they agree; returns the
// first one's views and how many of its backs started from a snapshot, how
// many snapshots it held at most and their bytes.
async function againstReplay(module, input, script, what) {
  const sessions = [open(module, input), open(module, input, {snapshots: 0})];
  let fromSnapshot = 0, kept = 0, bytes = 0;
  const seen = [];
  for (const [i, action] of script.entries()) {
    const views = [];
    for (const state of sessions) {
      if (Array.isArray(action))
        state.session.breakpoints(action);
      else
        views.push(await state.session.command(action));
    }
    seen.push(views[0]);
    if (Array.isArray(action))
      continue;
    const [snapshots, plain] = sessions;
    const same = JSON.stringify(views[0]) === JSON.stringify(views[1]);
    check(same && snapshots.transcript === plain.transcript,
      `${what}: ${action} (${i}) as replayed from the start`, same ? shown(snapshots.transcript.slice(-80))
        : shown([views[0].step, views[1].step, views[0].line, views[1].line]));
    const held = snapshots.session.held;
    if (action === 'back' && held.replayedFrom > 0)
      fromSnapshot++;
    kept = Math.max(kept, held.snapshots);
    bytes = Math.max(bytes, held.snapshotBytes);
  }
  return {fromSnapshot, kept, bytes, seen};
}

// A view's facts, not what changed since the view before it nor the line
// that ran last (unknown after 'continue').
const facts = (view) => JSON.stringify(view,
  (key, value) => (key === 'changed' || key === 'last' ? undefined : value));

async function snapshotsCase() {
  // commondivisor with 1 and 33333334: nsd runs 10^8 statements. The last
  // backs go from the end into nsd again, from the snapshot of the first.
  const divisor = LESSONS.commondivisor[0];
  const call = lineOf(divisor, 'delitel = nsd(m, n);');
  const result = await againstReplay(await lesson('commondivisor'), '1\n33333334\n',
    [[`${divisor}:${call}`, `${divisor}:${call + 1}`], 'start', 'continue', 'continue', 'back', 'back', 'step',
      'continue', 'continue', 'back', 'back', 'back', 'back', 'back', 'back'], 'commondivisor');
  check(result.fromSnapshot === 8, 'each back after the long call starts from a snapshot',
    shown(result.fromSnapshot));

  const file = 'lesson/kola.cpp';
  const module = await compile([{path: file, text: ROUNDS}]);
  const input = `3000000\n${Array.from({length: 21}, (_, i) => `${i + 1}\n`).join('')}`;
  const [read, write] = ['std::scanf("%d", &x);', 'std::printf("kolo']
    .map((text) => `${file}:${lineOf(file, text, ROUNDS)}`);
  // Back over a read (its line queued again) early and late in the run;
  // continue to the end, and back from there.
  const {seen, ...kept} = await againstReplay(module, input, [[read, write], 'start', 'continue', 'continue',
    'continue', 'step', 'back', [read], 'continue', 'continue', 'continue', 'continue', 'continue', 'step', 'back',
    'continue', [], 'continue', 'back', 'back', 'step', 'continue', 'back'], 'ROUNDS');
  check(facts(seen[6]) === facts(seen[4]) && facts(seen[14]) === facts(seen[12]),
    'back after a step shows the view before it', shown([seen[12].step, seen[14].step]));
  check(seen[14].queued[0] === '7\n' && seen[13].queued[0] === '8\n', 'back over a read queues its line again',
    shown(seen[14].queued));
  check(kept.fromSnapshot === 4, 'the backs late in the run start from snapshots', shown(kept.fromSnapshot));
  check(kept.kept >= 2 && kept.bytes <= SNAPSHOT_BYTES, 'the snapshots stay within their bound', shown(kept));
}

// An edited lesson: a local that the lesson did not have, unset until written.
async function editedCase() {
  const file = LESSONS.funcreverse[0];
  const text = read(file)
    .replace('    int x;\n', '    int x;\n    int posledni;\n')
    .replace('        p[delka_pole - 1 - i] = x;\n', '        p[delka_pole - 1 - i] = x;\n        posledni = x;\n');
  const {session} = open(await compile(sourceFiles([]).concat([{path: file, text}])), '3\n4\n5\n6\n');
  await session.command('start');
  let view = await stepUntil(session, (v) => v.frames[0].function === 'obratPole');
  const unset = variable(view.frames[0].vars, 'posledni');
  check(unset?.text === '?' && unset.unset, 'the new local is unset', shown(unset));
  const line = lineOf(file, 'posledni = x;', text);
  view = await stepUntil(session, (v) => v.line === line);
  view = await session.command('step');
  const written = variable(view.frames[0].vars, 'posledni');
  check(written?.text === '4' && written.changed && !written.unset, 'written, and marked changed', shown(written));
}

const cases = {arrays: arraysCase, heap: heapCase, records: recordsCase, calls: callsCase,
  input: inputCase, control: controlCase, snapshots: snapshotsCase, edited: editedCase};
await runNamedCase(cases, args._[0]);
