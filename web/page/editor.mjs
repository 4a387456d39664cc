// Changing a lesson in the page. "Upravit" turns the lesson's own files
// into editors (CodeMirror, the data script editor/codemirror.js) and
// starts loading the compiler of the page, so that it is ready by the
// first "Přeložit a spustit"; that button compiles the files and runs the
// program in the terminal as the lesson's "upravený" program; "Krokovat"
// beside it compiles them for stepping and steps them (stepping.mjs), as
// does the terminal's "Krokovat" for the version that it runs; Ctrl+Enter
// (Cmd+Enter on a Mac) in the editor is "Přeložit a spustit". While a
// program is stepped, the source pane shows it and these buttons hide.
// "Obnovit původní" gives the shown file its lesson's text back, or, where
// other files of the lesson are edited too, asks whether this file or all;
// "Vrátit úpravy" then brings the edits back (until they are edited
// again), as Ctrl+Z does in each editor: a restore is an editor's change.
// "Stáhnout" saves the shown file. The files of the course library
// (input/...) stay read-only: the compiler links the course's own build of
// them.
//
// On a narrow screen the buttons stand in one row, an icon above each
// name. The compiler's messages are shown as the compiler wrote them, each
// line unbroken, and after a message that hints.mjs knows, what it usually
// means. The printed lesson (print.mjs) follows the editors' texts.
//
// Edits are kept by store.mjs and come back when the lesson is opened
// again: a lesson with kept edits opens in the editor.
//
// The switch "Kontrola chyb" beside the buttons (kept by store.mjs, on
// unless turned off) decides how an edited lesson runs: checked (the
// compiler's build with the runtime checks) or as the course builds it;
// "Spustit znovu" follows the switch as it is then, and compiles the other
// build from the same files where it has not been made yet. Stepping is
// the same either way. What a checked run in the terminal finds (a finding
// or a note, terminal.onFinding) is marked on its line in the editor, like
// a compiler's message, until the code is edited or compiled again, and
// only while the terminal runs what the editor shows; the control beside
// it in the log opens the editor, where closed, at that line.
//
// This module alone knows both the code on the screen and which version of
// it the terminal runs (the lesson's own program, or the last compile), so
// it owns the sentence above the log (terminal.note) that says which runs
// whenever the two differ, and what to press for the other.
import * as compiler from '../compiler/client.mjs';
import {hintFor} from './hints.mjs';
import * as layout from './layout.mjs';
import * as printed from './print.mjs';
import {loadData} from './scripts.mjs';
import * as sources from './sources.mjs';
import * as stepping from './stepping.mjs';
import {storeChecking, storeEdits, storedChecking, storedEdits} from './store.mjs';
import * as terminal from './terminal.mjs';

const EDITOR_SCRIPT = 'editor/codemirror.js';  // its value: {makeEditor}
const EDITOR_STYLE = 'editor/editor.css';
const COMPILING = 'Program se překládá…';
const COMPILING_TO_STEP = 'Program se překládá pro krokování…';
// The key held for Ctrl+Enter ("Přeložit a spustit") and Ctrl+Z: Cmd on a Mac.
const MAC = /Mac|iPhone|iPad/.test(navigator.userAgentData?.platform ?? navigator.platform);
const MOD = MAC ? {shown: 'Cmd', aria: 'Meta'} : {shown: 'Ctrl', aria: 'Control'};
// The buttons' icons (16 by 16, drawn by their strokes; .plna filled).
const ICONS = {
  edit: '<path d="M10.5 2.5l3 3L6 13H3v-3z"/>',
  run: '<path class="plna" d="M4 2.5v11L13.5 8z"/>',
  step: '<path d="M8 2v11M3.5 8.5 8 13l4.5-4.5"/>',
  restore: '<path d="M3 8a5 5 0 1 0 1.5-3.5M3 2.5v3h3"/>',
  undo: '<path d="M13 8a5 5 0 1 1-1.5-3.5M13 2.5v3h-3"/>',
  download: '<path d="M8 2v8M4.5 6.5 8 10l3.5-3.5M2.5 13.5h11"/>',
};

