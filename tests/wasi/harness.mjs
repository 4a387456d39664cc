// The fixture page's script (browser.mjs bundles it with the run worker):
// runs programs through run.mjs and records what comes back, with the time
// of each callback, for the test to read. A test page, so its one name is
// a global: window.harness.
import {startProgram} from '../../web/runtime/run.mjs';

const errors = [];
addEventListener('error', (event) => errors.push(String(event.message)));
addEventListener('unhandledrejection', (event) => errors.push(String(event.reason)));

let run = null;
let events = [];

function bytesOf(base64) {
  return Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
}

window.harness = {
  canSuspend: () => typeof WebAssembly.Suspending === 'function',
  // Starts a program (base64 text of its bytes); the lines are sent at once.
  start(base64, lines = []) {
    events = [];
    const started = performance.now();
    const at = () => performance.now() - started;
    run = startProgram(bytesOf(base64), {
      output: (text) => events.push({at: at(), clock: Date.now(), output: text}),
      waiting: () => events.push({at: at(), waiting: true}),
      ended: (result) => events.push({at: at(), ended: result}),
    });
    for (const line of lines)
      run.send(line);
  },
  stop() {
    run.stop();
    events.push({stopped: true});
  },
  events: () => events,
  output: () => events.filter((e) => 'output' in e).map((e) => e.output).join(''),
  ended: () => events.find((e) => e.ended)?.ended,
  errors: () => errors,
};
