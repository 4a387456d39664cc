// Benchmarks of the runtime checks in the page (build it first: cmake
// --workflow --preset web).
//
//   taskset -c 0,1 node bench/check.mjs [--quick]
//
// In headless Chromium (COURSE_CHROMIUM, or chromium on PATH) from file://,
// on the compiler's test page (tests/compiler/page.mjs), in one run:
// - a checked compile of commondivisor, warm: the median of five, each a
//   different edit, after two to warm up;
// - a checked run against the unchecked one, both compiled in the page as
//   a student's edit is, each a whole run in the page's run worker (its
//   start, the module's compile, the run), the median of three:
//   commondivisor with 1 and 100000000 as the lesson has it, and the same
//   with nsd() on the elements of an array (a student's loop over an
//   array, which every element's check costs).
// Prints a Markdown table; exits non-zero when a target is missed.
// --quick measures each once and checks only that everything runs.
import fs from 'node:fs';
import {createRequire} from 'node:module';
import os from 'node:os';
import path from 'node:path';
import {launchChromium, pageBuild} from './chromium.mjs';
import {report} from './report.mjs';
import {testPage} from '../tests/compiler/page.mjs';

const quick = process.argv.includes('--quick');
const {root, build, site, modules} = pageBuild('bench/check.mjs');
const TARGET_COMPILE_MS = 300;
const TARGET_RATIO = 3;
const runs = (n) => (quick ? 1 : n);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const LESSON = 'functions/commondivisor/C04b.cpp';
const INPUT = ['1', '100000000'];
const ANSWER = 'Nejmensi spolecny delitel = 1 ';
const source = fs.readFileSync(path.join(root, LESSON), 'utf8');
// nsd() on the two elements of an array instead of its parameters.
const LOOP = `    while (x != y) {
        if (x > y)
            x -= y;
        else
            y -= x;
    }
    return x;`;
const ARRAY_LOOP = `    int v[2] = {x, y};
    while (v[0] != v[1]) {
        if (v[0] > v[1])
            v[0] -= v[1];
        else
            v[1] -= v[0];
    }
    return v[0];`;
if (!source.includes(LOOP)) {
  console.error(`bench/check.mjs: ${LESSON} no longer has nsd()'s loop as this benchmark edits it`);
  process.exit(2);
}
const variants = [
  ['`commondivisor` 1 100000000', source],
  ['the same, nsd() on an array\'s elements', source.replace(LOOP, ARRAY_LOOP)],
];

const require = createRequire(path.join(modules, 'noop.js'));
const puppeteer = require('puppeteer-core');
const esbuild = createRequire(path.join(build, 'web', 'compiler', 'npm', 'node_modules', 'noop.js'))('esbuild');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'course-bench-check-'));
const browser = await launchChromium(puppeteer, 'bench/check.mjs');
const rows = [];
try {
  const page = await browser.newPage();
  await page.goto(await testPage(esbuild, site, scratch));
  await page.evaluate(() => window.zkouska.compiler.prepare());
  const compile = async (text, check) => {
    const result = await page.evaluate((files, options) => window.zkouska.compile(files, options),
      [{path: LESSON, text}], {check});
    if (!result.ok)
      throw new Error(`${LESSON} did not compile${check ? ', checked' : ''}:\n${result.messages}`);
    return result.ms;
  };
  const run = async () => {
    const result = await page.evaluate((lines) => window.zkouska.run(lines), INPUT);
    if (result.status !== 0 || !result.output.includes(ANSWER) || result.failure || result.notes.length)
      throw new Error(`a run did not end as the lesson's: ${JSON.stringify(result)}`);
    return result.ms;
  };

  // A different comment each time: a student's compile is never one the
  // compiler has seen.
  let edits = 0;
  const edited = (text) => `// ${++edits}\n${text}`;
  for (let i = 0; i < 2; i++)
    await compile(edited(source), true);
  const compiles = [];
  for (let i = 0; i < runs(5); i++)
    compiles.push(await compile(edited(source), true));
  const s = (ms) => `${(ms / 1000).toFixed(2)} s`;
  rows.push([`a checked compile of \`commondivisor\`, warm (median of ${runs(5)})`,
    s(median(compiles)), `<= ${s(TARGET_COMPILE_MS)}`, median(compiles) <= TARGET_COMPILE_MS]);

  for (const [what, text] of variants) {
    const times = {};
    for (const check of [false, true]) {
      await compile(edited(text), check);
      const each = [];
      for (let i = 0; i < runs(3); i++)
        each.push(await run());
      times[check] = median(each);
    }
    const ratio = times[true] / times[false];
    rows.push([`${what}: checked run against unchecked (${Math.round(times[true])} ms against `
      + `${Math.round(times[false])} ms, median of ${runs(3)})`,
    `${ratio.toFixed(2)}×`, `<= ${TARGET_RATIO}×`, ratio <= TARGET_RATIO]);
  }
} finally {
  await browser.close();
  fs.rmSync(scratch, {recursive: true, force: true});
}
report(rows, {quick});