// The lesson shown: {lesson, files: [{path, name, index, original, editor,
// box}] (its own files; index: its tab), edits: {path: text} (the files
// that differ from the lesson's), open: false | 'loading' | true (the
// editors), opening: the promise of their load, runs: null (the terminal
// runs the lesson's own program) or {edits, files, builds} (the last
// compile, which it runs: the files compiled, and the promise of each
// build made of them, builds.checked and builds.plain), failed: the edits
// of a compile that failed since, or null, found: [{text, file, line,
// severity}] what the last checked run found}; null on the intro.
let shown = null;
let compiles = 0;      // a compile's result counts only while it is the last
let compiling = false;
let compilerReady = false;
let noteShown;         // what terminal.note() was last told

let steppingNow = false;
let editButton, compileButton, stepButton, checking, restoreButton, undoButton, downloadButton;
let readOnly, openFailed, restoreChoice, restoreNote;
// What the last restore took away: [{file, text}] of the files that still
// have their lesson's text since; null where "Vrátit úpravy" has nothing.
let undoable = null;
let restoring = false;  // the editors' changes are a restore's or its undo's
let loading, loadingText, progress, report;

// --- building the controls -------------------------------------------------

function element(tag, className, text) {
  const e = document.createElement(tag);
  if (className)
    e.className = className;
  if (text)
    e.textContent = text;
  return e;
}

function button(text, onPress) {
  const b = element('button', '', text);
  b.type = 'button';
  b.addEventListener('click', onPress);
  return b;
}

// A button of the tool row: its icon and its name.
function toolButton(text, icon, onPress) {
  const b = button('', onPress);
  b.innerHTML = `<svg viewBox="0 0 16 16" aria-hidden="true">${ICONS[icon]}</svg>`;
  b.append(element('span', '', text));
  return b;
}

// From main.mjs, once (a second call does nothing): the buttons in the
// source pane's tool row, the compiler's region above the log.
export function start() {
  if (editButton)
    return;
  if (!document.querySelector(`link[href="${EDITOR_STYLE}"]`)) {
    const style = element('link');
    style.rel = 'stylesheet';
    style.href = EDITOR_STYLE;
    document.head.appendChild(style);
  }
  editButton = toolButton('Upravit', 'edit', () => openEditor(true));
  compileButton = toolButton('Přeložit a spustit', 'run', compileAndRun);
  compileButton.title = `Přeložit a spustit (${MOD.shown}+Enter)`;
  compileButton.setAttribute('aria-keyshortcuts', `${MOD.aria}+Enter`);
  stepButton = toolButton('Krokovat', 'step', () => {
    if (shown && shown.open === true)
      compileAndStep(shown, editedFiles(shown));
  });
  checking = checkingSwitch();
  restoreButton = toolButton('Obnovit původní', 'restore', restore);
  undoButton = toolButton('Vrátit úpravy', 'undo', undoRestore);
  downloadButton = toolButton('Stáhnout', 'download', download);
  readOnly = element('p', 'jen-cteni');
  openFailed = element('p', 'chyba-editoru');
  openFailed.setAttribute('role', 'alert');
  restoreChoice = choice();
  restoreNote = element('p', 'obnoveno');
  restoreNote.setAttribute('role', 'status');
  sources.toolRow().append(editButton, compileButton, stepButton, checking.row, restoreButton,
    undoButton, downloadButton, restoreChoice.box, restoreNote, readOnly, openFailed);

  loading = element('div', 'nacitani');
  loadingText = element('p');
  progress = element('progress');
  progress.max = 1;
  progress.value = 0;
  progress.setAttribute('aria-label', 'Načítání překladače');
  loading.append(loadingText, progress);
  loading.hidden = true;
  report = element('pre', 'hlaseni');
  report.setAttribute('aria-label', 'Hlášení překladače');
  showMessages();

  sources.onFileSelected(showButtons);
  terminal.onFinding(found);
  terminal.onShowLine(showLine);
  stepping.onChange((now) => {
    steppingNow = now;
    showButtons();
  });
  showButtons();
}

