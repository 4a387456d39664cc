// Stepping a lesson: "Krokovat" starts a session (../runtime/run.mjs,
// startStepping) of the program's build for stepping, which stops before
// the first statement of main. While it lasts, the terminal is its guest
// (the transcript, the input line), the source pane shows the code stepped
// (stepcode.mjs), the memory pane its variables (memory.mjs), and the row of
// step buttons acts:
//   "Další krok" (D), "Přes funkci" (P), "Z funkce ven" (V), "Krok zpět" (Z),
//   "Pokračovat" (C), "Zastavit" (Esc)
// the letters working while the focus is on the step buttons, the stepped
// code or the memory pane, Esc everywhere. A button
// that cannot act now is disabled: all but "Zastavit" while a command runs
// or the program waits for input. "Zastavit" interrupts a command that runs
// (a second press, or a press while the program waits for input, ends the
// session); while the program is stopped or has ended, it ends the session.
//
//   start({lesson, version, wasm, texts})  a session of `wasm()` (a promise
//       of the build's bytes), the lesson's program in its version
//       ('původní' or 'upravený'); texts {path: text}: the files as
//       compiled where they are not the lesson's own
//   stop()       ends the session, if any
//   onChange(listener)  listener(stepping) when a session starts or ends
import {STEP_WORKER_SCRIPT} from '../paths.mjs';
import {startStepping} from '../runtime/run.mjs';
import * as layout from './layout.mjs';
import * as memory from './memory.mjs';
import {loadData} from './scripts.mjs';
import * as code from './stepcode.mjs';
import * as terminal from './terminal.mjs';

const $ = (id) => document.getElementById(id);
const controls = $('krokovani');
const stepNumber = $('cislo-kroku');
const place = $('misto-kroku');
const buttons = Object.fromEntries([...controls.querySelectorAll('button[data-akce]')]
  .map((b) => [b.dataset.akce, b]));
const KEYS = {d: 'step', p: 'over', v: 'out', z: 'back', c: 'continue', Escape: 'stop'};
const ENDED = 'Krokování skončilo.';

// {lesson, version, handle, guest, view, busy, waiting, interrupted,
// pressed}: the session; null when none.
let session = null;
const listeners = [];

export function onChange(listener) {
  listeners.push(listener);
}

function changed() {
  for (const listener of listeners)
    listener(session !== null);
}

const stepping = (lesson, version) => `Krokuje se ${version} program ${lesson.program}.`;
const oneFullStop = (sentence) => sentence.replace(/[.\s]*$/, '.');
const fileName = (path) => path.slice(path.lastIndexOf('/') + 1);

export function start({lesson, version, wasm, texts = {}}) {
  stop();
  const mine = {lesson, version, handle: null, view: null, busy: true, waiting: false,
    interrupted: false, pressed: null};
  session = mine;
  let bytes;
  try {
    bytes = Promise.resolve(wasm());
  } catch (error) {
    bytes = Promise.reject(error);
  }
  mine.guest = terminal.host({status: stepping(lesson, version),
    send: (text) => mine.handle.send(text), end: () => mine.handle.end(),
    stop: () => close(mine)});
  code.open(lesson, texts, (list) => mine.handle.breakpoints(list));
  memory.open();
  layout.stepping(true);
  controls.hidden = false;
  stepNumber.textContent = '';
  place.textContent = '';
  showButtons();
  changed();
  const worker = loadData(STEP_WORKER_SCRIPT);
  const fail = (text) => {
    if (session === mine)
      close(mine, text);
  };
  bytes.catch((error) => fail(error.message));
  worker.catch(() => fail('Krokování se nepodařilo načíst. Zkuste znovu „Krokovat“.'));
  mine.handle = startStepping(worker, bytes, {
    view: (view) => { if (session === mine) shown(mine, view); },
    update: (change) => { if (session === mine) mine.guest.transcript(change); },
    waiting: () => { if (session === mine) waiting(mine); },
    ended: ({failure}) => fail(`Krokování skončilo chybou: ${oneFullStop(failure)}`),
  });
  mine.handle.breakpoints(code.breakpoints());
}

