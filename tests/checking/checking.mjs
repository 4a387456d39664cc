// Browser tests of the runtime checks in the page (web/page/terminal.mjs,
// editor.mjs): the page opened from file:// in one engine
// (tests/web/drivers.mjs), a lesson changed in the editor as a student
// changes it, run checked, and what the check found read from the log (the
// text a screen reader reads), the status line and the editor's marks.
//
//   node checking.mjs CASE --engine chromium|firefox|webkit --site DIR
//        --modules DIR --drivers FILE --source DIR --native DIR
//        [--chromium FILE --firefox FILE --webkit-driver FILE
//         --webkit-browser FILE --shots DIR]
//
// The faults are tests/check/faults.json of --source: each an edit of a
// lesson, its input, the line that the finding names, and `page`, the
// sentence that the checked build says; `status` where the run ends
// normally after a note.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const [testCase, ...rest] = process.argv.slice(2);
const opt = {};
for (let i = 0; i + 1 < rest.length; i += 2)
  opt[rest[i].replace(/^--/, '')] = rest[i + 1];
const {check, checkAccessible, openRecording, recordScripts, runCase, scriptsLoaded, shown, typeInEditor,
  waitFor} =
  await import(pathToFileURL(path.resolve(opt.drivers)).href);

const faults = JSON.parse(fs.readFileSync(path.join(opt.source, 'tests/check/faults.json'), 'utf8'));
const fault = (name) => faults.find((f) => f.name === name);

const ENDED = 'Program skončil s návratovým kódem ';
const STOPPED = 'Kontrola chyb program zastavila.';
const COMPILING = 'Program se překládá…';
const INPUT = 'input[aria-label="Vstup programu"]';
const SWITCH = '#zdroj label.kontrola input[type="checkbox"]';
// A button by its name, shown (not inside anything hidden).
const button = (name) => `//button[normalize-space()="${name}" and not(ancestor-or-self::*[@hidden])]`;
const COMPILE = 60000;  // the compiler's first load and compile, on a slow machine
const RUN = 60000;      // a checked run to its end, a recursion that exhausts the stack included

// --- the page ----------------------------------------------------------------

const site = () => pathToFileURL(path.join(opt.site, 'index.html')).href;

const status = (driver) => driver.eval(() => document.querySelector('#stav').textContent);

async function press(driver, name) {
  await waitFor(driver, (xpath) => {
    const found = document.evaluate(xpath, document, null, 9, null).singleNodeValue;
    return found && !found.disabled && found.getAttribute('aria-disabled') !== 'true';
  }, [button(name)], COMPILE);
  await driver.click(await driver.find(button(name)));
}

// The lesson as it is, with no edit kept from an earlier case: the page
// goes to its intro and back, so that the compiler, once loaded, stays.
async function openFresh(driver, program) {
  await driver.eval((program) => {
    localStorage.removeItem(`kurz.upravy.${program}`);
    location.hash = '';
  }, program);
  await waitFor(driver, () => !document.getElementById('uvod').hidden);
  await driver.eval((program) => { location.hash = `#${program}`; }, program);
  await waitFor(driver, (program) => document.querySelector('#stav').textContent
    .includes(` ${program}`), [program]);
}

// "Upravit"; on a narrow screen in the source's pane.
async function openEditor(driver) {
  if (await driver.eval(() => document.getElementById('na-zdroj').offsetParent !== null))
    await driver.click(await driver.find('#na-zdroj'));
  await press(driver, 'Upravit');
  await waitFor(driver, () => !!document.querySelector('.cm-content'));
}

const switchOn = (driver) => driver.eval((box) => document.querySelector(box)?.checked ?? null, SWITCH);

async function setSwitch(driver, on) {
  if (await switchOn(driver) !== on)
    await driver.click(await driver.find(SWITCH));
  check(await switchOn(driver) === on, `"Kontrola chyb" does not turn ${on ? 'on' : 'off'}`);
}

// One edit of faults.json, typed as a student would.
const typeEdit = (driver, {text, part, typed}) => typeInEditor(driver, text, part, typed);

// "Přeložit a spustit", until the compile is over: the status line then.
async function compile(driver) {
  await press(driver, 'Přeložit a spustit');
  return waitFor(driver, (compiling) => {
    const now = document.querySelector('#stav').textContent;
    return now !== '' && now !== compiling && now;
  }, [COMPILING], COMPILE);
}

