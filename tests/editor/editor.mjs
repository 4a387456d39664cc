// Browser tests of the lesson editor (web/page/editor.mjs): the page opened
// from file:// in one engine (tests/web/drivers.mjs), a lesson changed in
// the editor as a student changes it, compiled and run in the page; and
// the editor on a phone's screen, its restore and its undo, its print.
//
//   node editor.mjs CASE --engine chromium|firefox|webkit --site DIR
//        --modules DIR --drivers FILE --source DIR --native DIR
//        [--chromium FILE --firefox FILE --webkit-driver FILE
//         --webkit-browser FILE --shots DIR]
//
// --native is a native build (preset default): its inputguard is what the
// edited program must match, byte for byte, but for the edit itself.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const [testCase, ...rest] = process.argv.slice(2);
const opt = {};
for (let i = 0; i + 1 < rest.length; i += 2)
  opt[rest[i].replace(/^--/, '')] = rest[i + 1];
const {check, checkAccessible, launch, lowContrast, onSiteCopy: siteCopy, openRecording, recordScripts,
  runCase, scriptsLoaded, selectInEditor: select, shown, typeInEditor: edit, waitFor, workerSeconds} =
  await import(pathToFileURL(path.resolve(opt.drivers)).href);

const ENDED = 'Program skončil s návratovým kódem ';
const STOPPED = 'Program byl zastaven.';
const FAILED = 'Překlad se nepodařil';
const COMPILING = 'Program se překládá…';
const ORIGINAL = 'Běží původní program inputguard.';
const EDITED = 'Běží upravený program inputguard s kontrolou chyb.';  // the check is on by default
const INPUT = 'input[aria-label="Vstup programu"]';
const EDITOR = '.cm-content';
const button = (name) => `//button[normalize-space()="${name}"]`;
const COMPILE = 60000;  // the compiler's first load and compile, on a slow machine
const LESSON = 'functions/inputguard/C04c.cpp';
const PROMPT = 'Zadejte cele cislo';
const CHANGED = 'Napiste cele cislo';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));


function nativeRun(program, input) {
  const run = spawnSync(path.join(opt.native, 'bin', program), {input, encoding: 'utf8'});
  return {out: run.stdout, status: run.status};
}

// --- the page ----------------------------------------------------------------

const site = () => pathToFileURL(path.join(opt.site, 'index.html')).href;

// The page at #program, its errors recorded.
const open = (driver, program, query = '') => openRecording(driver, `${site()}${query}#${program}`);

async function press(driver, name) {
  const element = await waitFor(driver, (xpath) => {
    const found = document.evaluate(xpath, document, null, 9, null).singleNodeValue;
    return found && !found.hidden && !found.disabled && found.getAttribute('aria-disabled') !== 'true';
  }, [button(name)]).then(() => driver.find(button(name)));
  await driver.click(element);
}

// The status line, below the terminal's buttons.
const status = (driver) => driver.eval(() => document.querySelector('#stav').textContent);

// The terminal's sentence on which version runs: the other status of the
// terminal, shown; null where there is none.
const note = (driver) => driver.eval(() => {
  const notes = [...document.querySelectorAll('[role="status"]')].filter((e) => e.id !== 'stav'
    && e.closest('#terminal') && e.offsetParent !== null && e.textContent.trim() !== '');
  return notes.length > 0 ? notes.map((e) => e.textContent.trim()).join(' ') : null;
});

// The program's output: the log without the echoed input.
const output = (driver) => driver.eval(() => {
  const copy = document.querySelector('[role="log"]').cloneNode(true);
  copy.querySelectorAll('[data-vstup], [data-vynechano]').forEach((e) => e.remove());
  return copy.textContent;
});

// Until the program waits for input (true) or has ended (false).
async function waitsForInput(driver, limit = 10000) {
  return await waitFor(driver, (ended) => {
    if (document.querySelector('#stav').textContent.startsWith(ended))
      return 'ended';
    return document.querySelector('[data-ceka]') ? 'waits' : null;
  }, [ENDED], limit) === 'waits';
}

// Until the log holds `text`.
const shows = (driver, text, limit = 10000) => waitFor(driver, (text) =>
  document.querySelector('[role="log"]').textContent.includes(text), [text], limit);

async function typeLine(driver, line) {
  const field = await driver.find(INPUT);
  if (line !== '')
    await driver.type(field, line);
  await driver.press(field, 'Enter');
}

async function openEditor(driver) {
  await press(driver, 'Upravit');
  await waitFor(driver, (editor) => !!document.querySelector(editor), [EDITOR]);
}

// The status line once the compiler has done: a failure, or the program's run.
const compiled = (driver) => waitFor(driver, (compiling) => {
  const now = document.querySelector('#stav').textContent;
  return now !== '' && now !== compiling && now;
}, [COMPILING], COMPILE);

async function compile(driver) {
  await press(driver, 'Přeložit a spustit');
  return await compiled(driver);
}

const compilerText = (driver) =>
  driver.eval(() => document.querySelector('[aria-label="Hlášení překladače"]').textContent);

// The compiler's region above the log, as shown: null where it is hidden.
const compilerRegion = (driver) => driver.eval(() => {
  const region = document.querySelector('#preklad');
  return region && region.offsetParent !== null ? region.textContent : null;
});

