// The runtime's tests under node: node node.mjs CASE --compiler DIR
//   --library library.json --flags flags.json --source DIR
// CASE: instrument, traps, deepRead, isatty, nodeRun. Each prints what it
// found wrong and exits 1 if anything was.
import {spawn, spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import util from 'node:util';
import {fileURLToPath, pathToFileURL} from 'node:url';
import v8 from 'node:v8';
import {check, shown} from '../web/drivers.mjs';
import {instrument, isInstrumented} from '../../web/runtime/instrument.mjs';
import {functionBodies, functionName, importCounts, Reader, SECTION, sections} from '../../web/runtime/binary.mjs';
import {runProgram} from '../../web/runtime/wasi.mjs';
import {classify, SENTENCES} from '../../web/runtime/traps.mjs';
import {loadBinaryen} from '../../web/compiler/node.mjs';
import {commandLine, DEEP_READ, fixtureCompiler, ISATTY, lineReader, ROUTES, runNamedCase, TRAP_KIND,
  TRAPS} from './support.mjs';
import {RECORDED} from './recorded.mjs';

v8.setFlagsFromString('--no-liftoff');  // as node-run.mjs: the loops' code optimised
const here = path.dirname(fileURLToPath(import.meta.url));
const args = commandLine(process.argv.slice(2), ['compiler', 'library', 'flags', 'source']);

// Runs a program to its end with the input given: {output, status} or the
// outcome of a trap ({trap, ...}, output). With late, each read first finds
// nothing and waits, as for a line that the student types later.
async function runWith(bytes, input = '', {late = false} = {}) {
  const readLine = lineReader(input);
  let waited = false;
  const out = [];
  const result = await runProgram(await WebAssembly.compile(bytes), {
    read(max) {
      waited = !waited;
      if (late && waited)
        return undefined;
      return readLine(max);
    },
    wait: () => Promise.resolve(),
    write(fd, data) {
      out.push(...data);
      return 0;
    },
    tick() {},
  });
  return {...result, output: new TextDecoder().decode(Uint8Array.from(out))};
}

// The names of the functions at each index, from the name section.
function functionNames(bytes) {
  const count = importCounts(bytes).func + functionBodies(bytes).length;
  return Array.from({length: count}, (_, i) => functionName(bytes, i));
}

// The exported functions: {name: index}.
function exportedFunctions(bytes) {
  const s = sections(bytes).find((x) => x.id === SECTION.export);
  const r = new Reader(bytes, s.payload, s.end);
  const found = {};
  for (let n = r.u32(); n > 0; n--) {
    const name = r.name();
    const kind = r.u8();
    const index = r.u32();
    if (kind === 0)
      found[name] = index;
  }
  return found;
}

// Real lessons, instrumented: valid, the same functions under the same
// names and exports, the same output byte for byte; a second instrument
// and an instruction it cannot decode refused.
async function instrumentCase() {
  const compiler = await fixtureCompiler(args);
  const binaryen = await loadBinaryen(args.compiler);
  const lessons = {
    commondivisor: ['functions/commondivisor/C04b.cpp'],
    diskmover: ['procedural/diskmover/C05b.cpp'],
    heapreverse: ['arrays/heapreverse/C06k.cpp'],
    splitreverse: ['modules/splitreverse/C11a.h', 'modules/splitreverse/C11a.cpp',
      'modules/splitreverse/C11a_fnc.cpp', 'modules/splitreverse/C11a_io.cpp'],
  };
  const input = '12\n18\n4\n3\n1\n2\n3\nabc def\n';
  for (const [lesson, paths] of Object.entries(lessons)) {
    const files = paths.map((p) => ({path: p, text: fs.readFileSync(path.join(args.source, p), 'utf8')}));
    for (const asyncify of [true, false]) {
      const {wasm, plain} = await compiler.compile(null, {files, asyncify});
      const what = `${lesson}${asyncify ? ' (asyncify)' : ''}`;
      check(isInstrumented(wasm) && !isInstrumented(plain), `${what}: the toolchain instruments`);
      const mine = instrument(plain);
      check(Buffer.compare(Buffer.from(mine), Buffer.from(wasm)) === 0,
        `${what}: the toolchain's program is instrument() of the linked one`);
      const module = binaryen.readBinary(mine);
      module.setFeatures(binaryen.Features.All);
      check(module.validate(), `${what}: the instrumented binary validates`);
      module.dispose();
      // Every function keeps its name, one index further on (kurz.tick
      // comes after the imports); the new ones are named.
      const before = functionNames(plain), after = functionNames(mine);
      const imported = importCounts(plain).func;
      const moved = before.map((_, i) => (i < imported ? i : i + 1));
      if (before.some((n) => n !== null)) {
        check(before.every((n, i) => after[moved[i]] === n), `${what}: function names renumbered`);
        check(after[imported] === 'kurz.tick', `${what}: the tick is named`, shown(after[imported]));
      }
      const exportsBefore = exportedFunctions(plain), exportsAfter = exportedFunctions(mine);
      check(Object.entries(exportsBefore).every(([n, i]) => exportsAfter[n] === moved[i]),
        `${what}: exports renumbered`, JSON.stringify({exportsBefore, exportsAfter}));
      if (asyncify) {
        const a = await runWith(plain, input), b = await runWith(mine, input);
        check(a.output === b.output && a.status === b.status && a.output.length > 0,
          `${what}: the same output and status`, `${shown(a.output)} ${a.status}\n${shown(b.output)} ${b.status}`);
      }
      let refused = '';
      try {
        instrument(mine);
      } catch (error) {
        refused = error.message;
      }
      check(/instrumented already/.test(refused), `${what}: a second instrument is refused`, refused);
    }
  }
  // A function with a SIMD instruction (v128.const, 0xfd 12) is refused,
  // not corrupted.
  let simdError = '';
  try {
    instrument(handMade([0xfd, 12, ...new Array(16).fill(0), 0x1a]));
  } catch (error) {
    simdError = error.message;
  }
  check(/SIMD/.test(simdError), 'a SIMD instruction is refused by name', simdError);
  // ref.func in a global's initialiser, the element segment, the start
  // function and an export, all renumbered: the start function calls
  // through the table (i32.const 0, call_indirect, call m.seen).
  let seen = null;
  const instance = new WebAssembly.Instance(
    new WebAssembly.Module(instrument(handMade([0x41, 0, 0x11, 2, 0, 0x10, 0]))),
    {kurz: {tick() {}}, m: {seen: (n) => { seen = n; }}});
  check(seen === 42, 'start and element segment renumbered', String(seen));
  check(instance.exports.f() === 42, 'an export and a call renumbered');
  check(instance.exports.g.value() === 42, 'ref.func in a global renumbered');
}

// A module by hand: imports m.seen (i32) -> (); function 1 "answer"
// returns 42, function 2 (exported as f) calls it, function 3 is the start
// function with the code given; a table whose element 0 is answer, and an
// exported global g = ref.func answer.
function handMade(startCode) {
  const section = (id, content) => [id, content.length, ...content];
  const name = (t) => [t.length, ...Array.from(t, (c) => c.charCodeAt(0))];
  const body = (code) => [code.length + 2, 0, ...code, 0x0b];
  return Uint8Array.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0,
    // types: 0 () -> (), 1 (i32) -> (), 2 () -> i32
    ...section(1, [3, 0x60, 0, 0, 0x60, 1, 0x7f, 0, 0x60, 0, 1, 0x7f]),
    ...section(2, [1, ...name('m'), ...name('seen'), 0, 1]),
    ...section(3, [3, 2, 2, 0]),
    ...section(4, [1, 0x70, 0, 1]),
    ...section(5, [1, 0, 1]),
    ...section(6, [2, 0x7f, 1, 0x41, 0, 0x0b, 0x70, 0, 0xd2, 1, 0x0b]),
    ...section(7, [2, ...name('f'), 0, 2, ...name('g'), 3, 1]),
    ...section(8, [3]),
    ...section(9, [1, 0, 0x41, 0, 0x0b, 1, 1]),
    ...section(10, [3, ...body([0x41, 42]), ...body([0x10, 1]), ...body(startCode)]),
  ]);
}