const ended = (driver, limit = RUN) => waitFor(driver, (ended, stopped) => {
  const now = document.querySelector('#stav').textContent;
  return (now.startsWith(ended) || now === stopped || now.startsWith('Program skončil chybou'))
    && now;
}, [ENDED, STOPPED], limit);

// The input typed line by line, each once the program waits for it, until
// the program ends; then the status line.
async function answer(driver, input) {
  const lines = input === '' ? [] : input.replace(/\n$/, '').split('\n');
  for (const line of lines) {
    const now = await waitFor(driver, () => {
      if (document.querySelector('[data-ceka]'))
        return 'waits';
      return document.querySelector('#vstup').disabled && 'ended';
    }, [], RUN);
    if (now === 'ended')
      break;
    const field = await driver.find(INPUT);
    if (line !== '')
      await driver.type(field, line);
    await driver.press(field, 'Enter');
  }
  return ended(driver);
}

// What the check said in the log: [{kind: 'chyba' | 'upozorneni', sentence,
// alert (read out at once), control (its name)}].
const findings = (driver) => driver.eval(() =>
  [...document.querySelectorAll('[role="log"] [data-kontrola]')].map((box) => ({
    kind: box.dataset.kontrola,
    sentence: box.querySelector('.veta').textContent,
    alert: box.querySelector('[role="alert"] .veta') !== null,
    control: box.querySelector('button')?.textContent ?? null,
  })));

// The program's output: the log without the echoed input and the check's
// words.
const output = (driver) => driver.eval(() => {
  const copy = document.querySelector('[role="log"]').cloneNode(true);
  copy.querySelectorAll('[data-vstup], [data-kontrola]').forEach((e) => e.remove());
  return copy.textContent;
});

// The editor after a finding's control: the cursor's line, whether the
// focus is in the editor and the line is in its view, and the lines that
// carry a mark of each severity (by the line numbers beside them). (Not a
// field "error" at the top: WebDriver's client reads that as its own.)
const editorState = (driver) => driver.eval(() => {
  const numberAt = (top) => [...document.querySelectorAll('.cm-lineNumbers .cm-gutterElement')]
    .find((e) => e.offsetHeight > 0 && Math.abs(e.getBoundingClientRect().top - top) < 2)?.textContent;
  const marked = (severity) => [...new Set([...document.querySelectorAll(`.cm-lintRange-${severity}`)]
    .map((mark) => Number(numberAt(mark.closest('.cm-line').getBoundingClientRect().top))))];
  const active = document.querySelector('.cm-activeLine');
  const scroller = document.querySelector('.cm-scroller');
  const inView = (() => {
    if (!active || !scroller)
      return false;
    const r = active.getBoundingClientRect(), p = scroller.getBoundingClientRect();
    return r.height > 0 && r.top >= p.top - 1 && r.bottom <= p.bottom + 1;
  })();
  return {cursor: Number(document.querySelector('.cm-activeLineGutter')?.textContent),
    focused: document.activeElement?.classList.contains('cm-content') ?? false, inView,
    marked: {error: marked('error'), warning: marked('warning')}};
});

// The finding's control pressed: the editor's cursor on `line`, in view,
// the line marked with `severity` and no other line marked by the run.
async function showsLine(driver, line, severity, what) {
  const control = await driver.find(button(`Ukázat řádek ${line}`));
  if (!check(control !== null, `${what}: no control "Ukázat řádek ${line}"`,
    `  the log's controls: ${shown((await findings(driver)).map((x) => x.control))}`))
    return;
  await driver.click(control);
  const state = await waitFor(driver, (line) => {
    const gutter = document.querySelector('.cm-activeLineGutter');
    const r = document.querySelector('.cm-activeLine')?.getBoundingClientRect();
    const p = document.querySelector('.cm-scroller')?.getBoundingClientRect();
    return gutter && Number(gutter.textContent) === line && r && r.top >= p.top && r.bottom <= p.bottom
      && document.activeElement?.classList.contains('cm-content');
  }, [line], 5000).catch(() => false).then(() => editorState(driver));
  check(state.cursor === line && state.focused && state.inView,
    `${what}: after "Ukázat řádek ${line}" the cursor is on line ${state.cursor}`
    + ` (focus in the editor: ${state.focused}, in view: ${state.inView})`);
  check(shown(state.marked[severity]) === shown([line]),
    `${what}: the lines marked as ${severity}: ${shown(state.marked[severity])}, not [${line}]`);
}