// "Upravit" starts loading the compiler: a progress bar, and what it
// weighs, before anything is compiled; then until it has loaded.
async function compilerLoads(driver) {
  const loading = await waitFor(driver, () => {
    const bar = document.querySelector('#preklad progress');
    return bar && bar.offsetParent !== null
      && {text: bar.previousElementSibling.textContent, value: bar.value, max: bar.max};
  }, [], COMPILE);
  const size = /\((\d+) MB\)/.exec(loading.text);
  check(size && Number(size[1]) > 0 && loading.max === 1 && loading.value >= 0 && loading.value <= 1,
    `while the compiler loads: ${shown(loading)}`);
  await waitFor(driver, () => {
    const bar = document.querySelector('#preklad progress');
    return !bar || bar.offsetParent === null;
  }, [], COMPILE);
}

// The first prompt changed to CHANGED, compiled and run, answered to its
// end: the dialogue of the native program, but for the changed prompt.
async function editedDialogue(driver, query = '') {
  const answers = ['abc', '12', '0', '1.5', '0'];
  await open(driver, 'inputguard', query);
  await openEditor(driver);
  await compilerLoads(driver);
  await edit(driver, PROMPT, 'Zadejte', 'Napiste');
  const started = Date.now();
  check(await compile(driver) === EDITED, `${driver.engine}${query}: the compile's status line`);
  console.log(`the first compile, once the compiler had loaded: ${Date.now() - started} ms`);
  for (const line of answers) {
    if (!await waitsForInput(driver))
      break;
    await typeLine(driver, line);
  }
  await waitFor(driver, (ended) =>
    document.querySelector('#stav').textContent.startsWith(ended), [ENDED]);
  const native = nativeRun('inputguard', answers.join('\n') + '\n');
  const expected = native.out.replaceAll(PROMPT, CHANGED);
  check(native.out.includes(PROMPT), `the native inputguard does not print ${shown(PROMPT)}`);
  const text = await output(driver);
  check(text === expected, `${driver.engine}${query}: the edited inputguard's dialogue`,
    `  expected ${shown(expected)}\n  got      ${shown(text)}`);
  check(await status(driver) === `${ENDED}${native.status}.`,
    `${driver.engine}${query}: status line ${shown(await status(driver))}`);
}

// The whole line of the editor that carries an error's mark.
const markedLine = (driver) => driver.eval(() => {
  const mark = document.querySelector('.cm-lintRange-error, .cm-lintPoint-error');
  return mark && mark.closest('.cm-line').textContent;
});

// Runs fn(folder) on a copy of the site (opt.site names it meanwhile).
const onSiteCopy = (fn) => siteCopy(opt, fn);

// Until no worker of the browser computes (half a second after half a
// second): a compile that goes on in the background has ended.
async function workersIdle(driver) {
  const pid = driver.processId();
  const deadline = Date.now() + COMPILE;
  let quiet = 0;
  while (quiet < 2 && Date.now() < deadline) {
    const before = workerSeconds(pid);
    await sleep(500);
    quiet = workerSeconds(pid) - before < 0.05 ? quiet + 1 : 0;
  }
}

// What the tab row shows: the tabs' texts, and the library's control.
const tabRow = (driver) => driver.eval(() => ({
  tabs: [...document.querySelectorAll('#soubory [role="tab"]')].map((t) => t.textContent),
  library: document.querySelector('#knihovna')?.offsetParent
    ? document.querySelector('#knihovna').textContent : null,
  items: [...document.querySelectorAll('#knihovna-soubory button')].map((b) => b.textContent),
}));

// The edits kept for a lesson, as store.mjs keeps them.
const keptEdits = (driver, program) => driver.eval((program) =>
  JSON.parse(localStorage.getItem(`kurz.upravy.${program}`) || '{}'), program);

// The shown editor's lines around the caret that are not in view: of its
// scroller and of the window (on a phone, what the keyboard leaves).
// around: how many lines above and below the caret's line must show.
const linesHidden = (driver, around) => driver.eval((around) => {
  const editor = [...document.querySelectorAll('.cm-editor')].find((e) => e.offsetParent !== null);
  const line = editor.querySelector('.cm-activeLine');
  if (!line)
    return 'no line has the caret';
  const lines = [...editor.querySelectorAll('.cm-line')];
  const at = lines.indexOf(line);
  const view = editor.querySelector('.cm-scroller').getBoundingClientRect();
  const bottom = Math.min(view.bottom, window.visualViewport?.height ?? innerHeight);
  const hidden = [];
  for (let i = Math.max(0, at - around); i <= Math.min(lines.length - 1, at + around); i++) {
    const box = lines[i].getBoundingClientRect();
    if (box.top < Math.max(0, view.top) - 1 || box.bottom > bottom + 1)
      hidden.push(`${lines[i].textContent.trim()} at ${Math.round(box.top)}..${Math.round(box.bottom)}`);
  }
  return hidden.length === 0 ? null
    : `${hidden.join('; ')} outside ${Math.round(view.top)}..${Math.round(bottom)}`;
}, around);

// Until those lines are in view (null), or what is still hidden after
// five seconds: the editor scrolls at its next frame.
async function caretHidden(driver, around) {
  const deadline = Date.now() + 5000;
  let hidden;
  while ((hidden = await linesHidden(driver, around)) !== null && Date.now() < deadline)
    await sleep(50);
  return hidden;
}

// The tool row's controls that are shown, and whether they stand in one row.
const toolRowShown = (driver) => driver.eval(() => {
  const shown = [...document.querySelectorAll('#nastroje > button, #nastroje > label')]
    .filter((e) => e.offsetParent !== null && e.getClientRects().length > 0);
  const boxes = shown.map((e) => e.getBoundingClientRect());
  return {names: shown.map((e) => e.textContent.replace(/Hlídá.*$/, '').trim()),
    oneRow: boxes.every((b) => b.top < boxes[0].bottom && b.bottom > boxes[0].top),
    inside: boxes.every((b) => b.left >= 0 && b.right <= document.documentElement.clientWidth + 0.5)};
});