// "Kontrola chyb": a checkbox, its hint the description that a screen
// reader reads with it and the tooltip.
function checkingSwitch() {
  const row = element('label', 'kontrola');
  const box = element('input');
  box.type = 'checkbox';
  box.checked = storedChecking();
  box.addEventListener('change', () => storeChecking(box.checked));
  const hint = element('span', '', 'Hlídá pole, ukazatele a paměť a ukáže řádek, kde je chyba.');
  hint.id = 'kontrola-napoveda';
  hint.hidden = true;
  box.setAttribute('aria-describedby', hint.id);
  row.title = hint.textContent;
  row.append(box, element('span', '', 'Kontrola chyb'), hint);
  return {row, box};
}

// The question of "Obnovit původní" where more files than the shown one
// are edited: this file, all the edited ones, or nothing.
function choice() {
  const box = element('div', 'obnovit');
  box.setAttribute('role', 'group');
  const question = element('p');
  question.id = 'obnovit-otazka';
  box.setAttribute('aria-labelledby', question.id);
  const thisFile = button('', () => answer('this'));
  const all = button('', () => answer('all'));
  const cancel = button('Zrušit', () => answer(null));
  box.append(question, thisFile, all, cancel);
  box.hidden = true;
  box.addEventListener('keydown', (event) => {
    if (event.key === 'Escape')
      answer(null);
  });
  let asked = null;  // {s, file, edited}
  function answer(what) {
    const now = asked;
    asked = null;
    box.hidden = true;
    if (now === null || now.s !== shown)
      return;
    if (what === 'this')
      restoreFiles(now.s, [now.file]);
    else if (what === 'all')
      restoreFiles(now.s, now.edited);
    else
      restoreButton.focus();
  }
  return {
    box,
    // file: the shown file where it is edited, else null; edited: every
    // edited file of the lesson.
    ask(s, file, edited) {
      asked = {s, file, edited};
      const others = edited.filter((f) => f !== file).map((f) => f.name).join(', ');
      question.textContent = file
        ? `Upravené jsou i další soubory příkladu (${others}). Co chcete obnovit?`
        : `Tento soubor upravený není, upravené jsou jiné soubory příkladu (${others}). Obnovit je?`;
      thisFile.textContent = file ? `Jen ${file.name}` : '';
      thisFile.hidden = !file;
      all.textContent = `Všechny upravené soubory (${edited.length})`;
      box.hidden = false;
      (file ? thisFile : all).focus();
    },
    close: () => answer(undefined),
  };
}

// The terminal's region for the compiler holds what there is to show, and
// nothing (so it is hidden) otherwise.
function showMessages() {
  const box = terminal.messages();
  const parts = [loading, report].filter((e) => !e.hidden && (e === loading || e.textContent !== ''));
  box.replaceChildren(...parts);
  box.hidden = parts.length === 0;
}

function showButtons() {
  const s = shown;
  const open = s !== null && s.open === true && !steppingNow;
  editButton.hidden = s === null || open || steppingNow;
  compileButton.hidden = !open;
  stepButton.hidden = !open;
  checking.row.hidden = !open;
  restoreButton.hidden = !open;
  downloadButton.hidden = !open;
  compileButton.setAttribute('aria-disabled', String(compiling));
  stepButton.setAttribute('aria-disabled', String(compiling));
  const index = sources.selectedFile();
  const file = open ? s.files.find((f) => f.index === index) : undefined;
  restoreButton.disabled = !open || Object.keys(s.edits).length === 0;
  undoButton.hidden = !open || undoable === null;
  restoreNote.hidden = undoButton.hidden;
  if (!open)
    restoreChoice.box.hidden = true;
  downloadButton.disabled = !file;
  const libraryFile = open && s.lesson.files[index]?.shared ? s.lesson.files[index] : null;
  readOnly.hidden = libraryFile === null;
  if (libraryFile)
    readOnly.textContent = `Soubor ${libraryFile.name} patří do knihovny kurzu, tady ho upravit nelze.`;
}

