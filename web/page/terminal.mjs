// The terminal: the log of a run and its bound, the input line, the buttons
// "Konec vstupu", "Zastavit", "Spustit znovu", "Spustit s kontrolou" and
// "Krokovat", the status line, the note above the log, and the one run in
// it (through ../runtime/run.mjs), or a guest: another kind of run that
// borrows the log and the input line (a stepped program, stepping.mjs).
//
//   start({program, version, wasm, step, checked, again, withCheck})  ends
//       any run, clears the log, says "Běží <version> program <program>."
//       ("… <program> s kontrolou chyb." where checked: wasm is a checked
//       build), asks wasm() (a promise of the program's bytes) and starts
//       the program; a start superseded before its bytes came starts
//       nothing; a rejected wasm() ends the run with its error's message as
//       the status line; step() is what "Krokovat" does for this version
//       (none: the button is disabled), again() what "Spustit znovu" does
//       (none: this start once more), withCheck() what "Spustit s
//       kontrolou" does (none: the button is hidden)
//   stop(text = '')        ends the run, if any; the status line says text
//   again()                what "Spustit znovu" does
//   onFinding(listener)    listener({text, file, line, severity}) for each
//                          finding of a checked run (severity 'error': it
//                          ended the run) and each note ('warning': the run
//                          goes on); listener(null) when a checked run starts
//   onShowLine(listener)   listener({file, line}) when the student presses
//                          the control of a finding or a note
//   host({status, send, end, stop}) -> guest   ends any run, clears the log,
//       says status and lends the log and the input line to a guest: a line
//       typed goes to send(text) (not echoed: the guest's transcript holds
//       what the program read), "Konec vstupu" to end(); the terminal's own
//       "Zastavit" is hidden meanwhile (the guest has its own); stop() when
//       the terminal ends the guest (another run, another lesson)
//     guest.transcript({from, text})  the log: its first `from` characters
//                          kept, text appended
//     guest.queued(lines)  the lines sent and not read yet, shown after it
//     guest.waiting()      the program waits for input
//     guest.status(text)   the status line
//     guest.end(text)      the guest's run is over: the input closes
//   note(text or null)     a sentence above the log (which version runs and
//                          what to press for the other); null hides it
//   messages()             the element above the log for the compiler's
//                          messages (hidden while empty)
//
// Every end of a run goes through finish(): the run goes, the input closes,
// the status line says why. What the program writes reaches the log at the
// next frame, however much comes meanwhile; the log keeps its last
// LOG_LINES lines and LOG_CHARS characters, and a line at its top says how
// many lines went. A finding and a note of a checked run go into the log
// where they came, after what the program wrote before them, each with a
// control that shows its line; a finding is an alert for a screen reader,
// and the status line says that the check stopped the program. Where the
// status line names a status ("… s návratovým kódem 1."), those words link
// to the help's part on statuses.
import {startProgram} from '../runtime/run.mjs';

const LOG_LINES = 40000;     // the longest lesson writes 32772
const LOG_CHARS = 2000000;
const FRAME_FALLBACK_MS = 50;  // where no frame comes (a hidden page), output still goes

const $ = (id) => document.getElementById(id);
const terminal = $('terminal');
const log = $('vystup');
const field = $('vstup');
const endButton = $('konec');
const stopButton = $('zastavit');
const againButton = $('znovu');
const checkedButton = $('s-kontrolou');
const stepButton = $('krokovat');
const status = $('stav');
const noteLine = $('poznamka');
const compilerMessages = $('preklad');

let run = null;       // {handle, inputEnded}: the run in the terminal
let lastStart = null; // the last start(): "Spustit znovu" runs its again(), or it again
const findingListeners = [];
const showLineListeners = [];

const CHECK_STOPPED = 'Kontrola chyb program zastavila.';
const STATUSES_HELP = '#napoveda-kody';  // the help's part on statuses, in index.html

// The status line says text; a status in it links to the help.
function say(text) {
  const named = /^(.*)(návratovým kódem -?\d+)(.*)$/s.exec(text);
  if (!named) {
    status.textContent = text;
    return;
  }
  const link = document.createElement('a');
  link.href = STATUSES_HELP;
  link.textContent = named[2];
  status.replaceChildren(named[1], link, named[3]);
}

// --- the log -----------------------------------------------------------------

let logLines = 0;     // line feeds in the log, the note at its top not counted
let logChars = 0;
let dropped = 0;      // lines that went in this run
let droppedNote = null;

function newlines(text) {
  let n = 0;
  for (let i = text.indexOf('\n'); i >= 0; i = text.indexOf('\n', i + 1))
    n++;
  return n;
}