export function stop() {
  if (session)
    close(session, ENDED);
}

// The one end of a session: from "Zastavit", a failure, or the terminal,
// which ends its guest for another run (text undefined: it says its own).
function close(mine, text) {
  if (session !== mine)
    return;
  session = null;
  mine.handle?.stop();
  code.close();
  memory.close();
  layout.stepping(false);
  controls.hidden = true;
  if (text !== undefined)
    mine.guest.end(text);
  changed();
}

function shown(mine, view) {
  const interrupted = mine.interrupted;
  mine.view = view;
  mine.busy = false;
  mine.waiting = false;
  mine.interrupted = false;
  mine.guest.queued(view.queued);
  stepNumber.textContent = `krok ${view.step}`;
  if (view.state === 'ended') {
    place.textContent = 'program skončil';
    mine.guest.status(ending(view));
  } else {
    const frame = view.frames[0];
    place.textContent = `${frame ? `${frame.function}, ` : ''}řádek ${view.line} (${fileName(view.file)})`;
    mine.guest.status(interrupted ? `Program byl zastaven na řádku ${view.line}.`
      : stepping(mine.lesson, mine.version));
  }
  memory.show(view);
  code.mark(view);
  showButtons();
  // After a step that waited for input, the focus goes back to the button
  // that made it.
  const focused = document.activeElement;
  if (mine.pressed && !mine.pressed.disabled
      && (focused === null || focused === document.body || focused.id === 'vstup'))
    mine.pressed.focus({preventScroll: true});
}

// The status line at the program's end, which stays after the session.
const ending = (view) => ('status' in view ? `Program skončil s návratovým kódem ${view.status}.`
  : `Program skončil chybou: ${oneFullStop(view.failure ?? '')}`);

function waiting(mine) {
  mine.waiting = true;
  mine.guest.queued([]);
  showButtons();
  layout.showPane('terminal');
  mine.guest.waiting();
}

function showButtons() {
  const s = session;
  const view = s?.view;
  const stopped = Boolean(view && !s.busy && view.state === 'stopped');
  buttons.step.disabled = !stopped;
  buttons.over.disabled = !stopped;
  buttons.continue.disabled = !stopped;
  buttons.out.disabled = !(stopped && view.frames.length > 1);
  buttons.back.disabled = !(view && !s.busy && view.step > 1);
  buttons.stop.disabled = !s;
  controls.toggleAttribute('data-bezi', Boolean(s && s.busy));
}

function act(action) {
  const mine = session;
  if (!mine || buttons[action].disabled)
    return;
  if (action === 'stop') {
    if (mine.busy && !mine.waiting && !mine.interrupted && mine.view) {
      mine.interrupted = true;
      mine.guest.status('Program se zastavuje…');
      mine.handle.interrupt();
    } else {
      close(mine, mine.view?.state === 'ended' && !mine.busy ? ending(mine.view) : ENDED);
    }
    return;
  }
  mine.busy = true;
  mine.pressed = buttons[action];
  showButtons();
  mine.handle.command(action);
}

for (const [action, button] of Object.entries(buttons))
  button.addEventListener('click', () => act(action));

// The letters act while the focus is on the step buttons, the stepped code
// or the memory pane, so that a letter typed elsewhere (a screen reader's
// quick keys, say) stays what it was; Esc acts everywhere.
const KEYS_ACT_IN = '#krokovani, #zdroj, #pamet';
document.addEventListener('keydown', (event) => {
  if (!session || event.ctrlKey || event.altKey || event.metaKey || event.defaultPrevented)
    return;
  const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
  const action = KEYS[key];
  const target = event.target;
  const typing = target.closest?.('input, textarea, [contenteditable="true"]');
  const inPlace = target.closest?.(KEYS_ACT_IN);
  if (!action || (key !== 'Escape' && (typing || !inPlace)))
    return;
  event.preventDefault();
  act(action);
});

layout.onPane((pane) => {
  if (session && pane === 'zdroj')
    requestAnimationFrame(code.reveal);
});
