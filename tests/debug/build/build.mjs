// The build for stepping under node: node build.mjs CASE --compiler DIR
//   --library library.json --flags flags.json --source DIR
// CASE:
//   run      the fixture and six lessons, built for stepping, run to their
//            end with the hooks answering as a session that does not stop
//            (budget 2^30, step 0) and as one that stops at every
//            statement: the plain build's output, enter and leave
//            balanced, every hook on a line of a course file that holds a
//            statement, debug_hook naming the statement at hand, a
//            loop's condition hooked on every round, the allocations
//            through debug.malloc and debug.free;
//   info     the debug info's functions, variables, types and table slots
//            against what the sources declare;
//   refused  a program without DWARF and one with hooks already.
// Each prints what it found wrong and exits 1 if anything was.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {check, shown} from '../../web/drivers.mjs';
import {commandLine, keepingLinked, lineReader, runNamedCase} from '../../wasi/support.mjs';
import {runProgram} from '../../../web/runtime/wasi.mjs';
import {addHooks} from '../../../web/debug/hooks.mjs';
import {readInfo} from '../../../web/debug/info.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const args = commandLine(process.argv.slice(2), ['compiler', 'library', 'flags', 'source']);
const dialogues = JSON.parse(fs.readFileSync(path.join(here, '..', 'lessons', 'dialogues.json'), 'utf8'));
const FIXTURE = 'lesson/fixture.cpp';

// Lessons by program: their files from the project's root. tally4 ends
// through exit() in its function konec, two frames deep.
const OPEN_AT_EXIT = {tally4: 2};
const LESSONS = {
  funcreverse: ['arrays/funcreverse/C06b.cpp'],
  heapreverse: ['arrays/heapreverse/C06k.cpp'],
  overlaydemo: ['records/overlaydemo/C10a.cpp'],
  tally4: ['procedural/tally4/C05g.cpp'],
  rootfinder: ['records/rootfinder/C09a.cpp'],
  rootfinder1: ['records/rootfinder1/C09b.cpp'],
  diskmover: ['procedural/diskmover/C05b.cpp'],
  matrixtotal: ['arrays/matrixtotal/C06e.cpp'],
};

// The toolchain, with clang's linked program kept (before the hooks).
async function compiler() {
  const {toolchain, linked} = await keepingLinked(args);
  return async (files, options) => {
    const result = await toolchain.compileLesson(files, options);
    if (!result.ok || result.messages !== '')
      throw new Error(`${files[0].path} does not compile cleanly:\n${result.messages}`);
    return {wasm: result.wasm, linked: linked()};
  };
}

const lessonFiles = (paths) => paths.map((file) => ({
  path: file, text: fs.readFileSync(path.join(args.source, file), 'utf8')}));
const fixtureFiles = () => [{path: FIXTURE, text: fs.readFileSync(path.join(here, 'fixture.cpp'), 'utf8')}];
const sourceLines = (file) => fs.readFileSync(
  file === FIXTURE ? path.join(here, 'fixture.cpp') : path.join(args.source, file), 'utf8').split('\n');

// Runs a program with input to its end. With stopEverywhere the hooks
// answer as a session that steps each statement (budget 1), else as one
// that lets it run (budget 2^30, step 0), with breakpoints on the lines
// given (indexes into info.lines). Gives the output, the status, the
// hooks in the order they were passed, and what enter, leave and the
// allocation hooks saw.
async function run(wasm, input, {stopEverywhere = false, breakpoints = []} = {}) {
  const module = await WebAssembly.compile(wasm);
  const budget = stopEverywhere ? 1 : 2 ** 30;
  let exports = null;
  const output = [], passed = [], entered = [], allocations = [];
  let depth = 0, deepest = 0, unbalanced = false, misnamed = 0;
  const host = {
    read: lineReader(input),
    wait: () => Promise.resolve(),
    write(fd, data) {
      output.push(...data);
      return 0;
    },
    started(e) {
      exports = e;
      if (exports.debug_budget)  // not in the plain build
        exports.debug_budget.value = budget;
      for (const n of breakpoints)
        exports[`debug_line_${n}`].value = 1;
    },
  };
  const debug = {
    enter(fid) {
      entered.push(fid);
      deepest = Math.max(deepest, ++depth);
    },
    local() {},
    step(hook) {
      passed.push(hook);
      if (exports.debug_hook.value !== hook)
        misnamed++;
      exports.debug_budget.value = budget;
      return 0;
    },
    pause() {},
    leave() {
      if (--depth < 0)
        unbalanced = true;
    },
    malloc(size) {
      const address = exports.debug_malloc(size);
      allocations.push(['malloc', size, address]);
      return address;
    },
    calloc: (count, size) => exports.debug_calloc(count, size),
    realloc: (address, size) => exports.debug_realloc(address, size),
    free(address) {
      allocations.push(['free', address]);
      exports.debug_free(address);
    },
  };
  const result = await runProgram(module, host, {imports: {debug}, suspending: ['debug.pause']});
  return {...result, output: new TextDecoder().decode(Uint8Array.from(output)), info: readInfo(module),
    passed, entered, allocations, depth, deepest, unbalanced, misnamed, memory: exports.memory};
}