function clearLog() {
  log.textContent = '';
  queuedNote = null;
  logLines = 0;
  logChars = 0;
  dropped = 0;
  droppedNote = null;
  following = true;
}

function droppedLines(n) {
  if (n === 0)
    return;
  dropped += n;
  if (!droppedNote) {
    droppedNote = document.createElement('span');
    droppedNote.className = 'vynechano';
    droppedNote.setAttribute('data-vynechano', '');
    log.insertBefore(droppedNote, log.firstChild);
  }
  droppedNote.textContent = `… Starší výstup programu se sem už nevejde: ${droppedCount(dropped)}.`
    + ` Terminál ukazuje nejvýše posledních ${LOG_LINES.toLocaleString('cs')} řádků.\n`;
}

// Czech counts: vynechán 1 řádek, vynechány 2 řádky, vynecháno 5 řádků.
function droppedCount(n) {
  const count = n.toLocaleString('cs');
  if (n === 1)
    return `vynechán ${count} řádek`;
  return n >= 2 && n <= 4 ? `vynechány ${count} řádky` : `vynecháno ${count} řádků`;
}

// Where text must start so that it has at most `lines` line feeds and
// `chars` characters: after a line feed, unless the characters cut it.
function keptFrom(text, lines, chars) {
  let from = Math.max(0, text.length - chars);
  let feeds = newlines(text.slice(from));
  for (let at = from; feeds > lines; feeds--) {
    at = text.indexOf('\n', at) + 1;
    from = at;
  }
  return from;
}

// The first lines of the log go until it is within its bound.
function bound() {
  while (logLines > LOG_LINES || logChars > LOG_CHARS) {
    const node = droppedNote ? droppedNote.nextSibling : log.firstChild;
    if (!node)
      break;
    const text = node.textContent;
    const extraLines = logLines - LOG_LINES;
    const extraChars = logChars - LOG_CHARS;
    if (node.nodeType === Node.TEXT_NODE
        && newlines(text) > Math.max(extraLines, 0) && text.length > Math.max(extraChars, 0)) {
      const from = keptFrom(text, newlines(text) - Math.max(extraLines, 0),
        text.length - Math.max(extraChars, 0));
      const gone = text.slice(0, from);
      node.data = text.slice(from);
      logLines -= newlines(gone);
      logChars -= gone.length;
      droppedLines(newlines(gone));
      break;
    }
    node.remove();
    logLines -= newlines(text);
    logChars -= text.length;
    droppedLines(newlines(text));
  }
}

// The log follows its end unless the student has scrolled back, also when
// it gets smaller (a virtual keyboard opens, the window shrinks). Only a
// scroll to elsewhere than where the page put it changes that: a scroll
// event may come after the log has shrunk, before it is put at its end.
let following = true;
let putAt = 0;
const atEnd = () => log.scrollHeight - log.scrollTop - log.clientHeight < 4;
function toEnd() {
  log.scrollTop = log.scrollHeight;
  putAt = log.scrollTop;
  following = true;
}
log.addEventListener('scroll', () => {
  if (log.scrollTop !== putAt)
    following = atEnd();
});
new ResizeObserver(() => {
  if (following)
    toEnd();
}).observe(log);

// The guest's lines not read yet stay after the rest of the log.
let queuedNote = null;

function append(node) {
  const text = node.textContent;
  const follow = following || atEnd();
  log.insertBefore(node, queuedNote);
  logLines += newlines(text);
  logChars += text.length;
  bound();
  if (follow)
    toEnd();
}

// --- output, a frame at a time -------------------------------------------------

let pending = '';
let pendingLines = 0;
let frame = 0;
let fallback = 0;

// Of a flood only what the log can hold is kept.
function trimPending() {
  const from = keptFrom(pending, LOG_LINES, LOG_CHARS);
  if (from > 0) {
    const gone = pending.slice(0, from);
    pending = pending.slice(from);
    pendingLines -= newlines(gone);
    droppedLines(newlines(gone));
  }
}

function flush() {
  cancelAnimationFrame(frame);
  clearTimeout(fallback);
  frame = 0;
  if (pending === '')
    return;
  trimPending();
  const text = pending;
  pending = '';
  pendingLines = 0;
  append(document.createTextNode(text));
}

function output(text) {
  pending += text;
  pendingLines += newlines(text);
  if (pending.length > 2 * LOG_CHARS || pendingLines > 2 * LOG_LINES)
    trimPending();
  if (frame === 0) {
    frame = requestAnimationFrame(flush);
    fallback = setTimeout(flush, FRAME_FALLBACK_MS);
  }
}

