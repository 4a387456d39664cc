// Browser tests of stepping in the page (web/page/stepping.mjs, memory.mjs,
// stepcode.mjs): the page opened from file:// in one engine
// (tests/web/drivers.mjs), a lesson stepped as a student steps it: the step
// buttons, a line number pressed for a breakpoint, the input typed in the
// terminal, the memory read from its tables (the text a screen reader
// reads) and from its drawing.
//
//   node stepping.mjs CASE --engine chromium|firefox|webkit --site DIR
//        --modules DIR --drivers FILE
//        [--chromium FILE --firefox FILE --webkit-driver FILE
//         --webkit-browser FILE --shots DIR]
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const [testCase, ...rest] = process.argv.slice(2);
const opt = {};
for (let i = 0; i + 1 < rest.length; i += 2)
  opt[rest[i].replace(/^--/, '')] = rest[i + 1];
const {check, checkAccessible, onSiteCopy, openRecording, runCase, shown, typeInEditor, waitFor} =
  await import(pathToFileURL(path.resolve(opt.drivers)).href);

const ENDED = 'Program skončil s návratovým kódem ';
const INPUT = 'input[aria-label="Vstup programu"]';
// A button by its name, shown (not inside anything hidden).
const button = (name) => `//button[normalize-space()="${name}" and not(ancestor-or-self::*[@hidden])]`;
const STEP = 30000;  // a command, on a loaded machine
const COMPILE = 60000;  // the compiler's first load and compile, on a slow machine

// --- the page ----------------------------------------------------------------

const site = () => pathToFileURL(path.join(opt.site, 'index.html')).href;

// The page at #program, its errors recorded.
const open = (driver, program) => openRecording(driver, `${site()}#${program}`);

const status = (driver) => driver.eval(() => document.querySelector('#stav').textContent);

// Until the button can be pressed; then a click.
async function press(driver, name) {
  await waitFor(driver, (xpath) => {
    const found = document.evaluate(xpath, document, null, 9, null).singleNodeValue;
    return found && !found.disabled && found.getAttribute('aria-disabled') !== 'true';
  }, [button(name)], STEP);
  await driver.click(await driver.find(button(name)));
}

// Where the session is: the step's number, the marked line, whether a
// command runs.
const where = (driver) => driver.eval(() => {
  const current = [...document.querySelectorAll('[aria-current="step"]')];
  const row = current[0];
  const pane = row && row.closest('[role="tabpanel"]');
  return {
    step: document.getElementById('cislo-kroku').textContent,
    busy: document.getElementById('krokovani').hasAttribute('data-bezi'),
    marked: current.length,
    line: row ? Number(row.querySelector('button').textContent) : null,
    file: pane ? pane.getAttribute('aria-label') : null,
    selectedTab: document.querySelector('#soubory [aria-selected="true"]')?.textContent,
    inView: row ? (() => {
      const r = row.getBoundingClientRect(), p = pane.getBoundingClientRect();
      return r.top >= p.top - 1 && r.bottom <= p.bottom + 1;
    })() : null,
  };
});

// A step button pressed, until its view has come (a new step number, or
// the end of the program).
async function step(driver, name) {
  const before = (await where(driver)).step;
  await press(driver, name);
  await waitFor(driver, (before) => {
    const controls = document.getElementById('krokovani');
    return !controls.hasAttribute('data-bezi')
      && document.getElementById('cislo-kroku').textContent !== before;
  }, [before], STEP);
  return where(driver);
}

// "Krokovat" in the terminal's row, until the first stop.
async function startStepping(driver) {
  await press(driver, 'Krokovat');
  await waitFor(driver, () => document.querySelector('[aria-current="step"]') !== null
    && !document.getElementById('krokovani').hasAttribute('data-bezi'), [], STEP);
  return where(driver);
}

// The memory as its tables say it: [{caption, rows: {name: [type, value]}}],
// the newest frame first.
const tables = (driver) => driver.eval(() =>
  [...document.querySelectorAll('[aria-labelledby="pamet-nadpis"] table')].map((t) => ({
    caption: t.caption.textContent,
    head: [...t.querySelectorAll('thead th')].map((th) => th.textContent),
    rows: Object.fromEntries([...t.querySelectorAll('tbody tr')].map((tr) =>
      [tr.cells[0].textContent, [tr.cells[1].textContent, tr.cells[2].textContent]])),
  })));