async function plainRun(build, files, input) {
  const {wasm} = await build(files, {asyncify: true});
  return run(wasm, input);
}

// A line that a hook may stand on: code, or the closing brace where a
// function returns; not blank, not a comment, not an opening brace alone.
function isStatementLine(text) {
  const code = text.replace(/\/\/.*$/, '').trim();
  return code !== '' && code !== '{' && !code.startsWith('/*') && !code.startsWith('#');
}

function checkHooks(what, info, passed) {
  for (const [lineIndex] of info.hooks) {
    const [file, line] = info.lines[lineIndex];
    const text = sourceLines(info.files[file])[line - 1];
    check(text !== undefined && isStatementLine(text), `${what}: a hook on ${info.files[file]}:${line}`,
      `  the line is ${shown(text)}`);
  }
  check(passed.every((hook) => hook >= 0 && hook < info.hooks.length), `${what}: every hook passed is known`);
  const lines = new Set(info.lines.map(([file, line]) => `${info.files[file]}:${line}`));
  check(lines.size === info.lines.length, `${what}: each line once in lines`);
}

function checkRun(what, stepped, plain, open = 0) {
  check(stepped.status === plain.status && stepped.output === plain.output,
    `${what}: the output and status of the plain build`,
    `  plain ${plain.status} ${shown(plain.output.slice(0, 300))}\n  stepped ${stepped.status} `
    + shown(stepped.output.slice(0, 300)));
  check(!stepped.unbalanced && stepped.depth === open, `${what}: enter and leave balanced`,
    `  depth at the end ${stepped.depth}${stepped.unbalanced ? ', below zero on the way' : ''}`);
}

// The lines that the hooks passed, as "file:line".
const passedLines = (info, passed) => passed.map((hook) => {
  const [file, line] = info.lines[info.hooks[hook][0]];
  return `${info.files[file]}:${line}`;
});