// One fixture program's failure under node, by one route, and as each
// engine would report it.
async function trapCase(program, route, wasm) {
  const outcome = await runWith(wasm);
  const kind = TRAP_KIND[program];
  const what = `${program} (${route})`;
  if (!check(outcome.trap, `${what}: traps`, JSON.stringify(outcome)))
    return;
  check(classify(outcome, wasm) === kind, `${what} under node: ${kind}`,
    `${classify(outcome, wasm)} from ${shown(outcome.trap.message)}\n${outcome.trap.stack}`);
  const frame = /wasm-function\[(\d+)\]:0x([0-9a-f]+)/.exec(outcome.trap.stack);
  const func = Number(frame[1]), offset = frame[2];
  const name = functionName(wasm, func) ?? String(func);
  for (const [engine, programs] of Object.entries(RECORDED)) {
    const {message, stackPointer, growFailed} = programs[program];
    const stack = {
      chromium: `RuntimeError: ${message}\n    at wasm://wasm/0001270e:wasm-function[${func}]:0x${offset}\n`,
      firefox: `@blob:null/5ed060e5 line 675 > WebAssembly.compile:wasm-function[${func}]:0x${offset}\n`,
      webkit: `${name}@program.wasm:wasm-function[${func}]\n`,
    }[engine];
    const recorded = {trap: {message, stack}, stackPointer, growFailed};
    check(classify(recorded, wasm) === kind, `${what} as ${engine} reports it: ${kind}`,
      `${classify(recorded, wasm)} from ${shown(message)}`);
  }
}

