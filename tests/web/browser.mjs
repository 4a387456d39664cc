// Browser tests of the web page: the system's Chromium, headless, driven
// by puppeteer-core, opens build-web/site/index.html from file:// and types
// as a student would, finding the input line, the buttons, the log and the
// status line by their roles and accessible names.
//
//   node browser.mjs CASE --site DIR --modules DIR --browser FILE
//                    [--dialogues FILE --native DIR --shots DIR]
//
// The expected dialogues are the rows of the C++ dialogue tables: the case
// "export" writes them into the --dialogues file (each table's test, run
// with COURSE_DIALOGUE_EXPORT, appends its rows instead of running them;
// COURSE_PLATFORM=wasm leaves out what the page's C library cannot check).
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const [testCase, ...rest] = process.argv.slice(2);
const opt = {};
for (let i = 0; i + 1 < rest.length; i += 2)
  opt[rest[i].replace(/^--/, '')] = rest[i + 1];

const ENDED = 'Program skončil s návratovým kódem ';
const INPUT_ENDED = '\n Konec vstupnich dat \n\n';
const INPUT = '::-p-aria([name="Vstup programu"][role="textbox"])';
const button = (name) => `::-p-aria([name="${name}"][role="button"])`;

let failures = 0;
function check(ok, what, details = '') {
  if (!ok) {
    failures++;
    console.log(`FAIL ${what}${details ? '\n' + details : ''}`);
  }
  return ok;
}
const shown = (text) => JSON.stringify(text);

// --- the dialogue tables -------------------------------------------------

