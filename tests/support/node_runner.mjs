// Runs lessons compiled for node (<program>.js, which runs <program>.wasm
// beside it by ../../web/runtime/node-run.mjs) one after another in this
// one process, for program_runner.cpp: starting node costs more than most
// runs.
//
//   node node_runner.mjs
//
// Reads requests from standard input, a line each:
//
//   run <base> <program.js>
//       runs the program with <base>.in, <base>.out and <base>.err, FIFOs
//       that the caller has made, as its standard streams: the caller holds
//       the last two open for reading and opens the first for writing once
//       the line is sent. Answers "exit <status>" on standard output once
//       the program has ended and its output and error are closed, the
//       status that `node <program.js>` would have ended with.
//
// Each run is in this process's main thread, as under `node <program.js>`:
// a recursion then runs out of stack where it would there (with a worker
// thread in the process, the main thread's WebAssembly has less). The
// caller stops a run at its limit by ending the runner (SIGKILL), and
// starts another for the next run; the system ends the runner when the
// caller ends (program_runner.cpp asks it to). It ends when its standard
// input closes.
//
// The compiled module of each program is kept for its next runs.
import fs from 'node:fs';
import util from 'node:util';
import {runOver} from '../../web/runtime/node-run.mjs';

// The program that <program.js> runs: its bytes, and its module once it has
// compiled (a file that does not compile traps where it runs, as
// node-run.mjs has it).
const programs = new Map();
async function programOf(script) {
  if (!programs.has(script)) {
    const bytes = new Uint8Array(fs.readFileSync(script.replace(/\.js$/, '.wasm')));
    const module = await WebAssembly.compile(bytes).catch(() => undefined);
    programs.set(script, {bytes, module});
  }
  return programs.get(script);
}

// fs.open, whose descriptor is the caller's (a FileHandle's is closed when
// it is collected).
const openWaiting = util.promisify(fs.open);

async function run(base, script) {
  // Output first: the caller holds their reading ends, so these opens do
  // not wait; the open of the input waits for the caller's writing end.
  const fds = {out: fs.openSync(`${base}.out`, 'w'), err: fs.openSync(`${base}.err`, 'w')};
  fds.in = await openWaiting(`${base}.in`, 'r');
  let ended;
  try {
    const {bytes, module} = await programOf(script);
    ended = await runOver(fds, bytes, module);
  } catch (error) {  // as node ends on an error that nothing catches
    fs.writeSync(fds.err, `${error.stack}\n`);
    ended = {status: 1, settled: Promise.resolve()};
  }
  fs.closeSync(fds.out);
  fs.closeSync(fds.err);
  fs.writeSync(1, `exit ${ended.status}\n`);
  // Not before: a read still under way would take another run's input
  // from a descriptor of the same number.
  ended.settled.then(() => fs.closeSync(fds.in));
}

// The requests, a line each, each read once the run before has ended: a
// read of node's still under way while a program runs (as a stream of
// process.stdin has one) would leave the program less stack.
function* requests() {
  const buffer = Buffer.alloc(4096);
  for (let rest = Buffer.alloc(0); ;) {
    const end = rest.indexOf(10);
    if (end >= 0) {
      yield rest.toString('utf8', 0, end);
      rest = rest.subarray(end + 1);
      continue;
    }
    const count = fs.readSync(0, buffer);
    if (count === 0)
      return;
    rest = Buffer.concat([rest, buffer.subarray(0, count)]);
  }
}

for (const line of requests()) {
  const [command, base, script] = line.split(' ');
  if (command === 'run')
    await run(base, script);
}
process.exit(0);