async function runCase() {
  const build = await compiler();
  const cases = [['fixture', fixtureFiles(), ''],
    ...Object.entries(LESSONS).map(([program, files]) => [program, lessonFiles(files), dialogues[program]])];
  for (const [what, files, input] of cases) {
    const {wasm} = await build(files, {asyncify: true, debug: true});
    const plain = await plainRun(build, files, input);
    const running = await run(wasm, input);
    checkRun(`${what} running`, running, plain, OPEN_AT_EXIT[what]);
    check(running.passed.length <= 1, `${what} running: step called once the budget ran out only`,
      `  ${running.passed.length} calls`);
    const stepping = await run(wasm, input, {stopEverywhere: true});
    checkRun(`${what} stopping at every statement`, stepping, plain, OPEN_AT_EXIT[what]);
    checkHooks(what, stepping.info, stepping.passed);
    check(stepping.misnamed === 0, `${what}: debug_hook names the statement at hand at every step`,
      `  ${stepping.misnamed} steps where it did not`);
    const main = stepping.info.functions.findIndex((f) => f.name === 'main');
    check(stepping.entered.includes(main), `${what}: main entered`);
  }

  // The fixture's loop: its condition (line WHILE) hooked on every round,
  // k = 3: four times; the recursion hloubka(4) five frames below main.
  const source = sourceLines(FIXTURE);
  const lineOf = (text) => `${FIXTURE}:${source.findIndex((l) => l.includes(text)) + 1}`;
  const {wasm} = await build(fixtureFiles(), {asyncify: true, debug: true});
  const stepping = await run(wasm, '', {stopEverywhere: true});
  const lines = passedLines(stepping.info, stepping.passed);
  const rounds = lines.filter((l) => l === lineOf('while (k > 0)')).length;
  check(rounds === 4, 'fixture: the while loop\'s condition stopped at on every round', `  ${rounds} times`);
  check(stepping.deepest === 6, 'fixture: hloubka(4) five frames deep below main', `  ${stepping.deepest}`);
  const fid = (name) => stepping.info.functions.findIndex((f) => f.name === name);
  check(fid('nikdy') >= 0 && !stepping.entered.includes(fid('nikdy')),
    'fixture: nikdy, never called, has its entry and is not entered');
  const [malloc, free] = stepping.allocations;
  check(stepping.allocations.length === 2 && malloc[0] === 'malloc' && malloc[1] === 16
    && free[0] === 'free' && free[1] === malloc[2],
  'fixture: the block of 4 ints through debug.malloc and back through debug.free',
  `  ${shown(stepping.allocations)}`);

  // A breakpoint on the loop's body k--: step called there, three times,
  // and nowhere else.
  const body = stepping.info.lines.findIndex(([file, line]) =>
    `${stepping.info.files[file]}:${line}` === lineOf('k--;'));
  const stopped = await run(wasm, '', {breakpoints: [body]});
  const stops = passedLines(stopped.info, stopped.passed);
  check(stops.length === 3 && stops.every((l) => l === lineOf('k--;')),
    'fixture: a breakpoint on k--; stops there on each of three rounds only', `  ${shown(stops)}`);

  // The fixture's table operace: the slots that its pointers hold name
  // dvakrat and trikrat.
  const operace = stepping.info.globals.find((g) => g.name === 'operace');
  const slots = Array.from(new Int32Array(stepping.memory.buffer, operace.location.address, 2));
  check(slots.map((slot) => stepping.info.functions[stepping.info.table[slot]]?.name).join(' ')
    === 'dvakrat trikrat', 'fixture: the table slots in operace name dvakrat and trikrat',
  `  slots ${slots}, table ${shown(stepping.info.table)}`);

  // heapreverse: its block of n ints (n = 4) through the hooks, freed.
  const heap = await run((await build(lessonFiles(LESSONS.heapreverse), {asyncify: true, debug: true})).wasm,
    dialogues.heapreverse);
  const blocks = heap.allocations.filter(([kind]) => kind === 'malloc');
  check(blocks.some(([, size, address]) => size === 16
    && heap.allocations.some(([kind, freed]) => kind === 'free' && freed === address)),
  'heapreverse: the block of 4 ints allocated and freed through the hooks', `  ${shown(heap.allocations)}`);
}

// --- the debug info ------------------------------------------------------------

function infoCase(info, what) {
  const type = (index) => info.types[index];
  const functionNamed = (name) => info.functions.find((f) => f.name === name);
  const variable = (f, name) => f && [...f.vars, ...f.statics].find((v) => v.name === name);
  return {
    type, functionNamed, variable,
    expect(ok, text, detail) {
      check(ok, `${what}: ${text}`, detail === undefined ? '' : `  ${shown(detail)}`);
    },
  };
}

async function infoOf(build, files) {
  return readInfo((await build(files, {asyncify: false, debug: true})).wasm);
}