// Each kind of failure: the fixture programs under node (V8's messages and
// offsets), and then each engine's recorded message in that engine's stack
// format at the same function and offset.
async function trapsCase() {
  const compiler = await fixtureCompiler(args);
  for (const [program, source] of Object.entries(TRAPS))
    for (const route of ['asyncify', 'lesson'])
      await trapCase(program, route, (await compiler.compile(source, ROUTES[route])).wasm);
  // Without the program, the message alone tells, in each engine's words,
  // all but the loop without end (which needs the function's name) and
  // Firefox's table index (its message is that of a memory access).
  for (const [engine, programs] of Object.entries(RECORDED))
    for (const [program, {message, stackPointer, growFailed}] of Object.entries(programs)) {
      const expected = /^endless/.test(program) ? 'abort'
        : engine === 'firefox' && program === 'functionIndex' ? 'bounds' : TRAP_KIND[program];
      const got = classify({trap: {message, stack: ''}, stackPointer, growFailed}, null);
      check(got === expected, `${program}: ${engine}'s ${shown(message)} alone: ${expected}`, got);
    }
  for (const sentence of Object.values(SENTENCES))
    check(/^[a-zěščřžýáíéúůóťďň].*[^.]\.$/u.test(sentence), `one sentence, one full stop: ${shown(sentence)}`);
}

// A scanf 300 and 1000 calls deep waits for its line (asyncify unwinds all frames).
async function deepReadCase() {
  const compiler = await fixtureCompiler(args);
  for (const route of ['asyncify', 'lesson']) {
    const {wasm} = await compiler.compile(DEEP_READ, ROUTES[route]);
    const result = await runWith(wasm, '42\n43\n', {late: true});
    check(result.status === 0 && result.output === 'precteno 42\nhluboko 43\n',
      `${route}: reads 300 and 1000 calls deep`,
      `${shown(result.output)} ${result.status} ${result.trap && result.trap.message}`);
  }
}

async function isattyCase() {
  const compiler = await fixtureCompiler(args);
  const {wasm} = await compiler.compile(ISATTY, {asyncify: true});
  const result = await runWith(wasm);
  check(result.output === '1 1 1\n', 'the three streams are terminals', shown(result.output));
}

