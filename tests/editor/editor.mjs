// Browser tests of the lesson editor: the page opened from file:// in one
// engine (tests/web/drivers.mjs), a lesson changed in the editor as a
// student changes it, compiled and run in the page.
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
const {check, checks, launch, shown, waitFor, workerSeconds} = await import(pathToFileURL(path.resolve(opt.drivers)).href);

const ENDED = 'Program skončil s návratovým kódem ';
const STOPPED = 'Program byl zastaven.';
const FAILED = 'Překlad se nepodařil';
const INPUT = 'input[aria-label="Vstup programu"]';
const EDITOR = '.cm-content';
const button = (name) => `//button[normalize-space()="${name}"]`;
const COMPILE = 60000;  // the compiler's first load and compile, on a slow machine
const LESSON = 'functions/inputguard/C04c.cpp';
const PROMPT = 'Zadejte cele cislo';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));


function nativeRun(program, input) {
  const run = spawnSync(path.join(opt.native, 'bin', program), {input, encoding: 'utf8'});
  return {out: run.stdout, status: run.status};
}

// --- the page ----------------------------------------------------------------

const site = pathToFileURL(path.join(opt.site, 'index.html')).href;

async function open(driver, program, query = '') {
  await driver.goto('about:blank');
  await driver.goto(`${site}${query}#${program}`);
  await waitFor(driver, () => document.querySelector('[role="status"]') !== null);
}

async function press(driver, name) {
  const element = await waitFor(driver, (xpath) => {
    const found = document.evaluate(xpath, document, null, 9, null).singleNodeValue;
    return found && !found.hidden && !found.disabled;
  }, [button(name)]).then(() => driver.find(button(name)));
  await driver.click(element);
}

const status = (driver) => driver.eval(() => document.querySelector('[role="status"]').textContent);

// The program's output: the log without the echoed input.
const output = (driver) => driver.eval(() => {
  const copy = document.querySelector('[role="log"]').cloneNode(true);
  copy.querySelectorAll('[data-vstup]').forEach((e) => e.remove());
  return copy.textContent;
});

// Until the program waits for input (true) or has ended (false).
async function waitsForInput(driver, limit = 10000) {
  return await waitFor(driver, (ended) => {
    if (document.querySelector('[role="status"]').textContent.startsWith(ended))
      return 'ended';
    return document.querySelector('[data-ceka]') ? 'waits' : null;
  }, [ENDED], limit) === 'waits';
}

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

// Selects `part` of the first line of the editor that holds `text` (the
// caret after `text` if part is ''), as a pointer would; what is typed
// next replaces it.
async function select(driver, text, part = '') {
  const placed = await driver.eval((editor, text, part) => {
    const content = document.querySelector(editor);
    const line = [...content.querySelectorAll('.cm-line')].find((l) => l.textContent.includes(text));
    if (!line)
      return false;
    const start = line.textContent.indexOf(text) + (part ? text.lastIndexOf(part) : text.length);
    const at = (offset) => {
      const walker = document.createTreeWalker(line, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (offset <= node.data.length)
          return [node, offset];
        offset -= node.data.length;
      }
      return null;
    };
    content.focus();
    const range = document.createRange();
    range.setStart(...at(start));
    range.setEnd(...at(start + part.length));
    const selection = getSelection();
    selection.removeAllRanges();
    selection.addRange(range);
    return true;
  }, EDITOR, text, part);
  check(placed, `no line of the editor holds ${shown(text)}`);
  await sleep(100);  // the editor takes the selection from the page's
}

async function edit(driver, text, part, typed) {
  await select(driver, text, part);
  await driver.type(await driver.find(EDITOR), typed);
}

// The status line once the compiler has done: a failure, or the program's run.
const compiled = (driver) => waitFor(driver, () => {
  const now = document.querySelector('[role="status"]').textContent;
  return now !== '' && now !== 'Program se překládá…' && now;
}, [], COMPILE);

async function compile(driver) {
  await press(driver, 'Přeložit a spustit');
  return await compiled(driver);
}

