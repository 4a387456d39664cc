// Browser tests of the web page: one engine (Chromium, Firefox or WebKit,
// drivers.mjs) opens build-web/site/index.html from file:// and types as a
// student would.
//
//   node browser.mjs CASE --engine chromium|firefox|webkit --site DIR
//        --modules DIR --chromium FILE --firefox FILE --webkit-driver FILE
//        --webkit-browser FILE [--dialogues FILE --native DIR --source DIR
//        --programs FILE --shots DIR]
//
// The expected dialogues are the rows of the C++ dialogue tables: the case
// "export" writes them into the --dialogues file (each table's test, run
// with COURSE_DIALOGUE_EXPORT, appends its rows instead of running them;
// COURSE_PLATFORM=musl leaves out what the page's C library, a musl, cannot
// check).
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import zlib from 'node:zlib';
import {dataScript} from '../../web/paths.mjs';
import {instrument} from '../../web/runtime/instrument.mjs';
import {check, checkAccessible, checks, launch, lowContrast, onSiteCopy as siteCopy, shown, waitFor, workerSeconds}
  from './drivers.mjs';

const [testCase, ...rest] = process.argv.slice(2);
const opt = {};
for (let i = 0; i + 1 < rest.length; i += 2)
  opt[rest[i].replace(/^--/, '')] = rest[i + 1];

const ENDED = 'Program skončil s návratovým kódem ';
const INPUT_ENDED = '\n Konec vstupnich dat \n\n';
const INPUT = 'input[aria-label="Vstup programu"]';
const button = (name) => `//button[normalize-space()="${name}"]`;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// What an engine cannot do is said, not checked.
const cannot = (driver, what) => console.log(`${driver.engine} cannot ${what}: not checked`);

// --- the dialogue tables -------------------------------------------------

function exportDialogues() {
  fs.rmSync(opt.dialogues, {force: true});
  const run = spawnSync('ctest', ['--test-dir', opt.native, '-L', 'programs',
    '-R', '/Dialogue\\.Run/', '-j4', '-Q', '--no-tests=error'], {
    env: {...process.env, COURSE_DIALOGUE_EXPORT: opt.dialogues, COURSE_PLATFORM: 'musl'},
    stdio: 'inherit',
  });
  check(run.status === 0, `exporting the dialogue tables of ${opt.native} (build it first:`
    + ' cmake --workflow --preset default)');
  check(fs.existsSync(opt.dialogues), `no dialogue rows in ${opt.dialogues}`);
}

function dialogues() {
  const rows = fs.readFileSync(opt.dialogues, 'utf8').trim().split('\n').map((l) => JSON.parse(l));
  // The page types what a keyboard types: printable ASCII and Enter. Names
  // with a slash are test builds that only the native tests run.
  return rows.filter((r) => /^[\x20-\x7e\n]*$/.test(r.input) && !r.program.includes('/'));
}

// For each program, its shortest row that matches.
function shortestEach(rows, matches) {
  const best = new Map();
  for (const r of rows.filter(matches))
    if (!best.has(r.program) || r.input.length < best.get(r.program).input.length)
      best.set(r.program, r);
  return [...best.values()];
}

function nativeRun(program, input) {
  const run = spawnSync(path.join(opt.native, 'bin', program), {input, encoding: 'utf8'});
  return {out: run.stdout, status: run.status};
}

// --- the page --------------------------------------------------------------

// Runs fn(script) on a copy of the site, script(name) being the path of a
// program's script there, for fixtures that replace or remove one.
const onSiteCopy = (fn) => siteCopy(opt, (copy) => fn((name) => path.join(copy, 'programs', `${name}.js`)));

// A program's data script (../../web/paths.mjs) as the site's build writes
// one: base64 of the gzip-compressed WebAssembly.
const programScript = (wasm) => dataScript(JSON.stringify(zlib.gzipSync(wasm).toString('base64')));

// A small WASI program written out in WebAssembly's bytes: _start writes
// each of `texts` with one fd_write to standard output, then runs `tail`
// (the bytes of further instructions). It never reads, so it needs no
// asyncify pass; it exports the pass's names (as no-ops) so that the
// runtime starts it as it starts every lesson, also where WebAssembly
// cannot be suspended. instrument() makes it stoppable as the toolchain
// makes every program.
function wasiProgram(texts, tail = []) {
  const leb = (n) => {
    const out = [];
    do {
      let b = n & 0x7f;
      n >>>= 7;
      if (n !== 0)
        b |= 0x80;
      out.push(b);
    } while (n !== 0);
    return out;
  };
  const sleb = (n) => {
    const out = [];
    for (;;) {
      const b = n & 0x7f;
      n >>= 7;
      if ((n === 0 && !(b & 0x40)) || (n === -1 && (b & 0x40)))
        return [...out, b];
      out.push(b | 0x80);
    }
  };
  const name = (text) => [...leb(Buffer.byteLength(text)), ...Buffer.from(text)];
  const vec = (items) => [...leb(items.length), ...items.flat()];
  const section = (id, bytes) => [id, ...leb(bytes.length), ...bytes];
  const i32 = (n) => [0x41, ...sleb(n)];
  const I32 = 0x7f;
  const encoded = texts.map((t) => Buffer.from(t));
  const written = 8 * texts.length;  // nwritten, after the io vectors
  const data = [];
  let at = 1024;
  const iovs = Buffer.alloc(written);
  encoded.forEach((bytes, k) => {
    iovs.writeUInt32LE(at, 8 * k);
    iovs.writeUInt32LE(bytes.length, 8 * k + 4);
    data.push([0, ...i32(at), 0x0b, ...leb(bytes.length), ...bytes]);
    at += bytes.length;
  });
  data.push([0, ...i32(0), 0x0b, ...leb(iovs.length), ...iovs]);
  const start = [0, ...encoded.flatMap((_, k) =>
    [...i32(1), ...i32(8 * k), ...i32(1), ...i32(written), 0x10, 0, 0x1a]), ...tail, 0x0b];
  const noop = [0, 0x0b];
  const exports = [[...name('memory'), 2, 0], [...name('_start'), 0, 1],
    ...['asyncify_start_unwind', 'asyncify_stop_unwind', 'asyncify_start_rewind',
      'asyncify_stop_rewind'].map((n) => [...name(n), 0, 2])];
  const module = [0, 0x61, 0x73, 0x6d, 1, 0, 0, 0,
    ...section(1, vec([[0x60, 4, I32, I32, I32, I32, 1, I32], [0x60, 0, 0]])),
    ...section(2, vec([[...name('wasi_snapshot_preview1'), ...name('fd_write'), 0, 0]])),
    ...section(3, vec([[1], [1]])),
    ...section(5, vec([[0, Math.ceil(at / 65536) + 1]])),
    ...section(6, vec([[I32, 1, ...i32(1024), 0x0b]])),  // the stack pointer
    ...section(7, vec(exports)),
    ...section(10, vec([[...leb(start.length), ...start], [...leb(noop.length), ...noop]])),
    ...section(11, vec(data))];
  return instrument(new Uint8Array(module));
}
const TRAP = [0x00];                // unreachable
const SPIN = [0x03, 0x40, 0x0c, 0, 0x0b];  // loop br 0 end