function nativeRun(program, input) {
  const run = spawnSync(path.join(opt.native, 'bin', program), {input, encoding: 'utf8'});
  return {out: run.stdout, status: run.status};
}


async function screenshot(driver, name) {
  if (opt.shots)
    await driver.screenshot(path.join(opt.shots, `screenshot-${driver.engine}-checking-${name}.png`));
}

// --- one fault ---------------------------------------------------------------------

// The fault typed into its lesson and run checked: what the log says, the
// status line, and the line that its control shows.
async function runFault(driver, f) {
  await openFresh(driver, f.program);
  await openEditor(driver);
  check(await switchOn(driver) === true, `${f.name}: "Kontrola chyb" is not on`);
  for (const edit of f.edits)
    await typeEdit(driver, edit);
  const compiled = await compile(driver);
  if (!check(compiled.startsWith(`Běží upravený program ${f.program} s kontrolou chyb.`)
      || compiled === STOPPED, `${f.name}: after the compile: ${shown(compiled)}`))
    return;
  const end = await answer(driver, f.input);
  const note = 'status' in f;
  const said = await findings(driver);
  check(shown(said.map((x) => [x.kind, x.sentence]))
    === shown([[note ? 'upozorneni' : 'chyba', f.page]]),
  `${f.name}: what the check said`, `  expected ${shown(f.page)}\n  got      ${shown(said)}`);
  check(end === (note ? `${ENDED}${f.status}.` : STOPPED), `${f.name}: the status line ${shown(end)}`);
  if (said.length === 1)
    await showsLine(driver, f.line, note ? 'warning' : 'error', f.name);
}

// --- the cases -------------------------------------------------------------

