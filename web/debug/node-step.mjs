// Steps a lesson's debug build (toolchain.mjs, {debug: true}) under node to
// its end, over this process's standard streams, through the stepping
// session of the page (session.mjs): `run(wasmFile)` writes what the
// program writes, byte for byte, and exits with its status, as
// ../runtime/node-run.mjs does for a plain run; a trap prints "Program
// skončil chybou: <sentence>" on standard error and exits with 134.
//
// The first STEPPED statements are stepped one at a time, those of the
// input library too (the session's option library), the rest run to the
// end ('continue'). A stop on a line outside the course's files, or a
// session that breaks, prints what went wrong on standard error and exits
// with 99: the tests that run every dialogue through it then fail.
import fs from 'node:fs';
import v8 from 'node:v8';
import {createSession} from './session.mjs';
import {readInfo} from './info.mjs';

v8.setFlagsFromString('--no-liftoff');  // as node-run.mjs: the loops' code optimised at once

export const STEPPED = 100000;
const BROKEN = 99;

// WASI's numbers for the errors a stream reports here (node-run.mjs).
const STREAM_ERRORS = {EBADF: 8, EPIPE: 64, ENOSPC: 51, EAGAIN: 6};

function fail(message) {
  fs.writeSync(2, `node-step: ${message}\n`);
  process.exit(BROKEN);
}

// Standard input to the session, line by line, as it comes.
function feed(session) {
  let rest = new Uint8Array(0);
  const buffer = Buffer.alloc(65536);
  const more = () => fs.read(0, buffer, 0, buffer.length, null, (failure, count) => {
    if (failure || count === 0) {
      if (rest.length > 0)
        session.send(rest);
      session.end();
      return;
    }
    const all = new Uint8Array(rest.length + count);
    all.set(rest);
    all.set(buffer.subarray(0, count), rest.length);
    let start = 0;
    for (let end = all.indexOf(10); end >= 0; end = all.indexOf(10, start)) {
      session.send(all.slice(start, end + 1));
      start = end + 1;
    }
    rest = all.slice(start);
    more();
  });
  more();
}

function write(fd, bytes) {
  let offset = 0;
  while (offset < bytes.length) {
    try {
      offset += fs.writeSync(fd, bytes, offset);
    } catch (failure) {
      return STREAM_ERRORS[failure.code] ?? 29;
    }
  }
  return 0;
}

export async function run(wasmFile) {
  const bytes = new Uint8Array(fs.readFileSync(wasmFile));
  const module = await WebAssembly.compile(bytes);
  const files = new Set(readInfo(module)?.files ?? []);
  let session;
  try {
    session = createSession(module, {update() {}, waiting() {}, output: write}, bytes, {library: true});
  } catch (error) {
    fail(`the session did not start: ${error.stack ?? error}`);
  }
  feed(session);
  let view;
  try {
    view = await session.command('start');
    while (view.state === 'stopped') {
      if (!files.has(view.file) || !(view.line > 0))
        fail(`step ${view.step} stopped at ${view.file}:${view.line}, not on a line of the course`);
      view = await session.command(view.step < STEPPED ? 'step' : 'continue');
    }
  } catch (error) {
    fail(`the session broke: ${error.stack ?? error}`);
  }
  if ('status' in view)
    process.exit(view.status);
  fs.writeSync(2, `Program skončil chybou: ${view.failure}\n`);
  process.exit(134);
}