// Watches the page's run workers from now on (until the page is left):
// how many were made and are alive, whether each output message reached
// the log by the frame after the next, and the errors that reached window.
// With `broken`, each worker's script is one that throws as it starts.
const watchWorkers = (driver, broken = false) => driver.eval((broken) => {
  const watch = {made: 0, live: 0, late: [], pageErrors: [], urls: 0};
  window.kurzWatch = watch;
  // The Blob URLs the page holds: made and not revoked.
  const makeURL = URL.createObjectURL, revokeURL = URL.revokeObjectURL;
  URL.createObjectURL = (blob) => { watch.urls++; return makeURL(blob); };
  URL.revokeObjectURL = (url) => { watch.urls--; revokeURL(url); };
  window.addEventListener('error', (event) => watch.pageErrors.push(String(event.message)));
  const Real = window.kurzRealWorker ??= window.Worker;
  const log = document.getElementById('vystup');
  window.Worker = class extends Real {
    constructor(url, options) {
      super(broken ? URL.createObjectURL(new Blob(['throw new Error("rozbito");'])) : url, options);
      watch.made++;
      watch.live++;
      let gone = false;
      this.kurzGone = () => {
        if (!gone)
          watch.live--;
        gone = true;
      };
      this.addEventListener('message', (event) => {
        const text = event.data && event.data.output;
        if (typeof text === 'string' && text.length < 1000)
          requestAnimationFrame(() => requestAnimationFrame(() => {
            if (!log.textContent.includes(text))
              watch.late.push(text);
          }));
        if (event.data && ('status' in event.data || 'failure' in event.data))
          this.kurzGone();
      });
    }
    terminate() {
      this.kurzGone();
      super.terminate();
    }
  };
}, broken);
const watched = (driver) => driver.eval(() => window.kurzWatch);

const site = () => pathToFileURL(path.join(opt.site, 'index.html')).href;

async function open(driver, hash) {
  await driver.goto('about:blank');
  await driver.goto(`${site()}#${hash}`);
}

const status = (driver) => driver.eval(() => document.getElementById('stav').textContent);

// The program's own output: the log without the echoed input.
const output = (driver) => driver.eval(() => {
  const copy = document.querySelector('[role="log"]').cloneNode(true);
  copy.querySelectorAll('[data-vstup]').forEach((e) => e.remove());
  return copy.textContent;
});
const echoed = (driver) => driver.eval(() =>
  [...document.querySelectorAll('[data-vstup]')].map((e) => e.textContent).join(''));

// Until the program waits for input (true) or has ended (false).
async function waitsForInput(driver, limit = 10000) {
  return await waitFor(driver, () => {
    if (document.getElementById('stav').textContent !== ''
        && document.querySelector('input[aria-label="Vstup programu"]').disabled)
      return 'ended';
    return document.querySelector('[data-ceka]') ? 'waits' : null;
  }, [], limit) === 'waits';
}

async function endStatus(driver, limit = 10000) {
  const text = await waitFor(driver, (ended) => {
    const line = document.getElementById('stav').textContent;
    return line.startsWith(ended) ? line : null;
  }, [ENDED], limit);
  return parseInt(text.slice(ENDED.length), 10);
}

// Until the page shows the lesson of the program (after a change of the
// address, which the page hears of a moment later).
const shows = (driver, program) => waitFor(driver, (name) =>
  document.getElementById('nazev').textContent.endsWith(` ${name}`)
  && !document.getElementById('lekce').hidden, [program]);

async function typeLine(driver, line) {
  const field = await driver.find(INPUT);
  if (line !== '')
    await driver.type(field, line);
  await driver.press(field, 'Enter');
}

async function ctrlD(driver, mods = {ctrl: true}) {
  await driver.press(await driver.find(INPUT), 'd', mods);
}

// Types the row's input line by line, each once the program waits for it,
// and ends the input with the button, or with Ctrl-D (sending an unfinished
// last line first), as the native tests close standard input after it. At
// each wait what is on the screen must be the start of the whole output.
async function typeDialogue(driver, row, {withCtrlD = false} = {}) {
  if (process.env.COURSE_WEB_TRACE) console.log(`${row.program} ${row.name}`);
  const what = `${row.program} (${row.name}) with input ${shown(row.input)}`;
  await open(driver, row.program);
  const lines = row.input.split('\n');
  const last = lines.pop();
  let typed = '';
  const waits = async () => {
    if (!await waitsForInput(driver))
      return false;
    const text = await output(driver);
    check(row.output.startsWith(text), `${what}: on the screen while it waits after ${shown(typed)}`,
      `  expected the start of ${shown(row.output)}\n  got ${shown(text)}`);
    return true;
  };
  for (const line of lines) {
    if (!await waits())
      break;
    await typeLine(driver, line);
    typed += line + '\n';
  }
  if (typed.length === row.input.length - last.length && await waits()) {
    const field = await driver.find(INPUT);
    if (last !== '')
      await driver.type(field, last);
    if (withCtrlD)
      await ctrlD(driver);
    else
      await driver.click(await driver.find(button('Konec vstupu')));
    typed += last;
  }
  const code = await endStatus(driver);
  const text = await output(driver);
  check(text === row.output, `output of ${what}`,
    `  expected ${shown(row.output)}\n  got      ${shown(text)}`);
  check(code === row.status, `exit status of ${what}: expected ${row.status}, got ${code}`);
  const echo = await echoed(driver);
  check(echo === typed, `${what}: the echo of what was typed`,
    `  expected ${shown(typed)}\n  got      ${shown(echo)}`);
}

// --- layout ------------------------------------------------------------------

// Where the elements are, in the page's coordinates of the viewport.
const boxes = (driver) => driver.eval((input) => {
  const rect = (e) => {
    if (!e)
      return null;
    const r = e.getBoundingClientRect();
    return {top: r.top, bottom: r.bottom, left: r.left, right: r.right,
      width: r.width, height: r.height};
  };
  const log = document.querySelector('[role="log"]');
  // The last character the program printed.
  let lastLine = null;
  const walker = document.createTreeWalker(log, NodeFilter.SHOW_TEXT);
  let last = null;
  for (let n = walker.nextNode(); n; n = walker.nextNode())
    if (!n.parentNode.hasAttribute('data-vstup') && n.data.trim() !== '')
      last = n;
  let lastText = null;
  if (last) {
    lastText = last.data.trimEnd().split('\n').pop();
    const at = last.data.trimEnd().length;
    const range = document.createRange();
    range.setStart(last, at - 1);
    range.setEnd(last, at);
    lastLine = rect(range);
  }
  const byText = (text) => [...document.querySelectorAll('button')]
    .find((b) => b.textContent.trim() === text);
  return {
    viewport: {width: innerWidth, height: innerHeight},
    scroll: {x: scrollX, y: scrollY},
    page: {width: document.documentElement.scrollWidth, height: document.documentElement.scrollHeight},
    log: rect(log),
    lastLine,
    lastText,
    input: rect(document.querySelector(input)),
    inputFont: parseFloat(getComputedStyle(document.querySelector(input)).fontSize),
    buttons: ['Konec vstupu', 'Zastavit', 'Spustit znovu'].map((t) => rect(byText(t))),
    status: rect(document.getElementById('stav')),
    menu: rect(document.querySelector('nav')),
    current: rect(document.querySelector('nav a[aria-current]')),
  };
}, INPUT);