function dropPending() {
  cancelAnimationFrame(frame);
  clearTimeout(fallback);
  frame = 0;
  pending = '';
  pendingLines = 0;
}

// What the student sent, echoed as a terminal echoes it: in an element of
// its own, so that the program's output is the rest.
function echo(text) {
  flush();
  const span = document.createElement('span');
  span.setAttribute('data-vstup', '');
  span.textContent = text;
  append(span);
}

// --- the run -------------------------------------------------------------------

function setRunning(running) {
  field.disabled = !running;
  endButton.disabled = !running;
  stopButton.disabled = !running;
  stopButton.hidden = Boolean(run && run.guest);
  stepButton.disabled = !(lastStart && lastStart.step);
  checkedButton.hidden = !(lastStart && lastStart.withCheck);
}

function focusInTerminal() {
  const focused = document.activeElement;
  return !focused || focused === document.body || terminal.contains(focused);
}

// The one end of every run; the focus, where it was in the terminal, goes
// to `next`.
function finish(text, next = againButton) {
  const ending = run;
  if (!ending)
    return;
  run = null;
  ending.handle?.stop();
  flush();
  terminal.removeAttribute('data-ceka');
  const focusHere = focusInTerminal();
  setRunning(false);
  say(text);
  if (focusHere && text !== '')
    next.focus({preventScroll: true});
}

const oneFullStop = (sentence) => sentence.replace(/[.\s]*$/, '.');

function ended(result) {
  if ('status' in result)
    finish(`Program skončil s návratovým kódem ${result.status}.`);
  else if (result.check)
    finish(CHECK_STOPPED, found({text: result.failure, ...result.check}, 'error') ?? againButton);
  else
    finish(`Program skončil chybou: ${oneFullStop(result.failure)}`);
}

// --- what the check found ------------------------------------------------------

// A finding ('error') or a note ('warning') as the log shows it: the
// check's sentence (an alert where it is a finding) and its control.
function findingBox({text, file, line}, severity) {
  const box = document.createElement('span');
  box.setAttribute('data-kontrola', severity === 'error' ? 'chyba' : 'upozorneni');
  const said = document.createElement('span');
  if (severity === 'error')
    said.setAttribute('role', 'alert');
  const who = document.createElement('strong');
  who.textContent = 'Kontrola chyb:';
  const sentence = document.createElement('span');
  sentence.className = 'veta';
  sentence.textContent = text;
  said.append(who, ' ', sentence);
  box.append(said);
  // Where the check could not tell the place (a fault before the lesson's
  // first call), there is no line to show.
  if (file === null || line === null)
    return box;
  const show = document.createElement('button');
  show.type = 'button';
  show.textContent = `Ukázat řádek ${line}`;
  show.addEventListener('click', () => {
    for (const listener of showLineListeners)
      listener({file, line});
  });
  box.append(' ', show);
  return box;
}

// A finding or a note in the log, after the output before it; returns its
// control (null where it has none).
function found(finding, severity) {
  flush();
  const box = findingBox(finding, severity);
  append(box);
  for (const listener of findingListeners)
    listener({text: finding.text, file: finding.file, line: finding.line, severity});
  return box.querySelector('button');
}

export function onFinding(listener) {
  findingListeners.push(listener);
}

export function onShowLine(listener) {
  showLineListeners.push(listener);
}

// A new run takes the focus into its input line, unless the student works
// in the source pane (the editor, its buttons); at the next frame, since a
// focus now would lay the page out before the lesson's program has started.
function focusAtNextFrame(mine) {
  requestAnimationFrame(() => {
    if (run === mine && !field.disabled && !$('zdroj').contains(document.activeElement))
      field.focus({preventScroll: true});
  });
}

export function start({program, version, wasm, step = null, checked = false, again = null,
  withCheck = null}) {
  dropPending();  // the old run's output goes with its log
  finish('');
  const mine = {handle: null, inputEnded: false};
  run = mine;
  lastStart = {program, version, wasm, step, checked, again, withCheck};
  // First: the program's bytes are asked for before anything is shown.
  let bytes;
  try {
    bytes = wasm();
  } catch (error) {
    bytes = Promise.reject(error);
  }
  clearLog();
  field.value = '';
  say(`Běží ${version} program ${program}${checked ? ' s kontrolou chyb' : ''}.`);
  setRunning(true);
  focusAtNextFrame(mine);
  if (checked)
    for (const listener of findingListeners)
      listener(null);
  // The run's worker starts while the bytes load; what the student sends
  // meanwhile waits in it for the program.
  Promise.resolve(bytes).catch((error) => {
    if (run === mine)
      finish(error.message);
  });
  mine.handle = startProgram(bytes, {
    output: (text) => { if (run === mine) output(text); },
    waiting: () => {
      if (run !== mine)
        return;
      flush();  // the prompt is on the screen before the page says it waits
      terminal.setAttribute('data-ceka', '');
    },
    ended: (result) => { if (run === mine) ended(result); },
    note: (said) => { if (run === mine) found(said, 'warning'); },
  });
}

