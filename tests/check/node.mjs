// The checked build under node: node node.mjs CASE --compiler DIR
//   --library library.json --flags flags.json --source DIR
// CASE: a fixture of faults.json (the lesson edited as its entry says,
// compiled checked with asyncify, run on its input: the finding or note is
// its `page` sentence at its file and line, nothing is written after a
// finding, a note's run ends with the entry's status); unedited (the
// fixtures' lessons as they are, checked: no note, no finding, the same
// output and status as their plain build); frames (a recursion whose
// frames are large runs out of the stack within a few hundred calls, long
// before the engine's own limit: named as such, not as the wild pointer
// that the stack pointer becomes below the data); launcher (node-run.mjs
// writes a finding and a note on standard error and ends a finding with
// status 1).
// Prints what it found wrong and exits 1 if anything was.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';
import v8 from 'node:v8';
import {check, checks} from '../web/drivers.mjs';
import {commandLine, lineReader} from '../wasi/support.mjs';
import {nodeToolchain} from '../../web/compiler/node.mjs';
import {runProgram} from '../../web/runtime/wasi.mjs';
import {checkHost} from '../../web/check/findings.mjs';
import {expected, FAULTS as faults, lessonFiles as filesOf, same} from './fixtures.mjs';

v8.setFlagsFromString('--no-liftoff');  // as node-run.mjs
const here = path.dirname(fileURLToPath(import.meta.url));
const args = commandLine(process.argv.slice(2), ['compiler', 'library', 'flags', 'source']);
const toolchain = await nodeToolchain({modules: args.compiler, library: args.library, flags: args.flags});

const lessonFiles = (fault, edited) => filesOf(args.source, fault, edited);

async function compiled(files, options) {
  const result = await toolchain.compileLesson(files, {asyncify: true, ...options});
  if (!result.ok)
    throw new Error(`the lesson does not compile:\n${result.messages}`);
  return result.wasm;
}

// Runs a program on input (one line a read): {events, status | finding | trap},
// events in order: {output} and {note}.
async function run(wasm, input) {
  const module = await WebAssembly.compile(wasm);
  const events = [];
  const checksOf = WebAssembly.Module.customSections(module, 'kurz.check').length
    ? checkHost(module, (note) => events.push({note})) : null;
  const result = await runProgram(module, {
    read: lineReader(input),
    wait: () => Promise.resolve(),
    write(fd, data) {
      events.push({output: new TextDecoder().decode(data)});
      return 0;
    },
    tick() {},
    started: checksOf?.started,
  }, checksOf ? {imports: checksOf.imports} : {});
  checksOf?.ended(result);
  const finding = 'trap' in result && checksOf ? checksOf.ofTrap(result, wasm) : null;
  return {events, ...result, finding};
}

const output = (events) => events.filter((e) => 'output' in e).map((e) => e.output).join('');
const notes = (events) => events.filter((e) => e.note).map((e) => e.note);

async function fixture(fault) {
  const {events, status, finding, trap} = await run(await compiled(lessonFiles(fault), {check: true}), fault.input);
  const where = `${fault.name} (${fault.kind})`;
  if (fault.status !== undefined) {
    const found = notes(events);
    check(status === fault.status, `${where}: status`, `expected ${fault.status}, got ${status ?? trap}`);
    check(found.length === 1 && same(found[0], expected(fault)), `${where}: the note`,
      `expected ${JSON.stringify(expected(fault))}\n     got ${JSON.stringify(found)}`);
    return;
  }
  check(finding !== null, `${where}: a finding`, `the run ended with ${status ?? trap}`);
  if (!finding)
    return;
  const got = {text: finding.text, file: finding.file, line: finding.line};
  check(same(got, expected(fault)), `${where}: the finding`,
    `expected ${JSON.stringify(expected(fault))}\n     got ${JSON.stringify(got)}`);
  check(notes(events).length === 0, `${where}: no note`, JSON.stringify(notes(events)));
}

// Each fixture's lesson as it is, with the fixture's input (the program's
// own dialogue), checked and plain.
async function unedited() {
  const seen = new Set();
  for (const fault of faults) {
    const key = `${fault.file}\n${fault.input}`;
    if (seen.has(key))
      continue;
    seen.add(key);
    const files = lessonFiles(fault, false);
    const checked = await run(await compiled(files, {check: true}), fault.input);
    const plain = await run(await compiled(files, {optimise: true}), fault.input);
    const what = `${fault.program} on the input of ${fault.name}`;
    check(!checked.finding && notes(checked.events).length === 0, `${what}: no finding, no note`,
      checked.finding?.text ?? JSON.stringify(notes(checked.events)));
    check(output(checked.events) === output(plain.events) && checked.status === plain.status,
      `${what}: the checked run as the plain one`,
      `checked (status ${checked.status}):\n${output(checked.events)}\nplain (status ${plain.status}):\n`
        + output(plain.events));
  }
}

const FRAMES = {path: 'lesson/hloubka.cpp', text: `#include <cstdio>

int hloubka(int n)
{
    int pole[4096];
    if (n == -1)
        return 0;
    for (int i = 0; i < 4096; i++)
        pole[i] = n + i;
    return hloubka(n + 1) + pole[n % 4096];
}

int main()
{
    std::printf("%d\\n", hloubka(0));
    return 0;
}
`};

async function frames() {
  const {finding} = await run(await compiled([FRAMES], {check: true}), '');
  const want = {text: 'Příliš hluboká rekurze: došel zásobník ve funkci `hloubka` na řádku 10 souboru hloubka.cpp.',
    file: FRAMES.path, line: 10};
  const got = finding && {text: finding.text, file: finding.file, line: finding.line};
  check(same(got, want), 'a recursion of large frames', `expected ${JSON.stringify(want)}\n     got ${JSON.stringify(got)}`);
}

// node-run.mjs on a finding and on a note.
async function launcher() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'check-'));
  const runner = pathToFileURL(path.join(here, '../../web/runtime/node-run.mjs')).href;
  try {
    for (const name of ['stackread', 'leak']) {
      const fault = faults.find((f) => f.name === name);
      const wasm = path.join(folder, `${name}.wasm`);
      fs.writeFileSync(wasm, await compiled(lessonFiles(fault), {check: true, optimise: true}));
      const script = path.join(folder, `${name}.mjs`);
      fs.writeFileSync(script, `import {run} from ${JSON.stringify(runner)};\nrun(${JSON.stringify(wasm)});\n`);
      const result = spawnSync(process.execPath, [script], {input: fault.input, encoding: 'utf8'});
      const expected = fault.status ?? 1;
      check(result.status === expected && result.stderr === `${fault.page}\n`, `node-run.mjs on ${name}`,
        `expected status ${expected} and ${JSON.stringify(`${fault.page}\n`)} on standard error\n`
          + `     got status ${result.status} and ${JSON.stringify(result.stderr)}`);
    }
  } finally {
    fs.rmSync(folder, {recursive: true, force: true});
  }
}

const which = args._[0];
const fault = faults.find((f) => f.name === which);
if (fault)
  await fixture(fault);
else if (which === 'unedited')
  await unedited();
else if (which === 'launcher')
  await launcher();
else if (which === 'frames')
  await frames();
else
  throw new Error(`no case ${which}`);
process.exit(checks.failures ? 1 : 0);