const inside = (box, area) => box !== null && box.height > 0 && box.top >= area.top - 0.5
  && box.bottom <= area.bottom + 0.5 && box.left >= area.left - 0.5 && box.right <= area.right + 0.5;
const screen = (b) => ({top: 0, left: 0, bottom: b.viewport.height, right: b.viewport.width});

// The prompt, the input line and "Konec vstupu" in view, the page unscrolled.
function inView(b, what, prompt = null) {
  const view = screen(b);
  if (prompt !== null)
    check(b.lastText === prompt, `${what}: the last output line is ${shown(b.lastText)}, not the prompt`);
  check(b.scroll.y === 0 && b.page.height <= b.viewport.height + 1,
    `${what}: the page scrolls (${b.page.height} px high in ${b.viewport.height}, at ${b.scroll.y})`);
  check(inside(b.lastLine, view) && inside(b.lastLine, b.log),
    `${what}: the last output line is out of view`, `  ${shown(b.lastLine)} in ${shown(b.log)}`);
  check(inside(b.input, view), `${what}: the input line is out of view`, `  ${shown(b.input)}`);
  check(inside(b.buttons[0], view), `${what}: "Konec vstupu" is out of view`, `  ${shown(b.buttons[0])}`);
}

// Every line of the pane's file or differences can be scrolled into the
// pane's own view: nothing scrolls inside it, and its right end is reachable.
const cutLines = (driver) => driver.eval(() => {
  const pane = document.getElementById('kod');
  const code = pane.firstChild;
  pane.scrollLeft = pane.scrollWidth;
  const range = document.createRange();
  range.selectNodeContents(code);
  let right = 0;
  for (const r of range.getClientRects())
    right = Math.max(right, r.right);
  const edge = pane.getBoundingClientRect().right - pane.clientLeft;
  const result = {inner: code.scrollWidth > code.clientWidth + 1, right, edge,
    cut: right > edge + 1, label: pane.getAttribute('aria-label')};
  pane.scrollLeft = 0;
  return result;
});

// The lesson's own files' tabs, then the course library's files in the list
// behind "Knihovna kurzu" (a click on one shows it, the list closed or not).
const FILE_TABS = '#soubory [role="tab"], #knihovna-soubory button';

async function sourceTabs(driver) {
  return driver.eval((tabs) => [...document.querySelectorAll(tabs)].map((t) => t.textContent), FILE_TABS);
}

async function chooseTab(driver, index) {
  await driver.eval((tabs, i) => document.querySelectorAll(tabs)[i].click(), FILE_TABS, index);
  await waitFor(driver, () => document.getElementById('kod').textContent !== '');
}

// --- accessibility -------------------------------------------------------------


// fn(lesson, tab) with each tab of each lesson shown in the pane.
async function eachTab(driver, lessons, fn) {
  for (const lesson of lessons) {
    await open(driver, lesson);
    const tabs = await sourceTabs(driver);
    for (let i = 0; i < tabs.length; i++) {
      await chooseTab(driver, i);
      await fn(lesson, tabs[i]);
    }
  }
}

// Every file of each lesson, and its differences, above 4.5:1 throughout.
const sourcesReadable = (driver, lessons) => eachTab(driver, lessons, async (lesson, tab) => {
  const low = await lowContrast(driver, '#kod');
  check(low.length === 0, `${lesson}, ${tab}: text below 4.5:1`, low.map((l) => '  ' + l).join('\n'));
});

// --- the help ------------------------------------------------------------------

// Which view of the page shows, and where the help's part `id` is.
const view = (driver, id = 'napoveda') => driver.eval((id) => {
  const part = document.getElementById(id);
  const box = part ? part.getBoundingClientRect() : null;
  return {
    shown: ['uvod', 'lekce', 'napoveda'].filter((v) => !document.getElementById(v).hidden),
    hash: location.hash,
    partInView: box !== null && box.height > 0 && box.top >= -1 && box.top < innerHeight,
    back: document.getElementById('napoveda-zpet').textContent,
  };
}, id);

// The header's link to the help, and whether it is within the window.
const helpLink = (driver) => driver.eval(() => {
  const link = [...document.querySelectorAll('header a')].find((a) => a.textContent.trim() === 'Nápověda');
  if (!link)
    return null;
  const box = link.getBoundingClientRect();
  return {href: link.getAttribute('href'), inView: box.width > 0 && box.left >= 0
    && box.right <= innerWidth && box.top >= 0 && box.bottom <= innerHeight};
});

// Links that name a part of the page that is not there.
const danglingLinks = (driver) => driver.eval(() => [...document.querySelectorAll('a[href^="#napoveda"]')]
  .map((a) => a.getAttribute('href').slice(1)).filter((id) => !document.getElementById(id)));

// The help's link, at each width, from the intro and from a lesson.
async function helpFromHeader(driver, width, height, what) {
  const set = await driver.viewport(width, height);
  for (const hash of ['', 'leapcheck']) {
    await open(driver, hash);
    await waitFor(driver, () => document.getElementById('stav') !== null);
    const link = await helpLink(driver);
    const where = `${hash || 'the intro'} at ${set.width}×${set.height} (${what})`;
    if (!check(link !== null && link.href === '#napoveda' && link.inView,
      `${where}: the header's link "Nápověda" is missing or out of view: ${shown(link)}`))
      continue;
    await driver.click(await driver.find('//header//a[normalize-space()="Nápověda"]'));
    const now = await waitFor(driver, () => !document.getElementById('napoveda').hidden
      && location.hash === '#napoveda', [], 5000).then(() => view(driver));
    check(shown(now.shown) === shown(['napoveda']), `${where}: the help does not show alone: ${shown(now)}`);
  }
}

// --- the cases -------------------------------------------------------------