// The page as the print stylesheet shows it: style.css's print rules
// applied on the screen (an engine's print media cannot be asked for in
// all three; the rules are the same).
async function asPrinted(driver) {
  const css = fs.readFileSync(path.join(opt.site, 'style.css'), 'utf8').replaceAll('@media print', '@media all');
  await driver.eval((css) => {
    const style = document.createElement('style');
    style.id = 'als-tisk';
    style.textContent = css;
    document.head.appendChild(style);
  }, css);
}

// What of the page is cut off or shown where it should not be, when printed.
const printFaults = (driver) => driver.eval(() => {
  const faults = [];
  const clipped = (element) => {
    for (let e = element; e && e !== document.documentElement; e = e.parentElement) {
      const style = getComputedStyle(e);
      if (style.overflowY !== 'visible' && e.scrollHeight > e.clientHeight + 1)
        return e.className || e.tagName;
    }
    return null;
  };
  for (const e of document.querySelectorAll('button, input, select, textarea, nav'))
    if (e.getClientRects().length > 0)
      faults.push(`${e.tagName} ${e.textContent.trim().slice(0, 30)} shown`);
  for (const selector of ['.tisk pre', '#vystup']) {
    const e = document.querySelector(selector);
    if (!e || e.getClientRects().length === 0)
      faults.push(`${selector} not shown`);
    else if (clipped(e))
      faults.push(`${selector} cut off by ${clipped(e)}`);
  }
  if (document.querySelector('.zdroj').getClientRects().length > 0)
    faults.push('the source pane shown');
  return faults;
});

// Where the compiler's messages are cut off or a caret is not under its
// column: for each caret line (^), the character above it in the code's
// line and the caret itself, within what the region scrolls to.
const messageFaults = (driver) => driver.eval(() => {
  const region = document.querySelector('#preklad');
  const report = region.querySelector('.hlaseni');
  const faults = [];
  const walker = document.createTreeWalker(report, NodeFilter.SHOW_TEXT);
  const lines = [];  // [{node, start, text}] each line of the messages' text
  for (let node = walker.nextNode(); node; node = walker.nextNode()) {
    if (node.parentElement.closest('.rada'))
      continue;
    let start = 0;
    for (const text of node.data.split('\n')) {
      if (text !== '')
        lines.push({node, start, text});
      start += text.length + 1;
    }
  }
  const box = (line, from, to) => {
    const range = document.createRange();
    range.setStart(line.node, line.start + from);
    range.setEnd(line.node, line.start + to);
    return range.getClientRects();
  };
  const scroller = region.getBoundingClientRect();
  const style = getComputedStyle(region);
  for (const line of lines) {
    if (box(line, 0, line.text.length).length !== 1)
      faults.push(`broken into lines: ${line.text}`);
  }
  lines.forEach((line, i) => {
    const column = line.text.indexOf('^');
    if (column < 0 || !/^\s*\|/.test(line.text) || i === 0)
      return;
    const caret = box(line, column, column + 1)[0];
    const above = box(lines[i - 1], column, column + 1)[0];
    if (!above || Math.abs(above.left - caret.left) > 1)
      faults.push(`the caret of ${lines[i - 1].text.trim()} at ${caret.left}, its column at ${above?.left}`);
    const right = caret.right - scroller.left + region.scrollLeft;
    if (right > region.scrollWidth + 1)
      faults.push(`the caret at ${right} beyond the region's ${region.scrollWidth}`);
    if (region.scrollWidth > region.clientWidth && !/auto|scroll/.test(style.overflowX))
      faults.push(`the region cuts its messages (overflow-x ${style.overflowX})`);
  });
  return {faults, carets: lines.filter((l) => /^\s*\|.*\^/.test(l.text)).length,
    scrolls: region.scrollWidth > region.clientWidth};
});

// The compiler's messages and the hints after them: [{message, hint}], a
// hint with the message whose lines it follows.
const messagesAndHints = (driver) => driver.eval(() => {
  const found = [];
  for (const node of document.querySelector('#preklad .hlaseni').childNodes) {
    if (node.nodeType === 1 && node.classList.contains('rada'))
      found.push({message: found.at(-1)?.message ?? null, hint: node.textContent, after: true});
    else
      for (const line of node.textContent.split('\n'))
        if (/ (error|warning|note): /.test(line))
          found.push({message: line, hint: null});
  }
  return found;
});

// The edits of the case messages, in inputguard, each with the message it
// gives and a word of its hint.
// The first makes its line long, and takes its semicolon.
const LONG = ' === C04c === (radek tak dlouhy, ze se do okna s hlasenim prekladace nevejde)\\n\\n")';
const MESSAGES = [
  {edit: [' === C04c ===\\n\\n");', ' === C04c ===\\n\\n");', LONG],
    message: /error: expected ';' after expression/, hint: 'středník'},
  {edit: ['\\n n = %i \\n\\n", n', 'n', 'm'], message: /error: use of undeclared identifier 'm'/,
    hint: 'jméno'},
  {edit: ['d = %f', 'f', 'd'], message: /warning: format specifies type 'int' but the argument has type 'double'/,
    hint: '%f pro double'},
  {edit: ['int n;', '', ' {'], message: /error: expected '}'/, hint: 'závorka'},
];

// --- the cases -------------------------------------------------------------