export function stop(text = '') {
  if (run)
    finish(text);
  else
    say(text);
}

export function again() {
  if (lastStart?.again)
    lastStart.again();
  else if (lastStart)
    start(lastStart);
}

// --- a guest ---------------------------------------------------------------------

export function host({status: text, send, end, stop: stopped}) {
  dropPending();
  finish('');
  const mine = {handle: {send, end, stop: stopped}, inputEnded: false, guest: true,
    transcript: ''};
  run = mine;
  clearLog();
  field.value = '';
  say(text);
  setRunning(true);
  const here = () => run === mine;
  return {
    transcript(change) {
      if (here())
        transcript(mine, change);
    },
    queued(lines) {
      if (here())
        showQueued(lines);
    },
    waiting() {
      if (!here())
        return;
      flush();
      terminal.setAttribute('data-ceka', '');
      if (!field.disabled)
        field.focus({preventScroll: true});
    },
    status(line) {
      if (here())
        say(line);
    },
    end(line) {
      if (here())
        finish(line);
    },
  };
}

// Appended text goes as a run's output; a change before the end (a step
// back) writes the log anew from the kept transcript.
function transcript(mine, {from, text}) {
  if (from >= mine.transcript.length) {
    mine.transcript += text;
    output(text);
    return;
  }
  mine.transcript = mine.transcript.slice(0, from) + text;
  dropPending();
  const queued = queuedNote;
  clearLog();
  const kept = keptFrom(mine.transcript, LOG_LINES, LOG_CHARS);
  droppedLines(newlines(mine.transcript.slice(0, kept)));
  if (queued)
    log.appendChild(queuedNote = queued);
  append(document.createTextNode(mine.transcript.slice(kept)));
}

function showQueued(lines) {
  flush();
  if (lines.length === 0) {
    queuedNote?.remove();
    queuedNote = null;
    return;
  }
  if (!queuedNote) {
    queuedNote = document.createElement('span');
    queuedNote.setAttribute('data-fronta', '');
    queuedNote.title = 'Řádky, které program ještě nepřečetl';
    log.appendChild(queuedNote);
  }
  queuedNote.textContent = lines.join('');
  if (following)
    toEnd();
}

function queuedLines() {
  return queuedNote ? queuedNote.textContent.split(/(?<=\n)/).filter((l) => l !== '') : [];
}

export function note(text) {
  noteLine.hidden = text === null;
  noteLine.textContent = text ?? '';
}

export function messages() {
  return compilerMessages;
}

// --- the input -----------------------------------------------------------------

// Input goes to the run (which keeps it while its program is on its way).
function send(deliver) {
  terminal.removeAttribute('data-ceka');
  deliver(run.handle);
}

// A guest's line is not echoed: until the program reads it, it is shown
// as queued (unless the program waits for it, and reads it at once).
function sendLine() {
  if (!run || run.inputEnded)
    return;
  const line = field.value + '\n';
  field.value = '';
  if (run.guest && !terminal.hasAttribute('data-ceka'))
    showQueued([...queuedLines(), line]);
  else if (!run.guest)
    echo(line);
  send((handle) => handle.send(line));
}

// Ctrl-D in a terminal: what is in the line goes without a line feed, and
// then the input ends.
function endInput() {
  if (!run || run.inputEnded)
    return;
  const rest = field.value;
  if (rest !== '') {
    if (!run.guest)
      echo(rest);
    send((handle) => handle.send(rest));
    field.value = '';
  }
  send((handle) => handle.end());
  run.inputEnded = true;
  stopButton.focus({preventScroll: true});
  field.disabled = true;
  endButton.disabled = true;
}

field.addEventListener('keydown', (event) => {
  if (event.key === 'Enter') {
    event.preventDefault();
    sendLine();
  } else if ((event.key === 'd' || event.key === 'D') && event.ctrlKey && !event.altKey
      && !event.metaKey) {
    // Ctrl+Alt is AltGr on Windows: AltGr+D types a letter.
    event.preventDefault();
    endInput();
  }
});
endButton.addEventListener('click', endInput);
stopButton.addEventListener('click', () => stop('Program byl zastaven.'));
againButton.addEventListener('click', again);
checkedButton.addEventListener('click', () => lastStart?.withCheck?.());
stepButton.addEventListener('click', () => lastStart?.step?.());
setRunning(false);