// node-run.mjs over real standard streams: the status, and a trap's
// sentence on standard error with status 134; then the runner of the
// tests that run programs, against it (runnerChecks).
async function nodeRunCase() {
  const compiler = await fixtureCompiler(args);
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'course-node-run-'));
  const runner = pathToFileURL(path.join(here, '..', '..', 'web', 'runtime', 'node-run.mjs')).href;
  const programs = {
    reads: '#include <cstdio>\nint main() { int a = 0, b = 0; std::printf("a = "); '
      + 'if (std::scanf("%d", &a) != 1) return 9; std::printf("b = "); std::scanf("%d", &b); '
      + 'std::printf("%d\\n", a * b); return 3; }\n',
    traps: TRAPS.divideByZero,
  };
  const run = (name, input) => {
    const file = path.join(folder, `${name}.wasm`);
    return spawnSync(process.execPath,
      ['-e', `import(${JSON.stringify(runner)}).then((m) => m.run(${JSON.stringify(file)}))`],
      {input, encoding: 'utf8'});
  };
  try {
    for (const [name, source] of Object.entries(programs))
      fs.writeFileSync(path.join(folder, `${name}.wasm`), (await compiler.compile(source)).wasm);
    const reads = run('reads', '6\n7\n');
    check(reads.status === 3 && reads.stdout === 'a = b = 42\n' && reads.stderr === '',
      'node-run: a dialogue and its status', JSON.stringify(reads));
    const traps = run('traps', '');
    check(traps.status === 134 && traps.stderr === `Program skončil chybou: ${SENTENCES.divideByZero}\n`,
      'node-run: a trap', JSON.stringify({status: traps.status, stderr: traps.stderr}));
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
  await runnerChecks(compiler);  // here: loading the compiler takes most of a case's time
}

// What a FIFO's reading end, opened not to wait, has brought so far.
function collector(fd) {
  const chunks = [];
  const buffer = Buffer.alloc(65536);
  return {
    // Reads what has come; false once the writing end is closed.
    take() {
      for (;;) {
        let count;
        try {
          count = fs.readSync(fd, buffer);
        } catch (error) {
          if (error.code === 'EAGAIN')
            return true;
          throw error;
        }
        if (count === 0)
          return false;
        chunks.push(Buffer.from(buffer.subarray(0, count)));
      }
    },
    text: () => Buffer.concat(chunks).toString('utf8'),
  };
}

// ../support/node_runner.mjs, driven as program_runner.cpp drives it, its
// FIFOs in folder: run(script, input, {stopAt}) -> {answer, stdout,
// stderr}; with stopAt, the runner is ended once the output holds that
// text (answer "stopped"). end() -> the runner's exit status, after its
// input is closed.
function startRunner(folder) {
  const runner = spawn(process.execPath, [path.join(here, '..', 'support', 'node_runner.mjs')],
    {stdio: ['pipe', 'pipe', 'inherit']});
  const ended = new Promise((resolve) => runner.on('exit', (status) => resolve(status)));
  const answers = readline.createInterface({input: runner.stdout})[Symbol.asyncIterator]();
  let runs = 0;
  async function run(script, input, {stopAt = null} = {}) {
    const base = path.join(folder, `run${++runs}`);
    for (const stream of ['in', 'out', 'err'])
      spawnSync('mkfifo', [`${base}.${stream}`]);
    const reading = fs.constants.O_RDONLY | fs.constants.O_NONBLOCK;
    const [out, err] = ['out', 'err'].map((stream) => fs.openSync(`${base}.${stream}`, reading));
    runner.stdin.write(`run ${base} ${script}\n`);
    const inFd = await util.promisify(fs.open)(`${base}.in`, 'w');
    const output = collector(out), errors = collector(err);
    fs.writeSync(inFd, input);
    while (stopAt !== null && output.take() && !output.text().includes(stopAt))
      await new Promise((resolve) => setTimeout(resolve, 5));
    fs.closeSync(inFd);
    if (stopAt !== null) {
      runner.kill('SIGKILL');
      await ended;
    }
    const answer = stopAt !== null ? 'stopped' : (await answers.next()).value;
    while (output.take() || errors.take())
      ;  // the runner has closed both, or ended
    [out, err].forEach((fd) => fs.closeSync(fd));
    return {answer, stdout: output.text(), stderr: errors.text()};
  }
  return {run, end: () => { runner.stdin.end(); return ended; }};
}