const cases = {
  // The first prompt changed; "Spustit znovu" runs the edited program
  // again; a second compile loads nothing more.
  async edit(driver) {
    await editedDialogue(driver);
    check(await note(driver) === null, `the screen shows what runs, yet: ${shown(await note(driver))}`);
    await press(driver, 'Spustit znovu');
    await waitsForInput(driver);
    check(await status(driver) === EDITED && (await output(driver)).includes(CHANGED),
      `Spustit znovu: ${shown(await status(driver))} ${shown(await output(driver))}`);
    // The compiler stays loaded: a second compile loads none of its scripts.
    await recordScripts(driver);
    const started = Date.now();
    check(await compile(driver) === EDITED, 'the second compile');
    console.log(`the second compile: ${Date.now() - started} ms`);
    const loaded = await scriptsLoaded(driver);
    check(loaded.length === 0, `the second compile loaded ${shown(loaded)}`);
    if (opt.shots)
      await driver.screenshot(path.join(opt.shots, `screenshot-${driver.engine}-editor.png`));
  },

  // Where the browser has JSPI, the other way of waiting for input too.
  async asyncify(driver) {
    await editedDialogue(driver, '?asyncify');
  },

  // A missing semicolon: the compiler's message above the log, its line
  // marked in the editor, the cursor there on a click; nothing runs. The
  // editor in this state has no serious accessibility fault.
  async syntax(driver) {
    await open(driver, 'inputguard');
    await openEditor(driver);
    await edit(driver, ' === C04c ===\\n\\n");', ';', ' ');
    const now = await compile(driver);
    check(now.startsWith(FAILED), `after a missing semicolon: ${shown(now)}`);
    const messages = await compilerText(driver);
    check(/C04c\.cpp:13:\d+: error: expected ';'/.test(messages),
      `the compiler's message: ${shown(messages)}`);
    const marked = await markedLine(driver);
    check(marked !== null && marked.includes('=== C04c ===') && !marked.includes(';'),
      `the marked line: ${shown(marked)}`);
    await driver.click(await driver.find('//button[contains(., "C04c.cpp:13:")]'));
    const cursor = await driver.eval(() => [
      document.querySelector('.cm-activeLineGutter')?.textContent,
      document.activeElement.classList.contains('cm-content')]);
    check(cursor[0] === '13' && cursor[1], `after the message's click: line ${cursor[0]}, `
      + `focus in the editor: ${cursor[1]}`);
    await checkAccessible(driver, opt.modules, 'the editor');
  },

  // After a failed compile: the errors counted in Czech (a warning is no
  // error), and "Spustit znovu" runs the last version that compiled, which
  // the sentence above the log names: first the lesson's own program, then
  // the edited one. Edits after a compile make it say that the terminal
  // runs the compiled version.
  async failed(driver) {
    await open(driver, 'inputguard');
    await openEditor(driver);
    const counts = [
      {insert: 'int a = 1.5; x1;', errors: '1 chyba', warning: true},
      {insert: 'x1; x2; x3; x4;', errors: '4 chyby'},
      {insert: 'x1; x2; x3; x4; x5;', errors: '5 chyb'},
    ];
    for (const row of counts) {
      if (row !== counts[0])
        await press(driver, 'Obnovit původní');
      await edit(driver, 'std::printf(" === C04c', 'std', `${row.insert} std`);
      const now = await compile(driver);
      const messages = await compilerText(driver);
      check(now.startsWith(`${FAILED} (${row.errors})`), `${row.insert}: ${shown(now)}`,
        `  the compiler said ${shown(messages)}`);
      if (row.warning)
        check(/warning: /.test(messages), `no warning from ${row.insert}: ${shown(messages)}`);
    }
    const afterFailure = async (runs, prompt, what) => {
      const said = await note(driver);
      check(said !== null && said.includes('„Spustit znovu“') && said.includes(runs),
        `${what}: the note ${shown(said)}`);
      await press(driver, 'Spustit znovu');
      await shows(driver, prompt);
      const now = await status(driver);
      check(now === (runs === 'původní program' ? ORIGINAL : EDITED), `${what}: ${shown(now)}`);
      check(await note(driver) === said, `${what}, after Spustit znovu: ${shown(await note(driver))}`);
    };
    await afterFailure('původní program', PROMPT, 'nothing compiled yet');
    // A compile that works; then more edits, not compiled.
    await press(driver, 'Obnovit původní');
    await edit(driver, PROMPT, 'Zadejte', 'Napiste');
    check(await compile(driver) === EDITED, 'the edited program');
    check(await note(driver) === null, `what runs is what is shown: ${shown(await note(driver))}`);
    await edit(driver, CHANGED, 'Napiste', 'Vlozte');
    const later = await note(driver);
    check(later !== null && later.includes('naposledy přeložen') && later.includes('„Přeložit a spustit“'),
      `after further edits: ${shown(later)}`);
    // Then a compile that fails.
    await edit(driver, 'std::printf(" === C04c', 'std', 'x1; std');
    check((await compile(driver)).startsWith(FAILED), 'the broken edit compiled');
    await afterFailure('naposledy přeložený', CHANGED, 'after an edited program');
  },

  // A link error names the lesson's file, not an object of the compiler's.
  async link(driver) {
    await open(driver, 'inputguard');
    await openEditor(driver);
    await edit(driver, 'int main(', 'int', 'void chybi(); int');
    await edit(driver, 'std::printf(" === C04c', 'std', 'chybi(); std');
    const now = await compile(driver);
    check(now.startsWith(`${FAILED} (1 chyba)`), `after a call of a missing function: ${shown(now)}`);
    const messages = await compilerText(driver);
    check(/C04c\.cpp.*undefined symbol: chybi\(\)|undefined symbol: chybi\(\).*C04c\.cpp/.test(messages)
      && !/\.o\b/.test(messages), `the linker's message: ${shown(messages)}`);
  },

  // An endless loop: the page answers meanwhile, and "Zastavit" ends it,
  // each time with no error in the page (which every case checks at its
  // end); the loop's thread ends with it.
  async stop(driver) {
    await open(driver, 'inputguard');
    await openEditor(driver);
    await edit(driver, 'std::printf(" === C04c', 'std', 'for (volatile int i = 1; i;) {} std');
    check(await compile(driver) === EDITED, 'the endless loop');
    await sleep(1000);
    await responsive(driver, 'an endless loop');
    for (let i = 0; i < 3; i++) {
      if (i > 0) {
        await press(driver, 'Spustit znovu');
        await sleep(500);
      }
      await press(driver, 'Zastavit');
      check(await status(driver) === STOPPED, `after Zastavit: ${shown(await status(driver))}`);
    }
    await sleep(1000);
    const before = workerSeconds(driver.processId());
    await sleep(1500);
    const used = workerSeconds(driver.processId()) - before;
    check(used < 0.3, `workers used ${used.toFixed(2)} s of CPU from 1 s to 2.5 s after Zastavit`);
    // (and no error in the page: checked after every case)
  },

  // Endless output: the page answers, the log keeps its last lines and
  // says that it dropped the rest; "Zastavit" ends the program.
  async flood(driver) {
    await open(driver, 'inputguard');
    await openEditor(driver);
    await edit(driver, 'std::printf(" === C04c', 'std',
      'for (long i = 0;; i++) std::printf("radek %ld\\n", i); std');
    await compile(driver);
    await waitFor(driver, () => !!document.querySelector("[data-vynechano]"), [], 30000);
    await sleep(2000);
    await responsive(driver, 'endless output');
    const log = await driver.eval(() => {
      const text = document.querySelector('[role="log"]').textContent;
      return {lines: text.split('\n').length, note: document.querySelector('[data-vynechano]').textContent,
        last: text.slice(text.lastIndexOf('radek', text.length - 12))};
    });
    check(log.lines <= 40002, `the log holds ${log.lines} lines`);
    check(/vynecháno [\d\s]+ řádk/.test(log.note), `the note on dropped lines: ${shown(log.note)}`);
    await press(driver, 'Zastavit');
    check(await status(driver) === STOPPED, `after Zastavit: ${shown(await status(driver))}`);
  },

  // An edit outlives a reload, and a lesson left and opened again: the
  // editor shows it while the terminal runs the lesson's own program, and
  // the sentence above the log says so. "Stáhnout" saves the file under its
  // name; "Obnovit původní" restores it, and then a reload shows the lesson
  // as it was.
  async keep(driver) {
    await open(driver, 'inputguard');
    await openEditor(driver);
    await edit(driver, 'Kontrolovane cteni', '', ' (upraveno)');
    await edit(driver, PROMPT, 'Zadejte', 'Napiste');
    const line = () => driver.eval(() => document.querySelector('.cm-line').textContent);
    const kept = async (what) => {
      await waitFor(driver, (editor) => !!document.querySelector(editor), [EDITOR]);
      check(await line() === '// Kontrolovane cteni (upraveno) celych a realnych cisel',
        `${what}: ${shown(await line())}`);
      const tab = await driver.eval(() => document.querySelector('#soubory [role="tab"]').textContent);
      check(tab === 'C04c.cpp (upraveno)', `${what}: the tab ${shown(tab)}`);
      await shows(driver, PROMPT);
      check(await status(driver) === ORIGINAL, `${what}: the status line ${shown(await status(driver))}`);
      const said = await note(driver);
      check(said !== null && said.includes('původní program') && said.includes('„Přeložit a spustit“'),
        `${what}: the note ${shown(said)}`);
    };
    await open(driver, 'inputguard');
    await kept('after a reload');
    await driver.eval(() => { location.hash = '#greeting'; });
    await waitFor(driver, (ended) => document.querySelector('#stav').textContent.startsWith(ended),
      [ENDED]);
    check(await note(driver) === null, `greeting: ${shown(await note(driver))}`);
    await driver.eval(() => { location.hash = '#C04c'; });
    await kept('after greeting');
    // What the link of "Stáhnout" gives: its name, and its Blob's text.
    await driver.eval(() => document.addEventListener('click', (event) => {
      if (event.target.download)
        fetch(event.target.href).then((r) => r.text()).then((text) => {
          window.saved = {name: event.target.download, text};
        });
    }, true));
    await press(driver, 'Stáhnout');
    const saved = await waitFor(driver, () => window.saved);
    const original = fs.readFileSync(path.join(opt.source, LESSON), 'utf8');
    check(saved.name === 'C04c.cpp'
      && saved.text === original.replace('cteni', 'cteni (upraveno)').replace(PROMPT, CHANGED),
      `Stáhnout saved ${saved.name}: ${shown(saved.text.slice(0, 80))}`);
    await press(driver, 'Obnovit původní');
    check(await line() === original.split('\n')[0], `after Obnovit původní: ${shown(await line())}`);
    check(await note(driver) === null, `the file restored: ${shown(await note(driver))}`);
    await open(driver, 'inputguard');
    await sleep(500);
    check(await driver.eval(() => !document.querySelector('.cm-content')),
      'the editor opens after the file was restored and the page reloaded');
  },

  // A compile that ends after the student has opened another lesson
  // starts nothing and shows nothing there.
  async stale(driver) {
    await open(driver, 'inputguard');
    await openEditor(driver);
    await compilerLoads(driver);
    await edit(driver, PROMPT, 'Zadejte', 'Napiste');
    await press(driver, 'Přeložit a spustit');
    check(await status(driver) === COMPILING, `the compile: ${shown(await status(driver))}`);
    await driver.eval(() => { location.hash = '#greeting'; });
    await waitFor(driver, (ended) => document.querySelector('#stav').textContent.startsWith(ended),
      [ENDED]);
    const greeting = await output(driver);
    await workersIdle(driver);
    await sleep(500);
    const now = {status: await status(driver), output: await output(driver),
      region: await compilerRegion(driver), note: await note(driver)};
    check(now.status === `${ENDED}0.` && now.output === greeting && !greeting.includes('inputguard')
      && now.region === null && now.note === null, `greeting after the compile: ${shown(now)}`);
  },

  // A compiler that failed to load is loaded anew by the next press, once
  // its file is back. On a copy of the site, without the compiler's
  // largest file for a while.
  async retry(driver) {
    await onSiteCopy(async (copy) => {
      const folder = path.join(copy, 'compiler');
      const largest = fs.readdirSync(folder).map((name) => path.join(folder, name))
        .sort((a, b) => fs.statSync(b).size - fs.statSync(a).size)[0];
      fs.renameSync(largest, `${largest}.away`);
      await open(driver, 'inputguard');
      await openEditor(driver);
      await edit(driver, PROMPT, 'Zadejte', 'Napiste');
      for (let i = 0; i < 2; i++) {
        const now = await compile(driver);
        check(now.startsWith('Překladač se nepodařilo připravit') && now.includes('„Přeložit a spustit“'),
          `without ${path.basename(largest)}: ${shown(now)}`);
      }
      fs.renameSync(`${largest}.away`, largest);
      check(await compile(driver) === EDITED, `with ${path.basename(largest)} back`);
      await shows(driver, CHANGED);
    });
  },

  // Ctrl+Enter in the editor compiles and runs, as the button does (which
  // names the key), and inserts no line.
  async ctrlEnter(driver) {
    await open(driver, 'inputguard');
    await openEditor(driver);
    const title = await driver.eval(() => [...document.querySelectorAll('#nastroje button')]
      .find((b) => b.textContent === 'Přeložit a spustit').title);
    check(title.includes('Ctrl+Enter'), `the button's title: ${shown(title)}`);
    await edit(driver, PROMPT, 'Zadejte', 'Napiste');
    const lines = () => driver.eval(() => document.querySelectorAll('.cm-gutterElement').length);
    const before = await lines();
    await driver.press(await driver.find(EDITOR), 'Enter', {ctrl: true});
    check(await compiled(driver) === EDITED, `after Ctrl+Enter: ${shown(await status(driver))}`);
    await shows(driver, CHANGED);
    check(await lines() === before, `Ctrl+Enter changed the lines from ${before} to ${await lines()}`);
  },

  // "Obnovit původní" where two files of a lesson are edited asks which;
  // all restored, Ctrl+Z in the editor brings the shown file's edit back,
  // "Vrátit úpravy" the other's; what is kept follows each step.
  async restore(driver) {
    const program = 'splitreverse';
    await open(driver, program);
    await openEditor(driver);
    // The shown file's editor (each file has one, the others hidden); a
    // focused editor's caret is at its start.
    const shownEditor = () => driver.find('//div[contains(@class, "soubor") and not(@hidden)]'
      + '//div[contains(@class, "cm-content")]');
    const typeAtStart = async (path) => {
      await driver.type(await shownEditor(), '// upraveno ');
      await waitFor(driver, (program, path) => (JSON.parse(localStorage.getItem(`kurz.upravy.${program}`))
        || {})[path]?.startsWith('// upraveno '), [program, path]);
    };
    await typeAtStart('modules/splitreverse/C11a.h');
    await driver.click(await driver.find('//div[@id="soubory"]/button[starts-with(., "C11a.cpp")]'));
    await typeAtStart('modules/splitreverse/C11a.cpp');
    const edited = await keptEdits(driver, program);
    check(Object.keys(edited).length === 2, `kept before the restore: ${shown(Object.keys(edited))}`);
    await press(driver, 'Obnovit původní');
    const question = await driver.eval(() => document.querySelector('#obnovit-otazka').textContent);
    check(question.includes('C11a.h'), `the question: ${shown(question)}`);
    await checkAccessible(driver, opt.modules, 'the question of Obnovit původní');
    await press(driver, 'Všechny upravené soubory (2)');
    check(Object.keys(await keptEdits(driver, program)).length === 0,
      `kept after restoring all: ${shown(await keptEdits(driver, program))}`);
    check(!(await tabRow(driver)).tabs.some((t) => t.includes('(upraveno)')),
      `the tabs after restoring all: ${shown((await tabRow(driver)).tabs)}`);
    await driver.press(await shownEditor(), 'z', {ctrl: true});
    await waitFor(driver, (program) => localStorage.getItem(`kurz.upravy.${program}`), [program]);
    const undone = await keptEdits(driver, program);
    check(Object.keys(undone).length === 1 && Object.entries(undone).every(([p, t]) => edited[p] === t),
      `kept after Ctrl+Z: ${shown(Object.keys(undone))}`);
    await press(driver, 'Vrátit úpravy');
    const back = await keptEdits(driver, program);
    check(Object.keys(back).length === 2 && Object.entries(back).every(([p, t]) => edited[p] === t),
      `kept after Vrátit úpravy: ${shown(Object.keys(back))}`);
    check((await tabRow(driver)).tabs.filter((t) => t.includes('(upraveno)')).length === 2,
      `the tabs after Vrátit úpravy: ${shown((await tabRow(driver)).tabs)}`);
    check(await driver.eval(() => [...document.querySelectorAll('#nastroje button')]
      .every((b) => b.textContent !== 'Vrátit úpravy' || b.hidden)), 'Vrátit úpravy is still offered');
  },

  // Printed, a long lesson shows its file in full, as edited, and the
  // terminal's whole transcript; no control.
  async print(driver) {
    const lesson = 'procedural/tally5/C05h.cpp';
    await open(driver, 'tally5');
    await shows(driver, 'Vase volba:');
    await openEditor(driver);
    await edit(driver, 'return volba;', 'volba', 'volba ');
    await asPrinted(driver);
    const printed = await driver.eval(() => document.querySelector('.tisk pre').innerText);
    const expected = fs.readFileSync(path.join(opt.source, lesson), 'utf8').replace('return volba;', 'return volba ;');
    const missing = expected.split('\n').filter((line) => !printed.split('\n').includes(line));
    check(printed.replace(/\n$/, '') === expected.replace(/\n$/, ''),
      `the printed ${lesson}: ${missing.length} lines differ, the first ${shown(missing[0])}`);
    const faults = await printFaults(driver);
    check(faults.length === 0, `printed: ${faults.join('; ')}`);
    const log = await driver.eval(() => document.querySelector('#vystup').innerText);
    check(log.includes('=== C05h ===') && log.includes('Vase volba:'),
      `the printed transcript: ${shown(log.slice(0, 80))}`);
  },

  // A phone, its keyboard open (the window's lower half taken): the line
  // typed on and two lines on each side of it stay in view, when the
  // keyboard opens and while typing; the tools stand in one row; the tabs
  // are the lesson's own files and one control for the course library,
  // whose file opens read-only with its note.
  async phone(driver) {
    const set = await driver.viewport(390, 844, {touch: true});
    await open(driver, 'tally5');
    await press(driver, 'Zdrojový kód');
    await openEditor(driver);
    // The caret moved there by its keys, as on a keyboard (a script's
    // selection does not hold in WebKit at this width).
    const target = 'counter->value = hodnota;';
    const lines = fs.readFileSync(path.join(opt.source, 'procedural/tally5/C05h.cpp'), 'utf8').split('\n');
    const content = await driver.find(EDITOR);
    await driver.eval((editor) => document.querySelector(editor).focus(), EDITOR);
    for (let i = lines.findIndex((line) => line.includes(target)); i > 0; i--)
      await driver.press(content, 'ArrowDown');
    const on = await driver.eval(() => document.querySelector('.cm-activeLine')?.textContent);
    check(on?.includes(target), `the caret is on ${shown(on)}`);
    const keyboard = await driver.viewport(390, 422, {touch: true});
    console.log(`the window: ${set.width}×${set.height}, with the keyboard ${keyboard.width}×${keyboard.height}`);
    await waitFor(driver, () => innerHeight < 500);
    const opened = await caretHidden(driver, 2);
    check(opened === null, `the keyboard opened: ${opened}`);
    for (let i = 0; i < 6; i++)
      await driver.press(content, 'Enter');
    await driver.type(content, 'x');
    const typed = await caretHidden(driver, 2);
    check(typed === null, `after typing: ${typed}`);
    const height = await driver.eval(() => document.querySelector('.cm-scroller').clientHeight);
    check(height >= 150, `the editor is ${height} px high`);
    const tools = await toolRowShown(driver);
    check(tools.oneRow && tools.inside && tools.names.join() === 'Přeložit a spustit,Krokovat,Kontrola chyb,'
      + 'Obnovit původní,Stáhnout', `the tools: ${shown(tools)}`);
    const row = await tabRow(driver);
    check(row.tabs.join() === 'C05h.cpp (upraveno)' && row.library === `Knihovna kurzu (${row.items.length})`
      && row.items.length > 0 && row.items.every((name) => fs.existsSync(path.join(opt.source, 'input', name))),
    `the tabs: ${shown(row)}`);
    await driver.click(await driver.find('#knihovna'));
    await waitFor(driver, () => document.querySelector('#knihovna-soubory').offsetParent !== null);
    await checkAccessible(driver, opt.modules, 'the editor on a phone, the library\'s list open');
    await driver.click(await driver.find('//ul[@id="knihovna-soubory"]//button[.="vstup.h"]'));
    const library = await waitFor(driver, () => {
      const code = document.querySelector('#kod');
      const note = [...document.querySelectorAll('#nastroje p')].find((p) => p.offsetParent !== null);
      return code.offsetParent !== null && code.textContent.includes('nextInt') && note
        && {note: note.textContent, list: !document.querySelector('#knihovna-soubory').hidden};
    });
    check(library.note.includes('vstup.h') && library.note.includes('knihovny kurzu') && !library.list,
      `the library's vstup.h: ${shown(library)}`);
  },

  // The compiler's messages, a long line's among them: each line whole, the
  // caret under its column, and the region scrolls to it, on a wide screen
  // and on a phone; after each message of the common kinds, its hint, once.
  async messages(driver) {
    await open(driver, 'inputguard');
    await openEditor(driver);
    for (const row of MESSAGES)
      await edit(driver, ...row.edit);
    check((await compile(driver)).startsWith(FAILED), 'the edits compiled');
    const found = await messagesAndHints(driver);
    for (const row of MESSAGES) {
      const at = found.findIndex((f) => f.hint === null && row.message.test(f.message));
      const hints = found.filter((f) => f.hint !== null && row.message.test(f.message));
      check(at >= 0 && hints.length === 1 && hints[0].hint.includes(row.hint),
        `after ${row.message}: ${shown(hints.map((h) => h.hint))}`, `  the messages: ${shown(found)}`);
    }
    check(found.filter((f) => f.hint !== null).length === MESSAGES.length,
      `${found.filter((f) => f.hint !== null).length} hints`);
    for (const [width, height] of [[1366, 768], [390, 844]]) {
      await driver.viewport(width, height);
      const got = await waitFor(driver, () => {
        const region = document.querySelector('#preklad');
        return region.offsetParent !== null && region.clientWidth > 0;
      }).then(() => messageFaults(driver));
      check(got.faults.length === 0 && got.carets >= 3 && got.scrolls,
        `the messages at ${width} px: ${shown(got)}`);
    }
  },

  // Ctrl+F opens CodeMirror's search, in Czech; "nahradit vše" replaces
  // every match, and the edit is kept.
  async search(driver) {
    await open(driver, 'inputguard');
    await openEditor(driver);
    await driver.press(await driver.find(EDITOR), 'f', {ctrl: true});
    const panel = await waitFor(driver, () => {
      const form = document.querySelector('.cm-search');
      return form && {find: form.querySelector('[name="search"]').placeholder,
        buttons: [...form.querySelectorAll('button')].map((b) => b.textContent)};
    });
    check(panel.find === 'Hledat' && ['další', 'předchozí', 'nahradit', 'nahradit vše']
      .every((name) => panel.buttons.includes(name)), `the search panel: ${shown(panel)}`);
    await driver.type(await driver.find('.cm-search [name="search"]'), 'Zadejte');
    await driver.type(await driver.find('.cm-search [name="replace"]'), 'Napiste');
    await driver.click(await driver.find('.cm-search [name="replaceAll"]'));
    const kept = await waitFor(driver, () => localStorage.getItem('kurz.upravy.inputguard'));
    const text = Object.values(JSON.parse(kept))[0];
    check(!text.includes('Zadejte') && text.split('Napiste').length === 3,
      `after "nahradit vše": ${shown(text.slice(text.indexOf('for'), text.indexOf('for') + 80))}`);
  },

  // The editor in the dark scheme (a browser of its own, started so): dark
  // indeed, with the compiler's marks and the search panel open every text
  // at 4.5:1 or more, and axe-core without a serious violation.
  async dark(driver) {
    const dark = await launch(driver.engine, {modules: opt.modules, chromium: opt.chromium,
      firefox: opt.firefox, webkitDriver: opt['webkit-driver'], webkitBrowser: opt['webkit-browser'],
      scheme: 'dark'});
    try {
      await open(dark, 'inputguard');
      await openEditor(dark);
      await edit(dark, ' === C04c ===\\n\\n");', ';', ' ');
      check((await compile(dark)).startsWith(FAILED), 'the missing semicolon compiled');
      await dark.press(await dark.find(EDITOR), 'f', {ctrl: true});
      await waitFor(dark, () => document.querySelector('.cm-search') !== null);
      await dark.type(await dark.find('.cm-search [name="search"]'), 'printf');
      const luminance = await dark.eval(() => {
        const lum = (c) => {
          const [r, g, b] = c.match(/[\d.]+/g).map(Number).map((v) => (v /= 255) <= 0.03928 ? v / 12.92
            : ((v + 0.055) / 1.055) ** 2.4);
          return 0.2126 * r + 0.7152 * g + 0.0722 * b;
        };
        const style = getComputedStyle(document.querySelector('.cm-editor'));
        return {scheme: matchMedia('(prefers-color-scheme: dark)').matches,
          back: lum(style.backgroundColor), text: lum(style.color)};
      });
      check(luminance.scheme && luminance.back < 0.05 && luminance.text > 0.5,
        `the editor is not dark: ${shown(luminance)}`);
      const low = await lowContrast(dark, '.soubor:not([hidden]) .cm-editor');
      check(low.length === 0, 'the editor, dark: text below 4.5:1', low.map((l) => '  ' + l).join('\n'));
      const lowMessages = await lowContrast(dark, '#preklad');
      check(lowMessages.length === 0, 'the compiler\'s messages, dark: text below 4.5:1',
        lowMessages.map((l) => '  ' + l).join('\n'));
      await checkAccessible(dark, opt.modules, 'the editor, dark');
    } finally {
      await dark.close();
    }
  },

  // Tab indents by the course's four spaces; Escape, then Tab, leaves the
  // editor for the next control.
  async keys(driver) {
    await open(driver, 'inputguard');
    await openEditor(driver);
    await select(driver, 'Kontrolovane', 'Kontrolovane');
    const content = await driver.find(EDITOR);
    await driver.press(content, 'Tab');
    const indented = await driver.eval(() => [document.querySelector('.cm-line').textContent,
      document.activeElement.classList.contains('cm-content')]);
    check(indented[0] === '    // Kontrolovane cteni celych a realnych cisel' && indented[1],
      `after Tab: ${shown(indented)}`);
    await driver.press(content, 'Escape');
    await driver.press(content, 'Tab');
    const left = await driver.eval(() => document.activeElement.closest('.cm-editor') === null);
    check(left, 'Escape and Tab do not leave the editor');
  },
};

// The page answers while the program runs.
async function responsive(driver, what) {
  const started = Date.now();
  await driver.eval(() => new Promise((resolve) => setTimeout(resolve, 0)));
  const answered = Date.now() - started;
  console.log(`the page answered in ${answered} ms during ${what}`);
  check(answered < 1000, `the page took ${answered} ms to answer during ${what}`);
}


await runCase(cases, testCase, opt);
