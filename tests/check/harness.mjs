// The fixture page's script (browser.mjs bundles it with the run worker):
// runs a program through run.mjs and records its notes and its end. A test
// page, so its one name is a global: window.harness.
import {startProgram} from '../../web/runtime/run.mjs';

let notes = [];
let ended = null;

window.harness = {
  canSuspend: () => typeof WebAssembly.Suspending === 'function',
  // Starts a program (base64 text of its bytes); the lines are sent at once.
  start(base64, lines) {
    notes = [];
    ended = null;
    const run = startProgram(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0)), {
      output() {},
      waiting() {},
      note: (note) => notes.push(note),
      ended: (result) => { ended = result; },
    });
    for (const line of lines)
      run.send(line);
    run.end();
  },
  result: () => ended && {ended, notes},
};