// The runner gives what `node <program>.js` gives, run after run in one
// process: the output, the error output and the status, a trap's sentence,
// and a recursion that ends where node's own stack ends. An endless
// program is stopped by ending its runner, and another goes on as before;
// a runner ends when its input closes.
async function runnerChecks(compiler) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'course-runner-'));
  const runtime = pathToFileURL(path.join(here, '..', '..', 'web', 'runtime', 'node-run.mjs')).href;
  const programs = {
    // Its first letter says what it does: one compile for most runs.
    fixture: '#include <cstdio>\nvolatile int zero = 0;\n'
      + 'int main() {\n  char what = 0;\n  std::printf("? ");\n'
      + '  if (std::scanf(" %c", &what) != 1) return 9;\n'
      + '  if (what == \'r\') { int a = 0, b = 0; if (std::scanf("%d %d", &a, &b) != 2) return 8;\n'
      + '    std::printf("%d\\n", a * b); return 3; }\n'
      + '  if (what == \'t\') return 10 / zero;\n'
      + '  std::printf("zacatek\\n");\n  for (volatile int i = 0; ; i = i + 1) {}\n}\n',
    // Reads nothing, so that it runs on the stack as the run starts (after
    // a read, it goes on from the read's end).
    deep: '#include <cstdio>\nvolatile int one = 1;\n'
      + 'int deep(int n) { if (n % 10 == 0) std::printf("%d\\n", n); return deep(n + one) + one; }\n'
      + 'int main() { return deep(1); }\n',
  };
  const script = (name) => path.join(folder, `${name}.js`);
  const asNode = (name, input) => {
    const run = spawnSync(process.execPath, [script(name)], {input, encoding: 'utf8'});
    return JSON.stringify({answer: `exit ${run.status}`, stdout: run.stdout, stderr: run.stderr});
  };
  try {
    for (const [name, source] of Object.entries(programs)) {
      const wasm = path.join(folder, `${name}.wasm`);
      fs.writeFileSync(wasm, (await compiler.compile(source)).wasm);
      fs.writeFileSync(script(name),
        `import(${JSON.stringify(runtime)}).then((r) => r.run(${JSON.stringify(wasm)}));\n`);
    }
    const first = startRunner(folder);
    const runs = [['fixture', 'r 6 7\n'], ['fixture', 't\n'], ['fixture', 'r x\n'], ['fixture', ''],
      ['deep', '']];
    for (const [name, input] of runs) {
      const got = JSON.stringify(await first.run(script(name), input));
      check(got === asNode(name, input), `runner: ${name} with ${JSON.stringify(input)} as under node`,
        `${got}, node: ${asNode(name, input)}`);
    }
    const stopped = await first.run(script('fixture'), 'e\n', {stopAt: 'zacatek\n'});
    check(stopped.stdout === '? zacatek\n', 'runner: an endless program stopped', JSON.stringify(stopped));
    const second = startRunner(folder);
    const after = JSON.stringify(await second.run(script('fixture'), 'r 6 7\n'));
    check(after === asNode('fixture', 'r 6 7\n'), 'runner: a run after the stop', after);
    const status = await second.end();
    check(status === 0, 'runner: ends when its input closes', `status ${status}`);
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

const cases = {instrument: instrumentCase, traps: trapsCase, deepRead: deepReadCase,
  isatty: isattyCase, nodeRun: nodeRunCase};
await runNamedCase(cases, args._[0]);
