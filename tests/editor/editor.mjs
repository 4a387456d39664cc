// Browser tests of the lesson editor (web/page/editor.mjs): the page opened
// from file:// in one engine (tests/web/drivers.mjs), a lesson changed in
// the editor as a student changes it, compiled and run in the page.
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
const {check, checkAccessible, onSiteCopy: siteCopy, openRecording, recordScripts, runCase, scriptsLoaded,
  selectInEditor: select, shown, typeInEditor: edit, waitFor, workerSeconds} =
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
    check(/vynechané řádky [\d\s]+/.test(log.note), `the note on dropped lines: ${shown(log.note)}`);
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