const table = async (driver, caption) => (await tables(driver)).find((t) => t.caption === caption);
const value = async (driver, caption, name) => (await table(driver, caption))?.rows[name]?.[1];

// Presses `name` until fn(where, tables) holds, at most `limit` times.
async function stepUntil(driver, name, fn, limit = 60) {
  for (let i = 0; i < limit; i++) {
    const now = await where(driver);
    if (fn(now, await tables(driver)))
      return now;
    await step(driver, name);
  }
  check(false, `${limit} presses of "${name}" did not get there`);
  return where(driver);
}

// The number of `line` pressed in the stepped code of the selected file: a
// breakpoint set or cleared.
async function toggleBreakpoint(driver, line) {
  const number = await driver.find(`//button[@aria-label="Zarážka na řádku ${line}"`
    + ' and not(ancestor::*[@hidden])]');
  await driver.click(number);
  return driver.eval((line) => document.querySelector(`.krokovany:not([hidden]) `
    + `button[aria-label="Zarážka na řádku ${line}"]`).getAttribute('aria-pressed'), line);
}

async function typeLines(driver, lines) {
  const field = await driver.find(INPUT);
  for (const line of lines) {
    await driver.type(field, line);
    await driver.press(field, 'Enter');
  }
}

// The transcript in the log: what the program wrote and read, without the
// lines queued after it.
const log = (driver) => driver.eval(() => {
  const copy = document.querySelector('[role="log"]').cloneNode(true);
  copy.querySelectorAll('[data-fronta]').forEach((e) => e.remove());
  return copy.textContent;
});

// The drawing: a value's box by its key, and whether an arrow leaves the
// pointer `key` for the box of its target.
const drawn = (driver, key) => driver.eval((key) => {
  const picture = document.getElementById('obraz');
  const box = picture.querySelector(`[data-key="${CSS.escape(key)}"]`);
  if (!box)
    return null;
  const target = box.dataset.cil && picture.querySelector(`[data-key="${CSS.escape(box.dataset.cil)}"]`);
  return {text: box.textContent, target: box.dataset.cil ?? null, targetDrawn: Boolean(target),
    arrows: picture.querySelectorAll('svg path.sipka').length,
    bytes: [...box.querySelectorAll(':scope > .bajty .hodnota')].map((b) => b.textContent),
    changed: box.hasAttribute('data-zmeneno')};
}, key);

// The pointer `name` of the newest frame in the drawing, once its arrows
// are drawn (a frame after the view).
async function arrowOf(driver, name) {
  await waitFor(driver, () => document.querySelector('#obraz svg path.sipka') !== null, [], 2000)
    .catch(() => false);
  const frame = await driver.eval(() => document.querySelector('#obraz .ramec').dataset.key);
  return drawn(driver, `${frame}.${name}`);
}


const FUNCREVERSE = 'arrays/funcreverse/C06b.cpp';
const READ = ['5', '1', '2', '3', '4', '5'];

// --- the cases -------------------------------------------------------------