async function infoTest() {
  const build = await compiler();

  let t = infoCase(await infoOf(build, lessonFiles(LESSONS.funcreverse)), 'funcreverse');
  const obrat = t.functionNamed('obratPole');
  const p = t.variable(obrat, 'p');
  t.expect(p && p.param && t.type(p.type).kind === 'pointer' && t.type(p.type).name === 'int *'
    && t.type(t.type(p.type).target).name === 'int' && p.location.frame !== undefined,
  'obratPole\'s parameter p: int *, in the frame', p);
  t.expect(obrat && obrat.vars.map((v) => v.name).join(' ') === 'p delka_pole i x n_pul',
    'obratPole\'s parameters and locals in order', obrat?.vars);
  const pole = t.variable(t.functionNamed('main'), 'pole');
  t.expect(pole && t.type(pole.type).kind === 'array' && t.type(pole.type).count === 20,
    'main\'s pole: int[20]', pole && t.type(pole.type));
  const vypis = t.variable(t.functionNamed('vypisPole'), 'p');
  t.expect(vypis && t.type(vypis.type).name === 'const int *', 'vypisPole\'s p: const int *',
    vypis && t.type(vypis.type));

  let info = await infoOf(build, lessonFiles(LESSONS.overlaydemo));
  t = infoCase(info, 'overlaydemo');
  const global = (name) => info.globals.find((g) => g.name === name);
  const u1 = global('u1'), u4 = global('u4'), pu4 = global('pu4');
  const u1Type = u1 && t.type(u1.type);
  t.expect(u1Type && u1Type.kind === 'union' && u1Type.size === 8 && u1Type.fields.length === 2
    && u1Type.fields.every((f) => f.name === null && f.offset === 0 && t.type(f.type).kind === 'struct'),
  'u1: a union of two anonymous structs, both at offset 0', u1Type);
  const inner = u1Type && t.type(u1Type.fields[1].type);
  t.expect(inner && inner.fields.map((f) => `${f.name}@${f.offset}`).join(' ') === 'b1@0 b2@1 b3@2 b4@3',
    'u1\'s second struct: its bytes at offsets 0 to 3', inner);
  t.expect(u4 && t.type(u4.type).name === 'Tu4' && t.type(u4.type).fields.every((f) => f.offset === 0)
    && u4.location.address > 0, 'u4: union Tu4, fields at 0, at an address', u4 && t.type(u4.type));
  t.expect(pu4 && t.type(pu4.type).name === 'Tu4 *' && t.type(t.type(pu4.type).target).kind === 'union',
    'pu4: a pointer to union Tu4', pu4 && t.type(pu4.type));

  t = infoCase(await infoOf(build, lessonFiles(LESSONS.rootfinder1)), 'rootfinder1');
  const koreny = t.functionNamed('kvadratickaRovnice1')?.statics.find((v) => v.name === 'koreny');
  t.expect(koreny && koreny.location.address > 0 && t.type(koreny.type).name === 'Tcomplex'
    && t.type(koreny.type).fields.map((f) => `${f.name}@${f.offset}`).join(' ') === 're1@0 im1@8 re2@16 im2@24',
  'the static koreny: Tcomplex {re1, im1, re2, im2}, at an address, in the function\'s statics',
  koreny && t.type(koreny.type));
  t.expect(!t.functionNamed('kvadratickaRovnice1')?.vars.some((v) => v.name === 'koreny'),
    'koreny not among the frame\'s variables');

  t = infoCase(await infoOf(build, lessonFiles(LESSONS.rootfinder)), 'rootfinder');
  const s = t.variable(t.functionNamed('vypisKorenuKvadratRovnice'), 's');
  t.expect(s && s.param && s.location.local !== undefined && s.location.deref === true
    && t.type(s.type).name === 'Tcomplex',
  'a Tcomplex passed by value: its address in a wasm local', s);
  const double = t.variable(t.functionNamed('vypisKomplexCisla'), 're');
  t.expect(double && t.type(double.type).kind === 'float' && t.type(double.type).size === 8,
    're: double, a float of 8 bytes', double && t.type(double.type));

  info = await infoOf(build, lessonFiles(LESSONS.tally4));
  t = infoCase(info, 'tally4');
  const slots = Object.values(info.table).map((fid) => info.functions[fid].name);
  for (const name of ['konec', 'zvetsi', 'zmensi', 'nastav', 'hodnota'])
    t.expect(slots.includes(name), `the function table holds ${name}`, info.table);
  const citac = info.globals.find((g) => g.name === 'citac');
  const operations = citac && t.type(citac.type).fields.map((f) => t.type(f.type)).find((f) => f.kind === 'array');
  const operation = operations && t.type(operations.element);
  t.expect(operations && operations.count === 5 && operations.name === 'int (*[5])()'
    && operation.kind === 'pointer' && t.type(operation.target).kind === 'function',
  'the counter\'s table of operations: 5 pointers to functions', operations);

  info = await infoOf(build, lessonFiles(LESSONS.matrixtotal));
  t = infoCase(info, 'matrixtotal');
  const matice = t.variable(t.functionNamed('main'), 'matice');
  const rows = matice && t.type(matice.type);
  const row = rows && t.type(rows.element);
  t.expect(rows && rows.kind === 'array' && rows.count === 4 && row.kind === 'array' && row.count === 3
    && t.type(row.element).name === 'int' && rows.name === 'int[4][3]' && row.name === 'int[3]',
  'matice: 4 rows of 3 ints', [rows, row]);
  const mat = t.variable(t.functionNamed('vypisMatice'), 'mat');
  t.expect(mat && t.type(mat.type).name === 'const int (*)[3]' && t.type(t.type(mat.type).target).count === 3,
    'vypisMatice\'s mat: a pointer to rows of 3', mat && t.type(mat.type));
  const blockVars = (f) => f.blocks.flatMap((b) => [...b.vars.map((v) => v.name), ...blockVars(b)]);
  t.expect(blockVars(t.functionNamed('vypisMatice')).join(' ') === 'i j',
    'vypisMatice\'s i and j in nested blocks', t.functionNamed('vypisMatice').blocks);

  // The fixture: what a lesson does not show.
  info = await infoOf(build, fixtureFiles());
  t = infoCase(info, 'fixture');
  t.expect(info.files.includes(FIXTURE) && info.files.every((f) => f === FIXTURE || f.startsWith('input/')),
    'only the fixture\'s and the input library\'s files', info.files);
  const operace = info.globals.find((g) => g.name === 'operace');
  t.expect(operace && t.type(operace.type).name === 'int (*[2])(int)', 'operace: int (*[2])(int)',
    operace && t.type(operace.type));
  const volano = t.functionNamed('dalsi')?.statics.find((v) => v.name === 'volano');
  t.expect(volano && volano.location.address > 0, 'dalsi\'s static volano', volano);
  const slovo = t.variable(t.functionNamed('main'), 's');
  const bytes = slovo && t.type(t.type(slovo.type).fields[1].type);
  t.expect(bytes && bytes.count === 4 && t.type(bytes.element).kind === 'char'
    && t.type(bytes.element).signed === false, 'Slovo\'s bajty: 4 unsigned chars', bytes);
  const barva = t.variable(t.functionNamed('main'), 'barva');
  t.expect(barva && t.type(barva.type).kind === 'enum'
    && JSON.stringify(t.type(barva.type).values) === '[[0,"cervena"],[1,"zelena"],[5,"modra"]]',
  'enum Barva with its values', barva && t.type(barva.type));
  const [mainBlock] = t.functionNamed('main').blocks.filter((b) => b.vars.some((v) => v.name === 'uvnitr'));
  t.expect(mainBlock && mainBlock.ranges.length > 0 && mainBlock.ranges.every(([lo, hi]) => lo < hi),
    'main\'s block with uvnitr, by its address range', t.functionNamed('main').blocks);
  const hooks = info.hooks.filter(([lineIndex]) => info.files[info.lines[lineIndex][0]] === FIXTURE);
  t.expect(hooks.length > 0 && hooks.every(([, address], i) => i === 0 || address > hooks[i - 1][1]),
    'the fixture\'s hooks at rising addresses, one an address', hooks);
}

// --- what is refused ---------------------------------------------------------------

async function refusedCase() {
  const build = await compiler();
  const {linked} = await build(fixtureFiles(), {asyncify: false});  // -O2, no DWARF
  const course = [FIXTURE];
  const refusal = (fn) => {
    try {
      fn();
      return null;
    } catch (error) {
      return error.message;
    }
  };
  const noDwarf = refusal(() => addHooks(linked, course));
  check(noDwarf !== null && /DWARF/.test(noDwarf), 'a program without DWARF refused, saying so', `  ${shown(noDwarf)}`);
  const {linked: debugLinked, wasm} = await build(fixtureFiles(), {asyncify: false, debug: true});
  const twice = refusal(() => addHooks(addHooks(debugLinked, course).wasm, course));
  check(twice !== null && /hooks already/.test(twice), 'a program with hooks refused', `  ${shown(twice)}`);
  const plain = await build(fixtureFiles(), {asyncify: false});
  check(readInfo(await WebAssembly.compile(plain.wasm)) === null, 'readInfo of a plain program: null');
  check(readInfo(await WebAssembly.compile(wasm)) !== null, 'readInfo of the build for stepping');
}

await runNamedCase({run: runCase, info: infoTest, refused: refusedCase}, args._[0]);