// --- which version runs ------------------------------------------------------

function sameEdits(a, b) {
  const keys = Object.keys(a);
  return keys.length === Object.keys(b).length && keys.every((path) => b[path] === a[path]);
}

// The sentence above the log, or null where the terminal runs what the
// screen shows.
function whatRuns(s) {
  if (s === null)
    return null;
  const again = s.runs ? 'naposledy přeložený upravený program' : 'původní program';
  if (s.failed && sameEdits(s.failed, s.edits))
    return `Kód z editoru se nepodařilo přeložit. „Spustit znovu“ spustí ${again}. `
      + 'Až chyby opravíte, stiskněte „Přeložit a spustit“.';
  if (s.runs === null)
    return Object.keys(s.edits).length === 0 ? null
      : 'Terminál spouští původní program, ne upravený kód. '
        + 'Upravený kód spustíte tlačítkem „Přeložit a spustit“.';
  return sameEdits(s.runs.edits, s.edits) ? null
    : 'Terminál spouští naposledy přeloženou verzi, ne kód, který je teď v editoru. '
      + 'Ten spustíte tlačítkem „Přeložit a spustit“.';
}

function showWhatRuns() {
  const text = whatRuns(shown);
  if (text !== noteShown)
    terminal.note(text);
  noteShown = text;
}

// --- the lesson shown ------------------------------------------------------

function ownFiles(lesson) {
  return lesson.files.map((file, index) => ({path: file.path, name: file.name, index,
    shared: file.shared})).filter((file) => !file.shared);
}

// After each announcement of the router: the terminal has started the
// lesson's own program. A lesson with kept edits opens in the editor.
export function lessonShown(lesson) {
  start();
  close();
  printed.lessonShown(lesson);
  if (lesson) {
    const files = ownFiles(lesson);
    const edits = storedEdits(lesson.program);
    shown = {lesson, files, edits, open: false, opening: null, runs: null, failed: null, found: []};
    for (const file of files)
      sources.markEdited(file.index, file.path in edits);
  }
  noteShown = undefined;  // the terminal was given a lesson anew
  showWhatRuns();
  showButtons();
  if (shown && Object.keys(shown.edits).length > 0)
    openEditor(false);
}

// What was the last lesson's: its editors, a compile under way, the
// compiler's messages. (The editors' elements went with the old lesson's
// tabs: main.mjs gives sources.showLesson() the new lesson first.)
function close() {
  compiles++;
  compiling = false;
  const s = shown;
  shown = null;
  undoable = null;
  restoreChoice.close();
  openFailed.textContent = '';
  loading.hidden = true;
  report.textContent = '';
  showMessages();
  if (s === null)
    return;
  for (const file of s.files)
    file.editor?.destroy();
}

// --- the editors -----------------------------------------------------------

// Opens the editors, or joins their opening; resolves when they are there
// or failed to load.
function openEditor(pressed) {
  const s = shown;
  if (s !== null && s.open === false)
    s.opening = loadEditors(s, pressed);
  return s?.opening ?? Promise.resolve();
}

async function loadEditors(s, pressed) {
  s.open = 'loading';
  openFailed.textContent = '';
  let made, originals;
  try {
    [{makeEditor: made}, ...originals] = await Promise.all([loadData(EDITOR_SCRIPT),
      ...s.files.map((file) => sources.sourceText(file.path))]);
  } catch (error) {
    if (s !== shown)
      return;
    s.open = false;
    openFailed.textContent = `Editor se nepodařilo načíst (chybí soubor ${error.message}).`
      + ' Zkuste znovu „Upravit“.';
    return;
  }
  if (s !== shown)
    return;
  s.files.forEach((file, i) => {
    file.original = originals[i];
    const kept = s.edits[file.path];
    if (kept === file.original)
      delete s.edits[file.path];
    file.box = element('div', 'soubor');
    file.editor = made({
      parent: file.box,
      text: kept === undefined ? file.original : kept,
      label: `Kód souboru ${file.name}`,
      onChange: (text) => edited(s, file, text),
      onRun: compileAndRun,
    });
    printed.setText(file.path, file.editor.text());
    sources.setOverride(file.index, file.box);
  });
  // Only the lesson's own files are kept (a file renamed since is not).
  for (const path of Object.keys(s.edits))
    if (!s.files.some((file) => file.path === path))
      delete s.edits[path];
  storeEdits(s.lesson.program, s.edits);
  s.open = true;
  markFound(s);
  const focused = document.activeElement;
  // The lesson's first own file, unless the student looks at another.
  if (!s.files.some((file) => file.index === sources.selectedFile()))
    sources.selectFile(s.files[0].index);
  showButtons();
  showWhatRuns();
  if (pressed && (focused === editButton || focused === document.body || focused === null)) {
    const file = s.files.find((f) => f.index === sources.selectedFile());
    if (file)
      file.editor.focus();
  }
  prepareCompiler();
}