const cases = {
  // Every program's shortest complete dialogue.
  async dialogues(driver) {
    const rows = dialogues().filter((r) => r.shortest);
    const programs = JSON.parse(fs.readFileSync(opt.programs, 'utf8')).map((p) => p.program);
    for (const program of programs) {
      const row = rows.find((r) => r.program === program);
      if (check(row !== undefined, `no shortest complete dialogue of ${program} to type`))
        await typeDialogue(driver, row);
    }
  },

  // The input ended with the button while a program still asks, on an
  // empty line; and with Ctrl-D after an unfinished line, which goes first.
  async endOfInput(driver) {
    const rows = shortestEach(dialogues(), (r) => r.output.endsWith(INPUT_ENDED));
    check(rows.length >= 10, `only ${rows.length} programs with a row that ends the input`);
    for (const row of rows)
      await typeDialogue(driver, row);
    const unfinished = shortestEach(dialogues(), (r) => r.output.endsWith(INPUT_ENDED)
      && !r.input.endsWith('\n') && r.input !== '');
    check(unfinished.length > 0, 'no row whose input ends without a line feed');
    for (const row of unfinished)
      await typeDialogue(driver, row, {withCtrlD: true});
  },

  // A refused line: each program's shortest row that ends with status 1
  // before its input has ended.
  async refusedLine(driver) {
    const rows = shortestEach(dialogues(), (r) => r.status === 1
      && !r.output.endsWith(INPUT_ENDED) && r.input.endsWith('\n'));
    check(rows.length >= 10, `only ${rows.length} programs with a refused line`);
    for (const row of rows)
      await typeDialogue(driver, row);
  },

  // The dialogue of inputguard asks again after each refused line, as the
  // native program does; opened by its code too, in either case; its files
  // are those of its build target.
  // Each lesson made from another (the table's column from, as
  // programs.json has it) shows its differences from that one, and that
  // one links to it.
  async siblings(driver) {
    const made = JSON.parse(fs.readFileSync(opt.programs, 'utf8')).filter((p) => p.from);
    check(made.length > 0, `no lesson of ${opt.programs} is made from another`);
    for (const {program, from} of made) {
      await open(driver, program);
      const tabs = await sourceTabs(driver);
      check(tabs.includes(`Rozdíly proti ${from}`), `${program} shows no differences from ${from}: ${shown(tabs)}`);
      await open(driver, from);
      const links = await driver.eval(() => [...document.querySelectorAll('#popis a')]
        .map((a) => a.getAttribute('href')));
      check(links.includes(`#${program}`), `${from} does not link to ${program}: ${shown(links)}`);
    }
  },

  async inputguard(driver) {
    const answers = ['abc', '12', '0', '1.5', '0'];
    const native = nativeRun('inputguard', answers.join('\n') + '\n');
    for (const address of ['inputguard', 'C04c', 'c04c']) {
      await open(driver, address);
      const title = await driver.eval(() => document.getElementById('nazev').textContent);
      check(title === 'C04c inputguard', `#${address} opens ${shown(title)}`);
      // Each prompt is on the screen while the program waits for its answer.
      for (const [i, line] of answers.entries()) {
        await waitsForInput(driver);
        const prompt = i < 3 ? ' Zadejte cele cislo (0=konec) n = ' : ' Zadejte realne cislo (0=konec) d = ';
        const text = await output(driver);
        check(text.endsWith(prompt), `#${address}: the prompt before answer ${i + 1}`,
          `  expected to end with ${shown(prompt)}\n  got ${shown(text)}`);
        await typeLine(driver, line);
      }
      const code = await endStatus(driver);
      const text = await output(driver);
      check(text === native.out, `#${address}: the dialogue of the native program`,
        `  expected ${shown(native.out)}\n  got      ${shown(text)}`);
      check(await status(driver) === `${ENDED}0.` && code === native.status,
        `#${address}: status line ${shown(await status(driver))}`);
    }
    check(await echoed(driver) === answers.join('\n') + '\n', 'inputguard: the echo');
    await checkFiles(driver);
  },

  // Lines typed before the program has started are kept for it, and so is
  // Ctrl-D: typed in the same moment as the lesson is chosen.
  async typeAhead(driver) {
    for (const [lines, end] of [[['1', '1', 'x', '0'], false], [['1', '1'], true]]) {
      await open(driver, '');
      await driver.eval((typed, end) => {
        window.addEventListener('hashchange', () => {
          const field = document.querySelector('input[aria-label="Vstup programu"]');
          for (const line of typed) {
            field.value = line;
            field.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true}));
          }
          if (end)
            field.dispatchEvent(new KeyboardEvent('keydown', {key: 'd', ctrlKey: true, bubbles: true}));
        }, {once: true});
        location.hash = '#tally3';
      }, lines, end);
      const native = nativeRun('tally3', lines.join('\n') + '\n');
      const code = await endStatus(driver);
      const text = await output(driver);
      check(text === native.out && code === native.status,
        `tally3: ${shown(lines)}${end ? ' and Ctrl-D' : ''} typed ahead`,
        `  expected ${shown(native.out)} ${native.status}\n  got      ${shown(text)} ${code}`);
    }
  },

  // Ctrl-D ends the input; Ctrl+Alt+D, which is AltGr+D on Windows, does not.
  async keys(driver) {
    await open(driver, 'addpair');
    await waitsForInput(driver);
    await ctrlD(driver, {ctrl: true, alt: true});
    await sleep(200);
    check(!await driver.eval((css) => document.querySelector(css).disabled, INPUT)
      && !(await status(driver)).startsWith(ENDED), 'Ctrl+Alt+D ended the input');
    await ctrlD(driver);
    check(await endStatus(driver) === nativeRun('addpair', '').status, 'Ctrl-D did not end the input');
  },

  // A long computation runs in its worker: the page answers meanwhile, and
  // "Zastavit" ends the run; "Spustit znovu" starts it again, and the status
  // line says so until it ends again.
  async stop(driver) {
    await open(driver, 'commondivisor');
    for (const line of ['1', '2147483647']) {
      await waitsForInput(driver);
      await typeLine(driver, line);
    }
    await sleep(300);
    const started = Date.now();
    await driver.eval(() => new Promise((resolve) => setTimeout(resolve, 0)));
    const answered = Date.now() - started;
    check(answered < 1000, `the page took ${answered} ms to answer while the program computed`);
    check(!(await status(driver)).startsWith(ENDED), 'commondivisor ended before it was stopped');
    await driver.click(await driver.find(button('Zastavit')));
    check(await status(driver) === 'Program byl zastaven.', `after Zastavit: ${shown(await status(driver))}`);
    check(await driver.eval((css) => document.querySelector(css).disabled, INPUT),
      'the input line is still open after Zastavit');
    for (const [lines, name] of [[['12', '18'], 'after Zastavit'], [['1', '1'], 'after its end']]) {
      await driver.click(await driver.find(button('Spustit znovu')));
      for (const line of lines) {
        await waitsForInput(driver);
        check(await status(driver) === 'Běží původní program commondivisor.',
          `status line while it runs again ${name}: ${shown(await status(driver))}`);
        await typeLine(driver, line);
      }
      const code = await endStatus(driver);
      const native = nativeRun('commondivisor', lines.join('\n') + '\n');
      check(await output(driver) === native.out && code === native.status,
        `commondivisor started again ${name}`);
    }
  },

  // Every row of the tables that a keyboard can type (about 470; minutes,
  // so only on request: ctest --test-dir build-web -L web-tables).
  async tables(driver) {
    for (const row of dialogues())
      await typeDialogue(driver, row);
  },

  // A line written before a computation without end is on the screen at
  // once, by the frame after its message (as every output message is), and
  // "Zastavit" ends the program: its worker's threads go quiet within 5 s
  // (Chromium ends a busy worker 2 s after terminate()).
  async stopEndless(driver) {
    await onSiteCopy(async (script) => {
      fs.writeFileSync(script('twovalues'), programScript(wasiProgram(['Počítám…\n'], SPIN)));
      await open(driver, '');
      await watchWorkers(driver);
      await driver.eval(() => { location.hash = '#twovalues'; });
      const shownAt = await waitFor(driver, () =>
        document.querySelector('[role="log"]').textContent === 'Počítám…\n', [], 5000).catch(() => false);
      check(shownAt, `the line before the computation: ${shown(await output(driver))}`);
      await sleep(100);
      check((await watched(driver)).late.length === 0,
        `output not in the log by the frame after its message: ${shown((await watched(driver)).late)}`);
      await driver.click(await driver.find(button('Zastavit')));
      check(await status(driver) === 'Program byl zastaven.', `after Zastavit: ${shown(await status(driver))}`);
      const stopped = Date.now();
      let quiet = false;
      while (!quiet && Date.now() - stopped < 5000) {
        const before = workerSeconds(driver.processId());
        await sleep(500);
        quiet = workerSeconds(driver.processId()) - before < 0.05;
      }
      check(quiet, 'the worker still computes 5 s after Zastavit');
    });
  },

  // A run superseded before its program's script has loaded leaves no
  // worker behind: "Zastavit" in the same moment as the lesson is chosen;
  // and runs leave no Blob URL behind.
  async supersede(driver) {
    await open(driver, '');
    await watchWorkers(driver);
    await driver.eval(() => {
      window.addEventListener('hashchange', () => document.getElementById('zastavit').click(),
        {once: true});
      location.hash = '#diskmover';
    });
    await shows(driver, 'diskmover');
    check(await status(driver) === 'Program byl zastaven.', `after Zastavit: ${shown(await status(driver))}`);
    await sleep(2000);
    const watch = await watched(driver);
    check(watch.live === 0, `${watch.live} live workers 2 s after Zastavit (${watch.made} made)`);
    await driver.click(await driver.find(button('Spustit znovu')));
    check(await waitsForInput(driver), 'Spustit znovu after a superseded start does not run diskmover');
    // Every run's worker from one Blob URL: none is left behind by a run.
    for (let i = 0; i < 3; i++) {
      await driver.click(await driver.find(button('Spustit znovu')));
      await waitsForInput(driver);
    }
    const urls = (await watched(driver)).urls;
    check(urls <= 1, `the page holds ${urls} Blob URLs after five runs`);
  },

  // The terminal's own state: disabled buttons look disabled; after "Konec
  // vstupu" the input line takes nothing while the program computes; the
  // log follows its end again once the student has scrolled back and then
  // to the end.
  async terminal(driver) {
    const look = () => driver.eval(() => ['konec', 'zastavit', 'znovu'].map((id) => {
      const button = document.getElementById(id);
      const style = getComputedStyle(button);
      return {id, disabled: button.disabled, color: style.color, cursor: style.cursor,
        back: style.backgroundColor, border: style.borderTopColor + ' ' + style.borderTopStyle};
    }));
    await open(driver, 'commondivisor');
    await waitsForInput(driver);
    const enabled = await look();
    await typeLine(driver, '1');
    await waitsForInput(driver);
    await driver.type(await driver.find(INPUT), '2147483647');
    await driver.click(await driver.find(button('Konec vstupu')));
    const during = await driver.eval(() => {
      const field = document.querySelector('input[aria-label="Vstup programu"]');
      const disabled = field.disabled;
      field.value = '5';
      field.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true}));
      return {disabled, focused: document.activeElement.id};
    });
    check(during.disabled, 'the input line is enabled after Konec vstupu while the program computes');
    check(await echoed(driver) === '1\n2147483647', `the echo after Konec vstupu: ${shown(await echoed(driver))}`);
    check(during.focused === 'zastavit', `focus after Konec vstupu: ${shown(during.focused)}`);
    await driver.click(await driver.find(button('Zastavit')));
    const disabled = await look();
    for (const [i, now] of disabled.entries()) {
      const before = enabled[i];
      if (!now.disabled)
        continue;
      check(now.color !== before.color && now.cursor !== 'pointer'
        && (now.back !== before.back || now.border !== before.border),
      `the disabled ${now.id} looks as enabled`, `  enabled ${shown(before)}\n  disabled ${shown(now)}`);
    }
    check(disabled.filter((b) => b.disabled).length === 2, `disabled after the end: ${shown(disabled)}`);
    const focused = await driver.eval(() => ({id: document.activeElement.id,
      disabled: document.activeElement.disabled === true}));
    check(focused.id === 'znovu' && !focused.disabled, `focus after Zastavit: ${shown(focused)}`);

    // Follows the end: back up, then to the end again, then more output.
    await driver.viewport(1024, 600);
    await open(driver, 'tally3');
    const logAt = () => driver.eval(() => {
      const log = document.querySelector('[role="log"]');
      return {top: log.scrollTop, short: log.scrollHeight - log.scrollTop - log.clientHeight,
        overflow: log.scrollHeight - log.clientHeight};
    });
    for (let i = 0; i < 30 && (await logAt()).overflow < 400; i++) {
      await waitsForInput(driver);
      await typeLine(driver, '1');
    }
    await waitsForInput(driver);
    const scrollTo = async (where) => {
      await driver.eval((end) => {
        const log = document.querySelector('[role="log"]');
        log.scrollTop = end ? log.scrollHeight : 0;
      }, where === 'end');
      await sleep(200);  // the scroll event
    };
    await scrollTo('top');
    await typeLine(driver, '1');
    await waitsForInput(driver);
    await sleep(100);
    check((await logAt()).top === 0, `the log scrolled back moved with new output: ${shown(await logAt())}`);
    await scrollTo('end');
    await typeLine(driver, '1');
    await waitsForInput(driver);
    await sleep(100);
    const end = await logAt();
    check(end.short < 4, `the log does not follow its end after a scroll back and to the end: ${end.short} px short`);
  },

  // The log keeps its last 40,000 lines, by lines or by characters, and
  // says exactly how many went.
  async logBound(driver) {
    await onSiteCopy(async (script) => {
      const note = () => driver.eval(() => {
        const line = document.querySelector('[data-vynechano]');
        const log = document.querySelector('[role="log"]').textContent;
        return {note: line ? line.textContent : null, lines: log.split('\n').length - 1};
      });
      const ran = async (program, what) => {
        await open(driver, program);
        check(await endStatus(driver, 30000) === 0, `${what}: did not end with status 0`);
        return note();
      };
      const LINES = 40000;
      fs.writeFileSync(script('twovalues'), programScript(wasiProgram(['1\n'.repeat(LINES + 1)])));
      const one = await ran('twovalues', '40,001 lines');
      check(one.note !== null && one.note.includes('vynechán 1 řádek.') && one.lines === LINES + 1,
        `40,001 lines: ${shown(one)}`);
      fs.writeFileSync(script('matrixtotal'), programScript(wasiProgram(Array(5).fill('2\n'.repeat(10000)))));
      const five = await ran('matrixtotal', 'five batches of 10,000 lines');
      check(five.note !== null && five.note.includes('vynecháno 10\u00a0000 řádků.') && five.lines === LINES + 1,
        `five batches of 10,000 short lines: ${shown(five)}`);
    });
  },

  // Output in batches: all 32767 moves of 15 disks, byte for byte.
  async diskmover(driver) {
    await open(driver, 'diskmover');
    await waitsForInput(driver);
    const started = Date.now();
    await typeLine(driver, '15');
    const code = await endStatus(driver, 30000);
    const took = Date.now() - started;
    const native = nativeRun('diskmover', '15\n');
    check(await output(driver) === native.out && code === native.status,
      'diskmover with 15 disks: the output of the native program');
    console.log(`${driver.engine}: diskmover with 15 disks: ${took} ms`);
  },

  // A program script that does not load, a worker that fails as it starts
  // (its error kept from the page's window) and a program that traps each
  // end the run with a message and the input closed, a failure's sentence
  // with one full stop; "Spustit znovu" loads the script anew. On a copy of
  // the site.
  async failures(driver) {
    await onSiteCopy(async (script) => {
      const ends = async (what, pattern) => {
        const line = await waitFor(driver, () => {
          const field = document.querySelector('input[aria-label="Vstup programu"]');
          const text = document.getElementById('stav').textContent;
          return field.disabled && !text.startsWith('Běží ') ? text : null;
        }, [], 10000).catch(() => null);
        check(line !== null && pattern.test(line), `${what}: status line ${shown(line)}`);
        const closed = await driver.eval(() => ['vstup', 'konec', 'zastavit']
          .every((id) => document.getElementById(id).disabled));
        check(closed, `${what}: the input or its buttons are still enabled`);
      };
      const kept = fs.readFileSync(script('addpair'));
      fs.rmSync(script('addpair'));
      await open(driver, 'addpair');
      await ends('a missing program script', /^Program addpair se nepodařilo načíst\./);
      await driver.goto(`${site()}#greeting`);
      await endStatus(driver);
      await driver.eval(() => { location.hash = '#addpair'; });
      await shows(driver, 'addpair');
      await ends('a missing program script, by a change of address', /nepodařilo načíst\./);
      fs.writeFileSync(script('addpair'), kept);
      await driver.click(await driver.find(button('Spustit znovu')));
      check(await waitsForInput(driver), 'Spustit znovu did not load the program anew');

      // A worker that fails as it starts ends the run with a failure; its
      // error does not reach the page's window.
      await open(driver, '');
      await watchWorkers(driver, true);
      await driver.eval(() => { location.hash = '#twovalues'; });
      await ends('a worker that fails', /^Program skončil chybou: .*[^.]\.$/);
      const watch = await watched(driver);
      check(watch.pageErrors.length === 0, `a worker's error reached window: ${shown(watch.pageErrors)}`);

      // A program that traps in its WebAssembly after its first output: the
      // runtime's sentence, with one full stop.
      fs.writeFileSync(script('mirrorword'), programScript(wasiProgram(['Ahoj'], TRAP)));
      await open(driver, 'mirrorword');
      await ends('a program that traps', /^Program skončil chybou: .*[^.]\.$/);
      check(await output(driver) === 'Ahoj', `what the trapped program printed: ${shown(await output(driver))}`);
    });
  },

  // The wide screens: the page within the window, its buttons in one row,
  // the menu's end reachable, the lesson marked and in view in the menu;
  // no line of any file or difference cut at 1366×768.
  async wide(driver) {
    for (const [width, height] of [[1024, 768], [1366, 768], [1920, 1080]]) {
      const size = `${width}×${height}`;
      await driver.viewport(width, height);
      await open(driver, 'splitreverse');
      await waitsForInput(driver);
      // The menu scrolls to the lesson at a frame after the route.
      await waitFor(driver, () => {
        const menu = document.querySelector('nav').getBoundingClientRect();
        const link = document.querySelector('nav a[aria-current]')?.getBoundingClientRect();
        return link && link.top >= menu.top && link.bottom <= menu.bottom;
      }, [], 2000).catch(() => false);
      const b = await boxes(driver);
      const view = screen(b);
      check(b.page.height <= height && b.page.width <= width,
        `${size}: the page is ${b.page.width}×${b.page.height}`);
      check(new Set(b.buttons.map((r) => r.top)).size === 1
        && b.buttons.every((r) => r.right <= b.log.right + 1), `${size}: the buttons wrap or stick out`,
        `  ${shown(b.buttons)} beside ${shown(b.log)}`);
      check([...b.buttons, b.status, b.input, b.menu].every((r) => inside(r, view)),
        `${size}: a button, the status line, the input line or the menu is out of view`,
        `  ${shown(b)}`);
      check(inside(b.current, b.menu), `${size}: splitreverse is not in view in the menu`,
        `  ${shown(b.current)} in ${shown(b.menu)}`);
      await driver.screenshot(path.join(opt.shots, `screenshot-${driver.engine}-${width}x${height}.png`));
    }
    // Exactly at the border of the two layouts each has its side: from
    // 900 px on the wide one, below it the narrow one; the page fits.
    for (const [width, wide] of [[900, true], [899, false]]) {
      const got = await driver.viewport(width, 700);
      await open(driver, 'splitreverse');
      await waitsForInput(driver);
      const layout = await driver.eval(() => ({
        height: document.documentElement.scrollHeight,
        menu: document.querySelector('nav').getClientRects().length > 0,
        source: document.getElementById('zdroj').getClientRects().length > 0,
        terminal: document.getElementById('terminal').getClientRects().length > 0,
      }));
      check(got.width !== width || (layout.height <= 700 && layout.menu === wide
        && layout.source === wide && layout.terminal),
      `${width}×700: not the ${wide ? 'wide' : 'narrow'} layout: ${shown(layout)}`);
    }
    await driver.viewport(1366, 768);
    const lessons = await driver.eval(() => [...document.querySelectorAll('nav a')]
      .map((a) => a.getAttribute('href').slice(1)));
    await eachTab(driver, lessons, async (lesson) => {
      const cut = await cutLines(driver);
      check(!cut.inner && !cut.cut, `1366×768: ${lesson}, ${cut.label}: lines cut`, `  ${shown(cut)}`);
    });
    // One Tab stop, and the arrow keys scroll it.
    await open(driver, 'mirrorline');
    await waitsForInput(driver);  // the input line has taken the focus by then
    await chooseTab(driver, 0);
    const pane = await driver.find('#kod');
    for (const [key, axis] of [['ArrowRight', 'scrollLeft'], ['ArrowDown', 'scrollTop']]) {
      await driver.press(pane, key);
      const moved = await waitFor(driver, (property) => document.getElementById('kod')[property] > 0,
        [axis], 2000).catch(() => false);
      check(moved, `${key} does not scroll the source pane`);
    }
    const stops = await driver.eval(() => [...document.querySelectorAll('#kod, #kod *')]
      .filter((e) => e.tabIndex >= 0 || ['auto', 'scroll'].includes(getComputedStyle(e).overflowX))
      .map((e) => e.id || e.tagName));
    check(stops.length === 1, `the source pane's focusable scrollers: ${shown(stops)}`);
  },

  // A phone and a tablet upright: the terminal comes first, the prompt, the
  // input line and "Konec vstupu" stay in view through a dialogue, the
  // source is a tap away, the menu opens from the header.
  async narrow(driver) {
    for (const [width, height] of [[390, 844], [820, 1180]]) {
      const got = await driver.viewport(width, height, {touch: true});
      const size = `${got.width}×${got.height}`;
      if (got.width !== width)
        cannot(driver, `make its window ${width} px wide (it is ${got.width} px)`);
      if (!got.touch)
        cannot(driver, 'emulate a touch screen');
      await open(driver, 'tally3');
      await waitsForInput(driver);
      let b = await boxes(driver);
      check(b.inputFont >= 16, `${size}: the input's font is ${b.inputFont} px`);
      inView(b, `${size}, tally3 started`, ' Vase volba:');
      if (width === 390)
        await driver.screenshot(path.join(opt.shots, `screenshot-${driver.engine}-phone.png`));
      for (const line of ['1', '1', '2', '3', '4']) {
        await typeLine(driver, line);
        await waitsForInput(driver);
        b = await boxes(driver);
        inView(b, `${size}, tally3 after ${shown(line)}`, ' Vase volba:');
      }
      await driver.screenshot(path.join(opt.shots, `screenshot-${driver.engine}-${width}x${height}.png`));
      // A virtual keyboard takes the lower part of the window (the page asks
      // the browser to shrink the page then): still in view, and a line more.
      await driver.viewport(got.width, Math.round(height * 0.55), {touch: true});
      await typeLine(driver, '4');
      await waitsForInput(driver);
      inView(await boxes(driver), `${size} with a keyboard open, tally3 after "4"`, ' Vase volba:');
      await driver.viewport(got.width, height, {touch: true});
      await driver.click(await driver.find('//button[@role="tab"][normalize-space()="Zdrojový kód"]'));
      const source = await driver.eval(() => {
        const r = document.getElementById('kod').getBoundingClientRect();
        return {top: r.top, bottom: r.bottom, height: r.height, text: document.getElementById('kod').textContent.length,
          terminal: document.querySelector('[role="log"]').getClientRects().length};
      });
      check(source.height > 100 && source.bottom <= height + 1 && source.text > 0 && source.terminal === 0,
        `${size}: the source after "Zdrojový kód": ${shown(source)}`);
      const menu = await driver.find('//button[normalize-space()="Příklady"]');
      await driver.click(menu);
      b = await boxes(driver);
      check(inside(b.current, b.menu) && inside(b.current, screen(b)),
        `${size}: the opened menu does not show tally3`, `  ${shown(b.current)} in ${shown(b.menu)}`);
      // The opened menu takes the lesson's place, from the header down.
      const opened = await driver.eval(() => ({
        lesson: document.getElementById('lekce').getClientRects().length,
        menuTop: document.querySelector('nav').getBoundingClientRect().top,
        header: document.querySelector('.hlavicka').getBoundingClientRect().bottom,
      }));
      check(opened.lesson === 0 && Math.abs(opened.menuTop - opened.header) <= 2,
        `${size}: the opened menu is not in the lesson's place: ${shown(opened)}`);
      await driver.click(await driver.find('//nav//a[@href="#addpair"]'));
      await shows(driver, 'addpair');
      check(await waitsForInput(driver), `${size}: a lesson chosen in the opened menu does not run`);
      // The input line takes the focus at a frame after the run starts.
      const focused = await waitFor(driver, () => document.activeElement.id === 'vstup' && 'vstup',
        [], 2000).catch(() => driver.eval(() => document.activeElement.id));
      check(focused === 'vstup', `${size}: after a lesson chosen in the menu the focus is on ${shown(focused)}`);
      b = await boxes(driver);
      inView(b, `${size}, addpair chosen in the menu`);
    }
  },

  // On a phone's intro page too, "Příklady" opens the menu.
  async phoneMenu(driver) {
    await driver.viewport(390, 844, {touch: true});
    await open(driver, '');
    await driver.click(await driver.find('//button[normalize-space()="Příklady"]'));
    const shown = await driver.eval(() => {
      const r = document.querySelector('nav a').getBoundingClientRect();
      return {top: r.top, bottom: r.bottom, intro: document.getElementById('uvod').getClientRects().length};
    });
    check(shown.top >= 0 && shown.bottom <= 844 && shown.intro === 0,
      `the intro's "Příklady" does not show the menu: ${JSON.stringify(shown)}`);
    await driver.click(await driver.find('//nav//a[@href="#greeting"]'));
    await shows(driver, 'greeting');
    check(await endStatus(driver) === 0, 'greeting chosen in the menu opened on the intro');
  },

  // Unknown names say so, with the menu beside the intro; the intro says
  // how much the compiler downloads.
  async address(driver) {
    for (const name of ['nesmysl', 'C99z']) {
      await open(driver, name);
      const page = await driver.eval(() => ({
        note: document.getElementById('neznamy').hidden ? null : document.getElementById('neznamy').textContent,
        intro: !document.getElementById('uvod').hidden,
        menu: document.querySelectorAll('nav a').length,
        menuShown: document.querySelector('nav').getClientRects().length > 0,
      }));
      check(page.intro && page.note !== null && page.note.includes(`„${name}“`) && page.menu === programCount()
        && page.menuShown, `#${name}: ${shown(page)}`);
    }
    await driver.eval(() => { location.hash = ''; });
    check(await waitFor(driver, () => document.getElementById('neznamy').hidden, [], 2000)
      .catch(() => false), 'the note about an unknown name stays on the intro');
    // The intro names the compiler's download as the build measured it.
    const size = await driver.eval(() => document.getElementById('velikost-prekladace').textContent);
    check(/^asi [1-9]\d* MB$/.test(size), `the intro's size of the compiler: ${shown(size)}`);
  },

  // axe-core: the intro, a running lesson, a diff view and the phone
  // layout; and every colour of the highlighting and the diffs.
  async a11y(driver) {
    await driver.viewport(1366, 768);
    await open(driver, '');
    await checkAccessible(driver, opt.modules, 'the intro page');
    await open(driver, 'inputguard');
    await waitsForInput(driver);
    await checkAccessible(driver, opt.modules, 'a running lesson');
    await open(driver, 'tally2');
    await waitsForInput(driver);
    const tabs = await sourceTabs(driver);
    await chooseTab(driver, tabs.length - 1);
    await checkAccessible(driver, opt.modules, 'a diff view');
    await sourcesReadable(driver, ['inputguard', 'tally2', 'rootfinder2', 'splitreverse', 'overlaydemo']);
    await driver.viewport(390, 844, {touch: true});
    await open(driver, 'tally3');
    await waitsForInput(driver);
    await checkAccessible(driver, opt.modules, 'the phone layout');
  },

  // The help: from the header of a lesson, and from the end-of-run line of
  // a finished program to the part on statuses; back returns to the lesson
  // as it was, its run's log and status kept.
  async help(driver) {
    await driver.viewport(1366, 768);
    await open(driver, 'leapcheck');
    await waitsForInput(driver);
    await typeLine(driver, '2000');
    check(await endStatus(driver) === 0, 'leapcheck 2000 did not end with status 0');
    const ended = await driver.eval(() => {
      const link = document.querySelector('#stav a');
      return {line: document.getElementById('stav').textContent, href: link?.getAttribute('href'),
        text: link?.textContent};
    });
    const statusLinked = check(ended.line === `${ENDED}0.` && ended.href === '#napoveda-kody'
      && ended.text === 'návratovým kódem 0', `the end-of-run line does not link its status to the help: ${shown(ended)}`);
    const lessonAsItWas = async (what) => {
      await waitFor(driver, () => !document.getElementById('lekce').hidden, [], 5000).catch(() => {});
      const now = await view(driver);
      const kept = await driver.eval(() => ({status: document.getElementById('stav').textContent,
        echo: document.querySelector('[data-vstup]')?.textContent}));
      check(shown(now.shown) === shown(['lekce']) && now.hash === '#leapcheck'
        && kept.status === `${ENDED}0.` && kept.echo === '2000\n',
      `${what}: not back at leapcheck as it was: ${shown({...now, ...kept})}`);
    };
    const link = await helpLink(driver);
    if (!check(link !== null && link.href === '#napoveda' && link.inView,
      `a lesson: the header's link "Nápověda" is missing or out of view: ${shown(link)}`))
      return;
    await driver.click(await driver.find('//header//a[normalize-space()="Nápověda"]'));
    await waitFor(driver, () => !document.getElementById('napoveda').hidden, [], 5000);
    const help = await view(driver);
    check(shown(help.shown) === shown(['napoveda']) && help.back === 'Zpět na příklad leapcheck',
      `the header's "Nápověda": ${shown(help)}`);
    const dangling = await danglingLinks(driver);
    check(dangling.length === 0, `links to parts of the help that are not there: ${shown(dangling)}`);
    await driver.eval(() => history.back());
    await lessonAsItWas('back from the help');
    if (!statusLinked)
      return;
    await driver.click(await driver.find('#stav a'));
    await waitFor(driver, () => !document.getElementById('napoveda').hidden, [], 5000);
    const statuses = await view(driver, 'napoveda-kody');
    check(statuses.hash === '#napoveda-kody' && statuses.partInView
      && await driver.eval(() => document.getElementById('napoveda-kody').textContent.includes('0: program doběhl')),
    `the status's link does not show the part on statuses: ${shown(statuses)}`);
    await driver.click(await driver.find('#napoveda-zpet'));
    await lessonAsItWas('"Zpět na příklad leapcheck"');
    await open(driver, 'napoveda-kody');
    check((await view(driver, 'napoveda-kody')).partInView, 'index.html#napoveda-kody: the part is not in view');
    await helpFromHeader(driver, 1366, 768, 'wide');
    await helpFromHeader(driver, 390, 844, 'a phone');
  },

  // The dark scheme (the browser started with prefers-color-scheme: dark):
  // the page dark indeed, axe-core without a serious violation on the
  // intro, a finished run, the help and the stepping view with its memory
  // drawn, every highlighted character of the sources and of the stepped
  // code at 4.5:1 or more.
  async dark(driver) {
    await driver.viewport(1366, 768);
    await open(driver, '');
    const colours = await driver.eval(() => {
      const lum = (c) => {
        const [r, g, b] = c.match(/[\d.]+/g).map(Number).map((v) => (v /= 255) <= 0.03928 ? v / 12.92
          : ((v + 0.055) / 1.055) ** 2.4);
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
      };
      const style = getComputedStyle(document.body);
      return {dark: matchMedia('(prefers-color-scheme: dark)').matches,
        background: lum(style.backgroundColor), text: lum(style.color)};
    });
    check(colours.dark, 'the browser does not report prefers-color-scheme: dark');
    check(colours.background < 0.05 && colours.text > 0.5,
      `the page is not dark: luminance of its background ${colours.background}, of its text ${colours.text}`);
    await checkAccessible(driver, opt.modules, 'the intro, dark');
    await open(driver, 'leapcheck');
    await waitsForInput(driver);
    await typeLine(driver, '2000');
    await endStatus(driver);
    await checkAccessible(driver, opt.modules, 'a finished run, dark');
    await open(driver, 'napoveda-kody');
    await checkAccessible(driver, opt.modules, 'the help, dark');
    await sourcesReadable(driver, ['inputguard', 'tally2']);
    // copyvariants reads nothing: its steps into copyArray1 draw arrows.
    await open(driver, 'copyvariants');
    await driver.click(await driver.find('#krokovat'));
    const idle = () => waitFor(driver, () => {
      const bar = document.getElementById('krokovani');
      return !bar.hidden && !bar.hasAttribute('data-bezi') && document.getElementById('cislo-kroku').textContent;
    }, [], 30000);
    let arrow = false;
    for (let steps = 0; steps < 40 && !arrow; steps++) {
      const before = await idle();
      // The arrows are drawn at the frame after the step's view.
      arrow = await driver.eval(() => new Promise((resolve) => {
        const drawn = () => resolve(document.querySelector('#obraz .sipka') !== null);
        requestAnimationFrame(() => requestAnimationFrame(drawn));
        setTimeout(drawn, 500);
      }));
      if (!arrow) {
        await driver.click(await driver.find('[data-akce="step"]'));
        await waitFor(driver, (before) => document.getElementById('cislo-kroku').textContent !== before,
          [before], 30000);
      }
    }
    check(arrow, 'copyvariants: 40 steps drew no arrow');
    await checkAccessible(driver, opt.modules, 'the stepping view with its memory drawn, dark');
    const low = await lowContrast(driver, '.krokovany');
    check(low.length === 0, 'the stepped code, dark: text below 4.5:1', low.map((l) => '  ' + l).join('\n'));
    if (opt.shots)
      await driver.screenshot(path.join(opt.shots, `screenshot-${driver.engine}-dark-stepping.png`));
  },
};