const compilerText = (driver) =>
  driver.eval(() => document.querySelector('[aria-label="Hlášení překladače"]').textContent);

// inputguard with its first prompt changed, compiled and run: the dialogue
// of the native program, but for the changed prompt.
async function editedDialogue(driver, query = '') {
  const answers = ['abc', '12', '0', '1.5', '0'];
  await open(driver, 'inputguard', query);
  await openEditor(driver);
  await edit(driver, PROMPT, 'Zadejte', 'Napiste');
  await press(driver, 'Přeložit a spustit');
  // The first compile loads the compiler: a progress bar, and what it weighs.
  const loading = await waitFor(driver, () => {
    const bar = document.querySelector('progress');
    return bar && bar.offsetParent !== null && window.KURZ_PREKLADAC
      && {text: bar.previousElementSibling.textContent, value: bar.value, max: bar.max,
        size: Math.round(window.KURZ_PREKLADAC.downloadBytes / 1e6)};
  }, [], COMPILE);
  check(loading.text.includes(`(${loading.size} MB)`) && loading.max === 1
    && loading.value >= 0 && loading.value <= 1, `while the compiler loads: ${shown(loading)}`);
  await compiled(driver);
  for (const line of answers) {
    if (!await waitsForInput(driver))
      break;
    await typeLine(driver, line);
  }
  await waitFor(driver, (ended) =>
    document.querySelector('[role="status"]').textContent.startsWith(ended), [ENDED]);
  const native = nativeRun('inputguard', answers.join('\n') + '\n');
  const expected = native.out.replaceAll(PROMPT, 'Napiste cele cislo');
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

// --- the cases -------------------------------------------------------------

const cases = {
  // The first prompt changed, in every engine.
  async edit(driver) {
    await editedDialogue(driver);
    if (driver.engine !== 'chromium')
      return;
    // "Spustit znovu" starts the edited program again, not the lesson's own.
    await press(driver, 'Spustit znovu');
    await waitsForInput(driver);
    check((await output(driver)).includes('Napiste cele cislo'),
      `Spustit znovu: ${shown(await output(driver))}`);
    // The compiler stays loaded: a second compile loads none of its scripts.
    await driver.eval(() => {
      window.scriptsLoaded = [];
      new MutationObserver((records) => records.forEach((r) => r.addedNodes.forEach((n) => {
        if (n.src)
          window.scriptsLoaded.push(n.src);
      }))).observe(document.head, {childList: true});
    });
    check(await compile(driver) === 'Program inputguard běží.', 'the second compile');
    const loaded = await driver.eval(() => window.scriptsLoaded);
    check(loaded.length === 0, `the second compile loaded ${shown(loaded)}`);
    if (opt.shots)
      await driver.screenshot(path.join(opt.shots, 'screenshot-editor.png'));
  },

  // Where the browser has JSPI, the other way of waiting for input too.
  async asyncify(driver) {
    await editedDialogue(driver, '?asyncify');
  },

  // A missing semicolon: the compiler's message in the terminal, its line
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
    check(await output(driver) === '', `something ran: ${shown(await output(driver))}`);
    const marked = await markedLine(driver);
    check(marked !== null && marked.includes('=== C04c ===') && !marked.includes(';'),
      `the marked line: ${shown(marked)}`);
    await driver.click(await driver.find('//button[contains(., "C04c.cpp:13:")]'));
    const cursor = await driver.eval(() => [
      document.querySelector('.cm-activeLineGutter')?.textContent,
      document.activeElement.classList.contains('cm-content')]);
    check(cursor[0] === '13' && cursor[1], `after the message's click: line ${cursor[0]}, `
      + `focus in the editor: ${cursor[1]}`);
    await axe(driver);
  },

  // A link error names the lesson's file, not an object of the compiler's.
  async link(driver) {
    await open(driver, 'inputguard');
    await openEditor(driver);
    await edit(driver, 'int main(', 'int', 'void chybi(); int');
    await edit(driver, 'std::printf(" === C04c', 'std', 'chybi(); std');
    const now = await compile(driver);
    check(now.startsWith(FAILED), `after a call of a missing function: ${shown(now)}`);
    const messages = await compilerText(driver);
    check(/C04c\.cpp.*undefined symbol: chybi\(\)|undefined symbol: chybi\(\).*C04c\.cpp/.test(messages)
      && !/\.o\b/.test(messages), `the linker's message: ${shown(messages)}`);
  },

  // An endless loop: the page answers meanwhile, and "Zastavit" ends it.
  async stop(driver) {
    await open(driver, 'inputguard');
    await openEditor(driver);
    await edit(driver, 'std::printf(" === C04c', 'std', 'for (volatile int i = 1; i;) {} std');
    const now = await compile(driver);
    check(now === 'Program inputguard běží.', `the endless loop: ${shown(now)}`);
    await sleep(1000);
    await responsive(driver, 'an endless loop');
    await press(driver, 'Zastavit');
    check(await status(driver) === STOPPED, `after Zastavit: ${shown(await status(driver))}`);
    // and the loop has ended with it (Chromium ends a busy worker up to 2 s
    // after terminate()).
    await sleep(2500);
    const before = workerSeconds(driver.processId());
    await sleep(1500);
    const used = workerSeconds(driver.processId()) - before;
    check(used < 0.3, `workers used ${used.toFixed(2)} s of CPU from 2.5 s to 4 s after Zastavit`);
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

  // An edit outlives a reload; "Stáhnout" saves the file under its name;
  // "Obnovit původní" restores it, and then a reload shows the lesson as
  // it was.
  async keep(driver) {
    await open(driver, 'inputguard');
    await openEditor(driver);
    await edit(driver, 'Kontrolovane cteni', '', ' (upraveno)');
    await open(driver, 'inputguard');
    await waitFor(driver, (editor) => !!document.querySelector(editor), [EDITOR]);
    const line = () => driver.eval(() => document.querySelector('.cm-line').textContent);
    check(await line() === '// Kontrolovane cteni (upraveno) celych a realnych cisel',
      `after a reload: ${shown(await line())}`);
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
    check(saved.name === 'C04c.cpp' && saved.text === original.replace('cteni', 'cteni (upraveno)'),
      `Stáhnout saved ${saved.name}: ${shown(saved.text.slice(0, 80))}`);
    await press(driver, 'Obnovit původní');
    check(await line() === original.split('\n')[0], `after Obnovit původní: ${shown(await line())}`);
    await open(driver, 'inputguard');
    await sleep(500);
    check(await driver.eval(() => !document.querySelector('.cm-content')),
      'the editor opens after the file was restored and the page reloaded');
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

// axe-core on the page as it is: no serious or critical violation.
async function axe(driver) {
  const source = fs.readFileSync(path.join(opt.modules, 'axe-core', 'axe.min.js'), 'utf8');
  const found = await driver.eval(async (source) => {
    (0, eval)(source);
    const result = await window.axe.run(document);
    return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
  }, source);
  check(found.length === 0, `axe-core in the editor:\n  ${found.join('\n  ')}`);
}

const engine = opt.engine || 'chromium';
if (!cases[testCase]) {
  console.log(`no case ${testCase}; cases: ${Object.keys(cases).join(' ')}`);
  process.exit(2);
}
const driver = await launch(engine, {modules: opt.modules, chromium: opt.chromium,
  firefox: opt.firefox, webkitDriver: opt['webkit-driver'], webkitBrowser: opt['webkit-browser']});
try {
  await cases[testCase](driver);
  for (const error of driver.errors)
    check(false, `error in the page: ${error}`);
} catch (error) {
  check(false, `${testCase}: ${error.stack || error}`);
} finally {
  await driver.close();
}
console.log(checks.failures === 0 ? `${testCase}: passed` : `${testCase}: ${checks.failures} failed`);
process.exit(checks.failures === 0 ? 0 : 1);