const cases = {
  // Every fault of faults.json in one session (the compiler loads once).
  async faults(driver) {
    await openRecording(driver, `${site()}#greeting`);
    for (const f of faults) {
      const started = Date.now();
      try {
        await runFault(driver, f);
      } catch (error) {
        check(false, `${f.name}: ${error.stack || error}`);
      }
      console.log(`${f.name}: ${Date.now() - started} ms`);
    }
  },

  // The edited reversal: reading past the array in the printing loop, and
  // nextInt writing past it, each stopped at the lesson's line, marked, and
  // shown by the finding's control (on a phone too), the mark gone at an
  // edit; with the switch off "Spustit znovu" and "Přeložit a spustit" run
  // the unchecked build, and the switch is kept; "Spustit s kontrolou"
  // runs the unedited lesson's checked build to its end, as natively.
  async reversal(driver) {
    await driver.viewport(1366, 768);
    await openRecording(driver, `${site()}#greeting`);
    const read = fault('stackread');
    await openFresh(driver, 'reversal');
    await openEditor(driver);
    check(await switchOn(driver) === true, '"Kontrola chyb" is not on by default');
    for (const edit of read.edits)
      await typeEdit(driver, edit);
    const running = await compile(driver);
    check(running === 'Běží upravený program reversal s kontrolou chyb.', `the compile: ${shown(running)}`);
    const stopped = await answer(driver, read.input);
    const said = await findings(driver);
    check(stopped === STOPPED && said.length === 1 && said[0].kind === 'chyba' && said[0].alert
      && said[0].sentence === read.page && /`pole`.*\b20\b.*\b20 prvk.*řádku 40\b/.test(said[0].sentence),
    'reading pole[20]', `  the status line ${shown(stopped)}\n  the log said ${shown(said)}`);
    const focused = await driver.eval(() => document.activeElement?.textContent);
    check(focused === 'Ukázat řádek 40', `the focus after the finding: ${shown(focused)}`);
    await showsLine(driver, 40, 'error', 'reading pole[20]');
    await screenshot(driver, '1366x768');
    await checkAccessible(driver, opt.modules, 'a finding in the terminal and the editor');
    // An edit takes the run's mark away.
    await typeEdit(driver, {text: 'i, pole[i]);', part: '', typed: ' '});
    const after = await waitFor(driver, () => document.querySelector('.cm-lintRange-error') === null,
      [], 2000).catch(() => false);
    check(after, 'the finding\'s mark stays after an edit');

    // The switch off: "Spustit znovu" runs the build without the check.
    await setSwitch(driver, false);
    await press(driver, 'Spustit znovu');
    const plain = await status(driver);
    const plainEnd = await answer(driver, read.input);
    check(plain === 'Běží upravený program reversal.' && plainEnd === `${ENDED}0.`
      && (await findings(driver)).length === 0,
    `the switch off: ${shown(plain)}, then ${shown(plainEnd)}, ${shown(await findings(driver))}`);
    // Kept: after a reload it is still off (the edits open the editor).
    await openRecording(driver, `${site()}#reversal`);
    await waitFor(driver, (box) => !!document.querySelector(box), [SWITCH]);
    check(await switchOn(driver) === false, 'after a reload "Kontrola chyb" is on again');
    const unchecked = await compile(driver);
    check(unchecked === 'Běží upravený program reversal.', `compiled with the switch off: ${shown(unchecked)}`);
    await setSwitch(driver, true);

    // nextInt writes pole[20]: the lesson's line of the call.
    const write = fault('librarywrite');
    await press(driver, 'Obnovit původní');
    for (const edit of write.edits)
      await typeEdit(driver, edit);
    check(await compile(driver) === 'Běží upravený program reversal s kontrolou chyb.', 'the second edit');
    const written = await answer(driver, write.input);
    const writeSaid = await findings(driver);
    check(written === STOPPED && shown(writeSaid.map((x) => x.sentence)) === shown([write.page]),
      'nextInt writing pole[20]', `  ${shown(written)}, ${shown(writeSaid)}, expected ${shown(write.page)}`);
    await showsLine(driver, write.line, 'error', 'nextInt writing pole[20]');

    // A phone (a new page: Chromium reloads it for a touch screen): the
    // kept edit compiled, the terminal shown, whose control shows the
    // source's pane.
    const got = await driver.viewport(390, 844, {touch: true});
    const phone = `${got.width}×${got.height}`;
    await openRecording(driver, `${site()}#reversal`);
    await waitFor(driver, (box) => !!document.querySelector(box), [SWITCH]);
    await driver.click(await driver.find('#na-zdroj'));
    await compile(driver);
    const onPhone = await answer(driver, write.input);
    check(onPhone === STOPPED, `${phone}: the run ends with ${shown(onPhone)}`);
    await screenshot(driver, 'phone-terminal');
    await showsLine(driver, write.line, 'error', phone);
    const pane = await driver.eval(() => document.getElementById('lekce').dataset.pohled);
    check(pane === 'zdroj', `${phone}: the pane after "Ukázat řádek ${write.line}": ${shown(pane)}`);
    await screenshot(driver, 'phone-editor');

    // The unedited lesson, checked: the native dialogue, no word of the check.
    await driver.viewport(1366, 768);
    await openRecording(driver, `${site()}#greeting`);
    const input = read.input;
    await openFresh(driver, 'reversal');
    await recordScripts(driver);
    await press(driver, 'Spustit s kontrolou');
    const checked = await status(driver);
    const checkedEnd = await answer(driver, input);
    const native = nativeRun('reversal', input);
    const text = await output(driver);
    const loaded = await scriptsLoaded(driver);
    check(loaded.some((src) => src.endsWith('/programs/reversal.kontrola.js')),
      `"Spustit s kontrolou" loaded ${shown(loaded)}, not the checked build`);
    check(checked === 'Běží původní program reversal s kontrolou chyb.'
      && checkedEnd === `${ENDED}${native.status}.` && (await findings(driver)).length === 0
      && text === native.out, `"Spustit s kontrolou": ${shown(checked)}, then ${shown(checkedEnd)}`,
    `  the log said ${shown(await findings(driver))}\n  expected ${shown(native.out)}\n  got      ${shown(text)}`);
    await press(driver, 'Spustit znovu');
    check(await status(driver) === 'Běží původní program reversal.',
      `"Spustit znovu" after a checked run: ${shown(await status(driver))}`);
  },
};

await runCase(cases, testCase, opt);