const cases = {
  // Over the call that reads: the step waits for the dialogue's lines,
  // typed then; into obratPole: its frame above main's, p pointing at
  // pole[0], n the count read; out of it: pole reversed; back to the call:
  // pole as read; a breakpoint and "Pokračovat" to it; then to the end,
  // with the plain run's output.
  async funcreverse(driver) {
    await open(driver, 'C06b');
    let now = await startStepping(driver);
    check(await status(driver) === 'Krokuje se původní program funcreverse.',
      `the status line: ${shown(await status(driver))}`);
    // The first statement of main (its first line with code).
    check(now.marked === 1 && now.file.startsWith(FUNCREVERSE) && now.line === 20 && now.inView
      && now.step === 'krok 1' && (await tables(driver))[0]?.caption === 'main',
    `the first stop: ${shown(now)}`);
    const disabled = await driver.eval(() => [...document.querySelectorAll('#krokovani button')]
      .filter((b) => b.disabled).map((b) => b.textContent));
    check(shown(disabled) === shown(['Z funkce ven', 'Krok zpět']),
      `disabled at the first stop: ${shown(disabled)}`);
    now = await stepUntil(driver, 'Přes funkci', (w) => w.line === 27);
    await press(driver, 'Přes funkci');
    await waitFor(driver, () => document.querySelector('[data-ceka]') !== null, [], STEP);
    const waiting = await driver.eval(() => [...document.querySelectorAll('#krokovani button')]
      .filter((b) => !b.disabled).map((b) => b.textContent));
    check(shown(waiting) === shown(['Zastavit']), `enabled while the program reads: ${shown(waiting)}`);
    const before = (await where(driver)).step;
    await typeLines(driver, READ);
    await waitFor(driver, (before) => document.getElementById('cislo-kroku').textContent !== before
      && !document.getElementById('krokovani').hasAttribute('data-bezi'), [before], STEP);
    now = await where(driver);
    const read = await value(driver, 'main', 'pole');
    check(now.line === 28 && read?.startsWith('{1, 2, 3, 4, 5') && await value(driver, 'main', 'n') === '5',
      `over the call at line 27: line ${now.line}, pole ${shown(read)}, n ${
        shown(await value(driver, 'main', 'n'))}`);
    const dialogue = ' Zadejte pocet cisel = 5\n';
    check((await log(driver)).includes(dialogue), `the log: ${shown(await log(driver))}`);
    now = await stepUntil(driver, 'Další krok', (w, t) => t[0]?.caption === 'obratPole');
    const frames = (await tables(driver)).map((t) => t.caption);
    check(shown(frames.slice(0, 2)) === shown(['obratPole', 'main']), `the frames: ${shown(frames)}`);
    const inside = await table(driver, 'obratPole');
    check(shown(inside?.head) === shown(['Proměnná', 'Typ', 'Hodnota']), `the columns: ${shown(inside?.head)}`);
    check(inside?.rows.p?.[1] === '→ pole[0]' && inside?.rows.delka_pole?.[1] === '5',
      `obratPole's p and delka_pole: ${shown(inside?.rows)}`);
    const arrow = await arrowOf(driver, 'p');
    check(arrow && arrow.targetDrawn && arrow.arrows >= 1, `the arrow of p: ${shown(arrow)}`);
    await checkAccessible(driver, opt.modules, 'a stop inside obratPole');
    now = await step(driver, 'Z funkce ven');
    const reversed = await value(driver, 'main', 'pole');
    check(now.line >= 28 && now.line <= 29 && reversed?.startsWith('{5, 4, 3, 2, 1'),
      `after obratPole: line ${now.line}, pole ${shown(reversed)}`);
    now = await stepUntil(driver, 'Krok zpět', (w, t) => w.line === 28 && t[0]?.caption === 'main');
    check((await value(driver, 'main', 'pole'))?.startsWith('{1, 2, 3, 4, 5'),
      `back at the call: pole ${shown(await value(driver, 'main', 'pole'))}`);
    check(await toggleBreakpoint(driver, 29) === 'true', 'the breakpoint at line 29 is not pressed');
    now = await step(driver, 'Pokračovat');
    check(now.line === 29 && (await value(driver, 'main', 'pole'))?.startsWith('{5, 4, 3, 2, 1'),
      `at the breakpoint: ${shown(now)}, pole ${shown(await value(driver, 'main', 'pole'))}`);
    check(await toggleBreakpoint(driver, 29) === 'false', 'the breakpoint at line 29 stays');
    now = await step(driver, 'Pokračovat');
    const text = await log(driver);
    check(await status(driver) === `${ENDED}0.` && text.includes('pole[0] = 5 \npole[1] = 4 \n'),
      `the end: ${shown(await status(driver))} ${shown(text.slice(-120))}`);
    check(now.marked === 0, `a line still marked current at the end: ${shown(now)}`);
    if (opt.shots)
      await driver.screenshot(path.join(opt.shots, `screenshot-${driver.engine}-stepping.png`));
    await press(driver, 'Zastavit');
    check(await driver.eval(() => document.getElementById('pamet').hidden
      && !document.querySelector('.krokovany')), 'the session ended, its panes stay');
  },

  // A read between two stops: the step waits for the line; a line typed
  // ahead is shown as queued; a step back to before the read takes back its
  // echo and puts the lines back in the queue, where the run reads them
  // again.
  async input(driver) {
    await open(driver, 'addpair');
    await startStepping(driver);
    await stepUntil(driver, 'Přes funkci', (w) => w.line === 16);
    await press(driver, 'Přes funkci');
    await waitFor(driver, () => document.querySelector('[data-ceka]') !== null, [], STEP);
    const enabled = await driver.eval(() => [...document.querySelectorAll('#krokovani button')]
      .filter((b) => !b.disabled).map((b) => b.textContent));
    check(shown(enabled) === shown(['Zastavit']), `enabled while the program reads: ${shown(enabled)}`);
    const before = (await where(driver)).step;
    await typeLines(driver, ['1']);
    await waitFor(driver, (before) => document.getElementById('cislo-kroku').textContent !== before
      && !document.getElementById('krokovani').hasAttribute('data-bezi'), [before], STEP);
    check((await where(driver)).line === 17 && (await log(driver)).endsWith('x = 1\n'),
      `after the read: ${shown(await where(driver))} ${shown(await log(driver))}`);
    await typeLines(driver, ['2']);
    const ahead = await driver.eval(() => document.querySelector('[data-fronta]')?.textContent);
    check(ahead === '2\n', `the line typed ahead: ${shown(ahead)}`);
    await stepUntil(driver, 'Krok zpět', (w, t) => w.line === 16 && t[0]?.caption === 'main');
    const back = {log: await log(driver), queued: await driver.eval(() =>
      document.querySelector('[data-fronta]')?.textContent)};
    check(back.log.endsWith('x = ') && back.queued === '1\n2\n', `back before the read: ${shown(back)}`);
    await step(driver, 'Pokračovat');
    check(await status(driver) === `${ENDED}0.`
      && (await log(driver)).endsWith('x = 1\ny = 2\nSoucet cisel  1 +  2 =  3\n\n'),
    `the end: ${shown(await status(driver))} ${shown(await log(driver))}`);
  },

  // An edited lesson: "Krokovat" beside "Přeložit a spustit" compiles the
  // editor's code and steps it; the source pane shows the code compiled,
  // the new local is '?' until written, then its value; after "Zastavit"
  // the editor is back.
  async edited(driver) {
    await open(driver, 'C06b');
    await press(driver, 'Upravit');
    await waitFor(driver, () => document.querySelector('.cm-content') !== null, [], COMPILE);
    await typeInEditor(driver, '    int n;', '', ' int pokus = 7;');
    await driver.click(await driver.find(`//div[@id="nastroje"]${button('Krokovat').slice(1)}`));
    await waitFor(driver, () => document.querySelector('[aria-current="step"]') !== null
      && !document.getElementById('krokovani').hasAttribute('data-bezi'), [], COMPILE);
    check(await status(driver) === 'Krokuje se upravený program funcreverse.',
      `the status line: ${shown(await status(driver))}`);
    const line = await driver.eval(() => document.querySelector('.krokovany:not([hidden]) '
      + '.radek-kodu:nth-child(22) code').textContent);
    check(line === '    int n; int pokus = 7;', `line 22 of the code stepped: ${shown(line)}`);
    check(await value(driver, 'main', 'pokus') === '?',
      `pokus before it is written: ${shown(await value(driver, 'main', 'pokus'))}`);
    const editing = () => driver.eval(() => ['Upravit', 'Přeložit a spustit'].map((name) =>
      [...document.querySelectorAll('#nastroje button')].find((b) => b.textContent === name).hidden));
    check(shown(await editing()) === shown([true, true]), `the editor's buttons: ${shown(await editing())}`);
    await stepUntil(driver, 'Další krok', (w) => w.line === 24);
    check(await value(driver, 'main', 'pokus') === '7',
      `pokus once written: ${shown(await value(driver, 'main', 'pokus'))}`);
    await press(driver, 'Zastavit');
    check(await driver.eval(() => document.querySelector('.cm-content')?.offsetParent !== null)
      && shown(await editing()) === shown([true, false]), 'the editor is not back after Zastavit');
  },

  // "Zastavit" while "Pokračovat" runs a long computation: the program
  // stops at the statement it was at, which is shown; pressed again, it
  // ends the session.
  async stop(driver) {
    await open(driver, 'commondivisor');
    await startStepping(driver);
    await typeLines(driver, ['1', '2147483647']);
    await press(driver, 'Pokračovat');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const running = await driver.eval(() => [...document.querySelectorAll('#krokovani button')]
      .filter((b) => !b.disabled).map((b) => b.textContent));
    check(shown(running) === shown(['Zastavit']), `enabled while the program runs: ${shown(running)}`);
    const before = (await where(driver)).step;
    await press(driver, 'Zastavit');
    await waitFor(driver, (before) => document.getElementById('cislo-kroku').textContent !== before
      && !document.getElementById('krokovani').hasAttribute('data-bezi'), [before], STEP);
    const now = await where(driver);
    const said = await status(driver);
    check(now.marked === 1 && now.file.startsWith('functions/commondivisor/C04b.cpp')
      && said === `Program byl zastaven na řádku ${now.line}.`, `after Zastavit: ${shown(now)} ${shown(said)}`);
    await press(driver, 'Zastavit');
    check(await status(driver) === 'Krokování skončilo.'
      && await driver.eval(() => document.getElementById('pamet').hidden),
    `Zastavit at a stop: ${shown(await status(driver))}`);
  },

  // A build for stepping that does not load: the status line says so and
  // the session is over; once the script is back, "Krokovat" loads it.
  async missing(driver) {
    await onSiteCopy(opt, async (copy) => {
      const script = path.join(copy, 'programs', 'funcreverse.krok.js');
      fs.renameSync(script, `${script}.away`);
      await open(driver, 'C06b');
      await press(driver, 'Krokovat');
      const said = await waitFor(driver, () => {
        const line = document.getElementById('stav').textContent;
        return line.includes('nepodařilo') && line;
      }, [], STEP);
      check(said === 'Program funcreverse se nepodařilo načíst. Zkuste znovu „Krokovat“.'
        && await driver.eval(() => document.getElementById('krokovani').hidden
          && document.getElementById('pamet').hidden), `without the script: ${shown(said)}`);
      fs.renameSync(`${script}.away`, script);
      const now = await startStepping(driver);
      check(now.marked === 1, `with the script back: ${shown(now)}`);
    });
  },

  // The block on the heap and the pointer into it; after the release, the
  // block gone and the pointer NULL.
  async heapreverse(driver) {
    await open(driver, 'heapreverse');
    await startStepping(driver);
    await typeLines(driver, ['3', '7', '8', '9']);
    await toggleBreakpoint(driver, 34);
    let now = await step(driver, 'Pokračovat');
    check(now.line === 34, `at the breakpoint: ${shown(now)}`);
    check(await value(driver, 'main', 'p_pole') === '→ halda 1[0]',
      `p_pole: ${shown(await value(driver, 'main', 'p_pole'))}`);
    const heap = await table(driver, 'Halda');
    const block = heap && Object.entries(heap.rows).find(([name]) => name.startsWith('halda 1'));
    check(block && block[1][1] === '{7, 8, 9}' && /12 B/.test(block[1][0]) && /řádku 55/.test(block[0]),
      `the heap: ${shown(heap)}`);
    const arrow = await arrowOf(driver, 'p_pole');
    check(arrow && arrow.targetDrawn && arrow.arrows >= 1, `the arrow of p_pole: ${shown(arrow)}`);
    await toggleBreakpoint(driver, 34);
    await toggleBreakpoint(driver, 37);
    now = await step(driver, 'Pokračovat');
    check(now.line === 37 && await value(driver, 'main', 'p_pole') === 'NULL'
      && await table(driver, 'Halda') === undefined,
      `after vratPole: line ${now.line}, p_pole ${shown(await value(driver, 'main', 'p_pole'))}, `
      + `heap ${shown(await table(driver, 'Halda'))}`);
  },

  // The union's shared bytes after each assignment.
  async overlaydemo(driver) {
    await open(driver, 'overlaydemo');
    await startStepping(driver);
    // Each line stopped at comes after an assignment to the union.
    const rows = [
      {line: 82, union: 'u1', bytes: ['78', '56', '34', '12', '00', '00', '00', '00']},
      {line: 88, union: 'u2', bytes: ['21', '43', '65', '87', '00', '00', '00', '00']},
      {line: 90, union: 'u2', bytes: ['21', '43', '65', '87', 'CD', '00', 'AB', '00']},
    ];
    for (const row of rows) {
      await toggleBreakpoint(driver, row.line);
      const now = await step(driver, 'Pokračovat');
      await toggleBreakpoint(driver, row.line);
      const key = await driver.eval((name) => [...document.querySelectorAll('#obraz .promenna')]
        .find((v) => v.querySelector('.nazev').textContent === name)
        ?.querySelector('.zaznam')?.dataset.key, row.union);
      const union = key && await drawn(driver, key);
      check(now.line === row.line && union && shown(union.bytes) === shown(row.bytes),
        `line ${now.line}: the bytes of ${row.union}: ${shown(union)}`);
    }
  },

  // The table of operations by the functions' names.
  async tally4(driver) {
    await open(driver, 'tally4');
    await startStepping(driver);
    const counter = await value(driver, 'Globální proměnné', 'counter');
    check(/konec.*zvetsi.*zmensi.*nastav.*hodnota/.test(counter ?? ''),
      `counter: ${shown(counter)}`);
  },

  // By keyboard: the line numbers are one Tab stop moved by the arrows,
  // Enter sets a breakpoint, the letters command.
  async keys(driver) {
    await open(driver, 'C06b');
    await startStepping(driver);
    await typeLines(driver, READ);
    let number = await driver.find('[aria-current="step"] button');
    const first = (await where(driver)).line;
    for (let line = first; line < 28; line++) {
      await driver.press(number, 'ArrowDown');
      number = await driver.find(':focus');
    }
    const focused = await driver.eval(() => document.activeElement.getAttribute('aria-label'));
    check(focused === 'Zarážka na řádku 28', `the arrows down from line ${first}: ${shown(focused)}`);
    await driver.press(await driver.find(':focus'), 'Enter');
    check(await driver.eval(() => document.activeElement.getAttribute('aria-pressed')) === 'true',
      'Enter set no breakpoint');
    const before = (await where(driver)).step;
    await driver.press(await driver.find(':focus'), 'c');
    await waitFor(driver, (before) => document.getElementById('cislo-kroku').textContent !== before
      && !document.getElementById('krokovani').hasAttribute('data-bezi'), [before], STEP);
    check((await where(driver)).line === 28, `C stopped at ${shown(await where(driver))}`);
    await driver.press(await driver.find(':focus'), 'd');
    await waitFor(driver, () => document.querySelector('#pamet caption')?.textContent === 'obratPole',
      [], STEP);
    // Elsewhere a letter is only a letter: on the terminal's log, D steps not.
    const stepped = (await where(driver)).step;
    await driver.press(await driver.find('#vystup'), 'd');
    await new Promise((resolve) => setTimeout(resolve, 300));
    check((await where(driver)).step === stepped, `D on the terminal's log stepped to ${shown(await where(driver))}`);
    const titles = await driver.eval(() => [...document.querySelectorAll('#krokovani button')]
      .map((b) => b.title));
    check(titles.every((t) => /\(klávesa \S+\)$/.test(t)), `the buttons' titles: ${shown(titles)}`);
  },

  // A phone: "Paměť" is the third tab while a program is stepped, the step
  // buttons one row at the bottom, in view from every tab.
  async phone(driver) {
    const got = await driver.viewport(390, 844, {touch: true});
    await open(driver, 'C06b');
    await waitFor(driver, () => document.querySelector('[data-ceka]') !== null, [], STEP);
    check(await driver.eval(() => document.getElementById('na-pamet').hidden), 'Paměť before stepping');
    await startStepping(driver);
    await typeLines(driver, READ);
    await driver.click(await driver.find('//button[@role="tab"][normalize-space()="Paměť"]'));
    const layout = await driver.eval(() => {
      const rect = (e) => e.getBoundingClientRect();
      const buttons = [...document.querySelectorAll('#krokovani button')].map(rect);
      const memory = document.getElementById('pamet');
      return {
        tops: new Set(buttons.map((r) => Math.round(r.top))).size,
        inside: buttons.every((r) => r.left >= 0 && r.right <= innerWidth && r.bottom <= innerHeight),
        low: Math.min(...buttons.map((r) => r.top)) > innerHeight * 0.6,
        memory: memory.getClientRects().length > 0 && rect(memory).height > 100,
        terminal: document.getElementById('terminal').getClientRects().length,
        page: document.documentElement.scrollHeight <= innerHeight + 1,
        selected: document.getElementById('na-pamet').getAttribute('aria-selected'),
      };
    });
    check(layout.tops === 1 && layout.inside && layout.low && layout.memory && layout.terminal === 0
      && layout.page && layout.selected === 'true', `${got.width}×${got.height}, Paměť: ${shown(layout)}`);
    await step(driver, 'Další krok');
    check((await tables(driver))[0]?.caption === 'main', 'a step from the memory tab');
    if (opt.shots)
      await driver.screenshot(path.join(opt.shots, `screenshot-${driver.engine}-stepping-phone.png`));
    await checkAccessible(driver, opt.modules, 'the phone\'s memory tab');
    await driver.click(await driver.find('//button[@role="tab"][normalize-space()="Zdrojový kód"]'));
    const source = await where(driver);
    check(source.marked === 1 && source.inView, `the source tab: ${shown(source)}`);
  },
};

await runCase(cases, testCase, opt);