// (The editor itself takes a run's marks away at a change.)
function edited(s, file, text) {
  s.found = [];
  if (text === file.original)
    delete s.edits[file.path];
  else
    s.edits[file.path] = text;
  storeEdits(s.lesson.program, s.edits);
  sources.markEdited(file.index, file.path in s.edits);
  printed.setText(file.path, text);
  if (!restoring && undoable !== null) {
    undoable = undoable.filter((r) => r.file.editor.text() === r.file.original);
    if (undoable.length === 0)
      undoable = null;
  }
  showButtons();
  showWhatRuns();
}

function shownFile() {
  const s = shown;
  return s && s.open === true ? s.files.find((f) => f.index === sources.selectedFile()) : undefined;
}

// "Obnovit původní": the shown file, where no other is edited; else the
// question.
function restore() {
  const s = shown;
  if (s === null || s.open !== true)
    return;
  const file = shownFile();
  const edited = s.files.filter((f) => f.path in s.edits);
  const mine = file && edited.includes(file) ? file : null;
  if (edited.length === 0)
    return;
  if (mine && edited.length === 1)
    restoreFiles(s, [mine]);
  else
    restoreChoice.ask(s, mine, edited);
}

// Each editor's change gives its file the lesson's text, so that Ctrl+Z
// there takes it back; "Vrátit úpravy" takes back all of them.
function restoreFiles(s, files) {
  undoable = files.map((file) => ({file, text: file.editor.text()}));
  setTexts(files.map((file) => ({file, text: file.original})));
  restoreNote.textContent = `Obnoven původní kód: ${files.map((f) => f.name).join(', ')}. Úpravy`
    + ` vrátíte tlačítkem „Vrátit úpravy“ nebo klávesami ${MOD.shown}+Z v editoru.`;
  showButtons();
  shownFile()?.editor.focus();
}

function undoRestore() {
  const back = undoable;
  undoable = null;
  if (back === null || shown === null)
    return;
  setTexts(back);
  showButtons();
  (shownFile() ?? back[0].file).editor.focus();
}

function setTexts(list) {
  restoring = true;
  try {
    for (const {file, text} of list)
      file.editor.setText(text);
  } finally {
    restoring = false;
  }
}

