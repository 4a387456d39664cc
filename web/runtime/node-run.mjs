// Runs a lesson's program (a wasm32-wasi binary that the course's toolchain
// made) under node over this process's standard streams, through the same
// runtime as the page (wasi.mjs): `run(wasmFile)` exits with the program's
// status; a trap prints "Program skončil chybou: <sentence>" on standard
// error and exits with 134, as a native abort.
//
// runOver(fds, bytes, module) runs it so over other descriptors
// {in, out, err} (open, blocking, the caller's to close) and resolves to
// {status, settled} instead of exiting: status as the process would exit
// with it; settled, a promise that ends once no read of fds.in is under
// way, so that it may be closed (at once: a run ends only while it waits
// for no read). module: the bytes compiled, or undefined: compiled here.
//
// A checked build (../check/findings.mjs) writes each note (a wrap, a
// leak) and a finding's sentence on standard error, each on a line of its
// own; a finding ends the run with status 1. A correct program's output
// and status are the same as unchecked.
//
// Reads wait for node's reads of standard input, so an answer typed later
// is waited for; output is written byte for byte as it comes.
import fs from 'node:fs';
import v8 from 'node:v8';
import {ERRORS, runProgram} from './wasi.mjs';
import {describeOutcome} from './traps.mjs';
import {checkHost, isChecked} from '../check/findings.mjs';

// V8 would run a function that never returns to its caller (the loop of
// commondivisor 1 2147483647) in its quick, plain code: optimised at once.
v8.setFlagsFromString('--no-liftoff');

// WASI's numbers for the errors a stream reports here.
const STREAM_ERRORS = {EBADF: 8, EPIPE: 64, ENOSPC: 51, EAGAIN: 6};

function streamsOver(fds) {
  const chunks = [];
  let ended = false, error = 0, reading = null, wake = null;

  function readMore() {
    if (reading || ended || error)
      return;
    let done;
    reading = new Promise((resolve) => { done = resolve; });
    const buffer = Buffer.alloc(65536);
    fs.read(fds.in, buffer, 0, buffer.length, null, (failure, count) => {
      reading = null;
      done();
      if (failure)
        error = STREAM_ERRORS[failure.code] ?? ERRORS.IO;
      else if (count === 0)
        ended = true;
      else
        chunks.push(new Uint8Array(buffer.buffer, 0, count));
      if (wake) {
        const resolve = wake;
        wake = null;
        resolve();
      }
    });
  }

  return {
    read(max) {
      if (chunks.length > 0) {
        const chunk = chunks[0];
        if (chunk.length <= max) {
          chunks.shift();
          return chunk;
        }
        chunks[0] = chunk.subarray(max);
        return chunk.subarray(0, max);
      }
      if (error)
        return error;
      if (ended)
        return new Uint8Array(0);
      readMore();
      return undefined;
    },
    wait() {
      return new Promise((resolve) => { wake = resolve; });
    },
    settled: () => reading ?? Promise.resolve(),
    write(fd, bytes) {
      const to = fd === 1 ? fds.out : fds.err;
      let offset = 0;
      while (offset < bytes.length) {
        try {
          offset += fs.writeSync(to, bytes, offset);
        } catch (failure) {  // a full pipe that does not wait fails, as natively
          return STREAM_ERRORS[failure.code] ?? ERRORS.IO;
        }
      }
      return 0;
    },
  };
}

export async function runOver(fds, bytes, module) {
  const line = (text) => fs.writeSync(fds.err, `${text}\n`);
  const streams = streamsOver(fds);
  let result, checks = null;
  try {
    module ??= await WebAssembly.compile(bytes);
    checks = isChecked(module) ? checkHost(module, (note) => line(note.text)) : null;
    result = await runProgram(module, {...streams, started: checks?.started},
      checks ? {imports: checks.imports} : {});
  } catch (error) {
    result = {trap: error};
  }
  checks?.ended(result);
  return {status: statusOf(result, checks, bytes, line), settled: streams.settled()};
}

// The status of a run that ended so, its finding or trap said on line.
function statusOf(result, checks, bytes, line) {
  if ('status' in result)
    return result.status & 0xff;  // as the system keeps it
  const finding = checks && checks.ofTrap(result, bytes);
  if (finding) {
    line(finding.text);
    return 1;
  }
  line(`Program skončil chybou: ${describeOutcome(result, bytes)}`);
  return 134;
}

export async function run(wasmFile) {
  const bytes = new Uint8Array(fs.readFileSync(wasmFile));
  process.exit((await runOver({in: 0, out: 1, err: 2}, bytes)).status);
}