function exportDialogues() {
  fs.rmSync(opt.dialogues, {force: true});
  const run = spawnSync('ctest', ['--test-dir', opt.native, '-L', 'programs',
    '-R', '/Dialogue\\.Run/', '-j4', '-Q', '--no-tests=error'], {
    env: {...process.env, COURSE_DIALOGUE_EXPORT: opt.dialogues, COURSE_PLATFORM: 'wasm'},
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

function shortDialogues() {
  const file = path.join(opt.source, 'tests', 'short_dialogues.txt');
  const inputs = new Map();
  for (const line of fs.readFileSync(file, 'utf8').split('\n')) {
    if (line === '' || line.startsWith('#'))
      continue;
    const blank = line.indexOf(' ');
    inputs.set(blank < 0 ? line : line.slice(0, blank),
      blank < 0 ? '' : line.slice(blank + 1).replace(/\\n/g, '\n'));
  }
  return inputs;
}

// The row with the program's shortest complete dialogue; where no table
// has that one, its shortest run that ends with status 0 after whole lines.
function shortRow(rows, program, input) {
  const own = rows.filter((r) => r.program === program);
  return own.find((r) => r.input === input)
    || own.filter((r) => r.status === 0 && (r.input === '' || r.input.endsWith('\n')))
      .sort((a, b) => a.input.length - b.input.length)[0];
}

// For each program, its shortest row that matches.
function shortestEach(rows, matches) {
  const best = new Map();
  for (const r of rows.filter(matches))
    if (!best.has(r.program) || r.input.length < best.get(r.program).input.length)
      best.set(r.program, r);
  return [...best.values()];
}

// --- the page --------------------------------------------------------------

const require = createRequire(path.resolve(opt.modules, 'noop.js'));
const puppeteer = require('puppeteer-core');
const site = pathToFileURL(path.join(opt.site, 'index.html')).href;

async function launch() {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'course-chromium-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0)
    args.push('--no-sandbox');  // Chromium refuses its sandbox to root
  const browser = await puppeteer.launch({executablePath: opt.browser, headless: true,
    pipe: true, args, defaultViewport: {width: 1400, height: 900}});
  const page = await browser.newPage();
  page.on('pageerror', (error) => check(false, `error in the page: ${error.message}`));
  return {browser, page, profile};
}

async function open(page, program) {
  await page.goto('about:blank');
  await page.goto(`${site}#${program}`);
}

const status = (page) => page.$eval('[role="status"]', (e) => e.textContent);

// The program's own output: the log without the echoed input.
const output = (page) => page.$eval('[role="log"]', (log) => {
  const copy = log.cloneNode(true);
  copy.querySelectorAll('[data-vstup]').forEach((e) => e.remove());
  return copy.textContent;
});

// Until the program waits for input (true) or has ended (false).
async function waitsForInput(page, limit = 10000) {
  const handle = await page.waitForFunction((ended) => {
    if (document.querySelector('[role="status"]').textContent.startsWith(ended))
      return 'ended';
    return document.querySelector('[data-ceka]') ? 'waits' : null;
  }, {timeout: limit, polling: 'mutation'}, ENDED);
  return (await handle.jsonValue()) === 'waits';
}

async function endStatus(page, limit = 10000) {
  await page.waitForFunction((ended) =>
    document.querySelector('[role="status"]').textContent.startsWith(ended),
  {timeout: limit, polling: 'mutation'}, ENDED);
  return Number((await status(page)).slice(ENDED.length));
}

async function typeLine(page, line) {
  const field = await page.$(INPUT);
  if (line !== '')
    await field.type(line);
  await field.press('Enter');
}

// Types the row's input line by line, each once the program waits for it,
// and ends the input with the button, or with Ctrl-D (sending an unfinished
// last line first), as the native tests close standard input after it.
async function typeDialogue(page, row, {ctrlD = false} = {}) {
  if (process.env.COURSE_WEB_TRACE) console.log(`${row.program} ${row.name}`);
  await open(page, row.program);
  const lines = row.input.split('\n');
  const last = lines.pop();
  for (const line of lines) {
    if (!await waitsForInput(page))
      break;
    await typeLine(page, line);
  }
  if (await waitsForInput(page)) {
    const field = await page.$(INPUT);
    if (last !== '')
      await field.type(last);
    if (ctrlD) {
      await page.keyboard.down('Control');
      await field.press('d');
      await page.keyboard.up('Control');
    } else {
      await page.click(button('Konec vstupu'));
    }
  }
  const code = await endStatus(page);
  const text = await output(page);
  const what = `${row.program} (${row.name}) with input ${shown(row.input)}`;
  check(text === row.output, `output of ${what}`,
    `  expected ${shown(row.output)}\n  got      ${shown(text)}`);
  check(code === row.status, `exit status of ${what}: expected ${row.status}, got ${code}`);
}

function nativeRun(program, input) {
  const run = spawnSync(path.join(opt.native, 'bin', program), {input, encoding: 'utf8'});
  return {out: run.stdout, status: run.status};
}

// --- the cases -------------------------------------------------------------

const cases = {
  // Every program's shortest complete dialogue.
  async dialogues(page) {
    const rows = dialogues();
    for (const [program, input] of shortDialogues()) {
      const row = shortRow(rows, program, input);
      if (check(row !== undefined, `no table row for a short dialogue of ${program}`))
        await typeDialogue(page, row);
    }
  },

  // The input ended with the button while a program still asks, on an
  // empty line; and with Ctrl-D after an unfinished line, which goes first.
  async endOfInput(page) {
    const rows = shortestEach(dialogues(), (r) => r.output.endsWith(INPUT_ENDED));
    check(rows.length >= 10, `only ${rows.length} programs with a row that ends the input`);
    for (const row of rows)
      await typeDialogue(page, row);
    const unfinished = dialogues().filter((r) => r.output.endsWith(INPUT_ENDED)
      && !r.input.endsWith('\n') && r.input !== '');
    check(unfinished.length > 0, 'no row whose input ends without a line feed');
    for (const row of unfinished)
      await typeDialogue(page, row, {ctrlD: true});
  },

  // A refused line: each program's shortest row that ends with status 1
  // before its input has ended.
  async refusedLine(page) {
    const rows = shortestEach(dialogues(), (r) => r.status === 1
      && !r.output.endsWith(INPUT_ENDED) && r.input.endsWith('\n'));
    check(rows.length >= 10, `only ${rows.length} programs with a refused line`);
    for (const row of rows)
      await typeDialogue(page, row);
  },

  // The dialogue of inputguard asks again after each refused line, as the
  // native program does; the lesson's screenshot is kept.
  async inputguard(page) {
    const answers = ['abc', '12', '0', '1.5', '0'];
    await open(page, 'inputguard');
    for (const line of answers) {
      await waitsForInput(page);
      await typeLine(page, line);
    }
    const code = await endStatus(page);
    const native = nativeRun('inputguard', answers.join('\n') + '\n');
    const text = await output(page);
    check(text === native.out, 'inputguard: the dialogue of the native program',
      `  expected ${shown(native.out)}\n  got      ${shown(text)}`);
    check(await status(page) === `${ENDED}0` && code === native.status,
      `inputguard: status line ${shown(await status(page))}`);
    const echoed = await page.$$eval('[data-vstup]', (es) => es.map((e) => e.textContent));
    check(echoed.join('') === answers.join('\n') + '\n', `inputguard: echoed ${shown(echoed)}`);
    await page.screenshot({path: path.join(opt.shots, 'screenshot-inputguard.png')});
  },

  // Lines typed before the program reads them are kept for it: here typed
  // as soon as the page is there, before the program has even started.
  async typeAhead(page) {
    const lines = ['1', '1', 'x', '0'];
    await page.evaluateOnNewDocument((typed) => {
      document.addEventListener('DOMContentLoaded', () => {
        const field = document.querySelector('input[aria-label="Vstup programu"]');
        if (!field)
          return;  // about:blank
        for (const line of typed) {
          field.value = line;
          field.dispatchEvent(new KeyboardEvent('keydown', {key: 'Enter', bubbles: true}));
        }
      });
    }, lines);
    await open(page, 'tally3');
    const code = await endStatus(page);
    const native = nativeRun('tally3', lines.join('\n') + '\n');
    const text = await output(page);
    check(text === native.out && code === native.status, 'tally3: lines typed ahead',
      `  expected ${shown(native.out)} ${native.status}\n  got      ${shown(text)} ${code}`);
  },

  // A long computation runs in its worker: the page answers meanwhile, and
  // "Zastavit" ends the program; "Spustit znovu" starts it again.
  async stop(page) {
    await open(page, 'commondivisor');
    for (const line of ['1', '2147483647']) {
      await waitsForInput(page);
      await typeLine(page, line);
    }
    await new Promise((resolve) => setTimeout(resolve, 300));
    const started = Date.now();
    await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 0)));
    const answered = Date.now() - started;
    check(answered < 1000, `the page took ${answered} ms to answer while the program computed`);
    check(!(await status(page)).startsWith(ENDED), 'commondivisor ended before it was stopped');
    await page.click(button('Zastavit'));
    check(await status(page) === 'Program byl zastaven.', `after Zastavit: ${shown(await status(page))}`);
    check(await page.$eval(INPUT, (e) => e.disabled), 'the input line is still open after Zastavit');
    await page.click(button('Spustit znovu'));
    for (const line of ['12', '18']) {
      await waitsForInput(page);
      await typeLine(page, line);
    }
    const code = await endStatus(page);
    const native = nativeRun('commondivisor', '12\n18\n');
    check(await output(page) === native.out && code === native.status,
      'commondivisor started again after Zastavit');
  },

  // Every row of the tables that a keyboard can type (about 470; minutes,
  // so only on request: ctest --test-dir build-web -L web-tables).
  async tables(page) {
    for (const row of dialogues())
      await typeDialogue(page, row);
  },

  // Output in batches: all 32767 moves of 15 disks, byte for byte.
  async diskmover(page) {
    await open(page, 'diskmover');
    await waitsForInput(page);
    const started = Date.now();
    await typeLine(page, '15');
    const code = await endStatus(page, 20000);
    const took = Date.now() - started;
    const native = nativeRun('diskmover', '15\n');
    check(await output(page) === native.out && code === native.status,
      'diskmover with 15 disks: the output of the native program');
    console.log(`diskmover with 15 disks: ${took} ms`);
  },
};

if (testCase === 'export') {
  exportDialogues();
} else if (!cases[testCase]) {
  console.log(`no case ${testCase}; cases: export ${Object.keys(cases).join(' ')}`);
  process.exit(2);
} else {
  const {browser, page, profile} = await launch();
  try {
    await cases[testCase](page);
  } catch (error) {
    check(false, `${testCase}: ${error.stack || error}`);
  } finally {
    await browser.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
}
console.log(failures === 0 ? `${testCase}: passed` : `${testCase}: ${failures} failed`);
process.exit(failures === 0 ? 0 : 1);