// The file under its own name; a Blob's link works from file:// too.
function download() {
  const file = shownFile();
  if (!file)
    return;
  const link = element('a');
  link.href = URL.createObjectURL(new Blob([file.editor.text()], {type: 'text/plain'}));
  link.download = file.name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// --- the compiler ----------------------------------------------------------

function megabytes(bytes) {
  return `${Math.max(1, Math.round(bytes / 1e6))} MB`;
}

// Starts loading the compiler, or joins its loading, with its progress
// above the log. A load that failed is not kept: the client tries anew at
// the next call.
function prepareCompiler() {
  if (!compilerReady) {
    loadingText.textContent = `Načítá se překladač jazyka C++ (${
      megabytes(compiler.downloadBytes())}). Chvíli to potrvá, mezitím můžete kód upravovat.`;
    progress.value = 0;
    loading.hidden = false;
    showMessages();
  }
  const prepared = compiler.prepare((loaded, total) => {
    progress.value = total > 0 ? Math.min(1, loaded / total) : 0;
  });
  prepared.then(() => {
    compilerReady = true;
  }, () => {}).then(() => {
    loading.hidden = true;
    showMessages();
  });
  return prepared;
}

// Czech counts: 1 chyba, 2 chyby, 5 chyb.
function errors(n) {
  return `${n} ${n === 1 ? 'chyba' : n >= 2 && n <= 4 ? 'chyby' : 'chyb'}`;
}

function setCompiling(now) {
  compiling = now;
  compileButton.setAttribute('aria-disabled', String(now));
  stepButton.setAttribute('aria-disabled', String(now));
}

const editedFiles = (s) => s.files.map((file) => ({path: file.path, text: file.editor.text()}));

// The files compiled, or null when nothing is to run: the compile failed
// (its messages shown), the compiler did not load, or another lesson or
// compile came meanwhile. debug: the build for stepping; check: the
// checked build.
async function compiled(s, files, {debug = false, check = false}) {
  if (compiling)
    return null;
  const mine = ++compiles;
  setCompiling(true);
  terminal.stop(debug ? COMPILING_TO_STEP : COMPILING);
  report.textContent = '';
  showMessages();
  layout.showPane('terminal');
  const edits = Object.fromEntries(files.filter((file) => file.text !== s.files
    .find((f) => f.path === file.path).original).map((file) => [file.path, file.text]));
  let result;
  try {
    await prepareCompiler();
    if (mine !== compiles)
      return null;
    result = await compiler.compile(files, debug ? {debug} : {check});
  } catch (error) {
    if (mine !== compiles)
      return null;
    setCompiling(false);
    compilerReady = false;  // the client loads it anew at the next press
    const why = String(error && error.message || error).replace(/\.+$/, '');
    terminal.stop(`Překladač se nepodařilo připravit (${why}). Zkuste znovu `
      + `„${debug ? 'Krokovat' : 'Přeložit a spustit'}“.`);
    return null;
  }
  if (mine !== compiles)
    return null;  // another lesson is shown by now, or another compile is the last
  setCompiling(false);
  const count = showReport(s, result.messages || '');
  if (!result.ok) {
    s.failed = edits;
    terminal.stop(`Překlad se nepodařil${count > 0 ? ` (${errors(count)})` : ''}, program se`
      + ' nespustil. Hlášení překladače jsou nad výstupem, chybná místa jsou vyznačena v kódu.');
    showWhatRuns();
    const first = report.querySelector('button');
    if (first)
      first.focus();
    return null;
  }
  s.failed = null;
  return {edits, wasm: result.wasm};
}

const buildName = (check) => (check ? 'checked' : 'plain');

async function compileAndRun() {
  const s = shown;
  if (s === null || s.open !== true)
    return;
  const files = editedFiles(s);
  const check = checking.box.checked;
  const result = await compiled(s, files, {check});
  if (!result)
    return;
  s.runs = {edits: result.edits, files, builds: {[buildName(check)]: Promise.resolve(result.wasm)}};
  runCompiled(s, check);
  showWhatRuns();
}

// The last compile in the terminal, checked or not; "Spustit znovu" runs it
// as the switch then says.
function runCompiled(s, check) {
  const runs = s.runs;
  terminal.start({program: s.lesson.program, version: 'upravený', checked: check,
    wasm: () => build(runs, check).then((wasm) => wasm.slice(0)),  // a run may take its bytes
    again: () => runCompiled(s, checking.box.checked),
    step: () => compileAndStep(s, runs.files)});
}

// The build of the compiled files, made where it is not yet. The files
// compiled once already, so a failure here is the compiler's own.
function build(runs, check) {
  const name = buildName(check);
  runs.builds[name] ??= compiler.compile(runs.files, {check}).then((result) => {
    if (!result.ok)
      throw new Error('not compiled');
    return result.wasm;
  }).catch(() => {
    delete runs.builds[name];
    throw new Error(`Program se nepodařilo přeložit ${check ? 's kontrolou chyb' : 'bez kontroly chyb'}.`
      + ' Stiskněte „Přeložit a spustit“.');
  });
  return runs.builds[name];
}

// The files compiled for stepping, and stepped; texts: the files as
// compiled, which the source pane shows meanwhile.
async function compileAndStep(s, files) {
  if (s !== shown || s.open !== true)
    return;
  const result = await compiled(s, files, {debug: true});
  if (!result)
    return;
  showWhatRuns();
  const wasm = result.wasm;
  stepping.start({lesson: s.lesson, version: 'upravený',
    wasm: () => Promise.resolve().then(() => wasm.slice(0)),
    texts: Object.fromEntries(files.map((file) => [file.path, file.text]))});
}

const PLACE = /^(.+?):(\d+):(\d+): (fatal error|error|warning|note): (.*)$/;
const SEVERITY = {'fatal error': 'error', error: 'error', warning: 'warning', note: 'info'};

function fileNamed(s, name) {
  return s.files.find((file) => name === file.path || name === file.name
    || name.endsWith(`/${file.path}`));
}

// What a message usually means, after the message's lines.
function hintElement(hint) {
  const e = element('span', 'rada');
  e.setAttribute('role', 'note');
  e.append(element('strong', '', 'Co to obvykle znamená: '), hint);
  return e;
}

// The compiler's text in full above the log; each line that names a place
// in the lesson's own files is a button that puts the cursor there, and is
// marked in the editor. A message is its first line and the indented ones
// after it (the code and the caret); its hint follows them. Returns the
// number of errors (warnings and notes are none).
function showReport(s, text) {
  s.found = [];
  report.textContent = '';
  const marks = new Map(s.files.map((file) => [file, []]));
  let count = 0;
  let hint = null;  // of the message being shown
  const endMessage = () => {
    if (hint)
      report.append(hintElement(hint));
    hint = null;
  };
  for (const line of text === '' ? [] : text.replace(/\n$/, '').split('\n')) {
    const place = PLACE.exec(line);
    const file = place && fileNamed(s, place[1]);
    if (!/^\s/.test(line)) {
      endMessage();
      hint = hintFor(line);
    }
    if (place ? SEVERITY[place[4]] === 'error' : /(^|\s)error: /.test(line))
      count++;
    if (!file) {
      report.append(`${line}\n`);
      continue;
    }
    const at = {line: Number(place[2]), column: Number(place[3]),
      severity: SEVERITY[place[4]], message: place[5]};
    marks.get(file).push(at);
    report.appendChild(button(`${line}\n`, () => goTo(s, file, at)));
  }
  endMessage();
  for (const [file, list] of marks)
    file.editor.mark(list);
  showMessages();
  return count;
}

// --- what a checked run found --------------------------------------------------

function found(finding) {
  const s = shown;
  if (s === null)
    return;
  if (finding === null)
    s.found = [];
  else
    s.found.push(finding);
  markFound(s);
}

// The marks of the last checked run, where the terminal runs what the
// editor shows (else its lines may be others).
function markFound(s) {
  if (s.open !== true)
    return;
  const marked = whatRuns(s) === null ? s.found : [];
  for (const file of s.files)
    file.editor.markRun(marked.filter((f) => f.file === file.path)
      .map((f) => ({line: f.line, severity: f.severity, message: f.text})));
}

// A finding's control: its line in the editor, which opens where closed;
// in a shared file of input/, that file's tab.
async function showLine({file: path, line}) {
  const s = shown;
  if (s === null)
    return;
  const shared = s.lesson.files.findIndex((file) => file.shared && file.path === path);
  if (shared >= 0) {
    layout.showPane('zdroj');
    sources.selectFile(shared);
    return;
  }
  const file = s.files.find((f) => f.path === path);
  if (!file)
    return;
  await openEditor(false);
  if (s === shown && s.open === true && !steppingNow)
    goTo(s, file, {line});
}

function goTo(s, file, at) {
  if (s !== shown)
    return;
  layout.showPane('zdroj');
  sources.selectFile(file.index);
  file.editor.moveTo(at.line, at.column);
}