// How many programs the build wrote into programs.json.
function programCount() {
  return JSON.parse(fs.readFileSync(opt.programs, 'utf8')).length;
}

// The files of inputguard and splitreverse are those of their targets, as
// the build wrote them into programs.json, and include the input
// library's headers and units they use.
async function checkFiles(driver) {
  const built = opt.programs ? JSON.parse(fs.readFileSync(opt.programs, 'utf8')) : [];
  const must = {
    inputguard: ['konzole.h', 'vstup.h', 'vstup.cpp', 'cislo.h', 'cislo.cpp'],
    splitreverse: ['C11a.h', 'C11a.cpp', 'C11a_fnc.cpp', 'C11a_io.cpp', 'cislo.h'],
  };
  for (const [program, names] of Object.entries(must)) {
    await open(driver, program);
    const tabs = (await sourceTabs(driver)).filter((t) => !t.startsWith('Rozdíly'));
    const target = built.find((p) => p.program === program);
    if (check(target !== undefined, `${program} is not in ${opt.programs}`))
      check(shown(tabs) === shown(target.files.map((f) => path.basename(f))),
        `${program}: the files shown are not those of its target`,
        `  target ${shown(target.files)}\n  shown  ${shown(tabs)}`);
    for (const name of names)
      check(tabs.includes(name), `${program} does not show ${name}: ${shown(tabs)}`);
  }
}

if (testCase === 'export') {
  exportDialogues();
} else if (!cases[testCase]) {
  console.log(`no case ${testCase}; cases: export ${Object.keys(cases).join(' ')}`);
  process.exit(2);
} else {
  const started = Date.now();
  const driver = await launch(opt.engine, {modules: opt.modules, chromium: opt.chromium,
    firefox: opt.firefox, webkitDriver: opt['webkit-driver'], webkitBrowser: opt['webkit-browser'],
    scheme: testCase === 'dark' ? 'dark' : 'light'});
  try {
    await cases[testCase](driver);
    check(driver.errors.length === 0, `errors in the page: ${shown(driver.errors)}`);
    if (driver.limits.errors)
      cannot(driver, 'report the page\'s script errors');
  } catch (error) {
    check(false, `${testCase}: ${error.stack || error}`);
  } finally {
    await driver.close();
  }
  console.log(`${opt.engine} ${testCase}: ${((Date.now() - started) / 1000).toFixed(1)} s`);
}
console.log(checks.failures === 0 ? `${testCase}: passed` : `${testCase}: ${checks.failures} failed`);
process.exit(checks.failures === 0 ? 0 : 1);
