// Makes the web page: node build-site.mjs --source DIR --programs FILE
//   --lessons DIR --checked DIR --compiler DIR --modules DIR --out DIR
//
// Writes into the output folder (emptied first) everything the page needs
// and nothing from anywhere else at run time:
//   index.html  with the lesson menu and the count of the lessons;
//   kurz.js     the page's modules (bundle.mjs), with the lessons' table:
//               each lesson's files and the differences from its sibling,
//               highlighted here;
//   sources/    one data script a source file, highlighted (paths.mjs);
//   programs/   one data script a lesson, its program as the page's
//               compiler made it (--lessons: <program>.wasm), gzip-compressed,
//               one of its build for stepping (<program>.krok.wasm) and
//               one of its checked build (--checked: <program>.wasm);
//   step-worker.js  the step worker's script, as a data script;
//   editor/     the editor's script and style;
//   compiler/   the compiler, as pack.mjs packed it (--compiler);
//   style.css;
//   the web app manifest and its icons, and last the service worker
//   (offline/site.mjs), whose version is the hash of all the above.
import fs from 'node:fs';
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';
import {gzipSync} from 'node:zlib';
import {bundler} from './bundle.mjs';
import {installable, serviceWorker} from './offline/site.mjs';
import {COMPILER_FOLDER, STEP_WORKER_SCRIPT, checkScript, dataScript, programScript, sourceScript, stepScript}
  from './paths.mjs';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
  args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const name of ['source', 'programs', 'lessons', 'checked', 'compiler', 'modules', 'out'])
  if (!args[name]) {
    console.error(`build-site.mjs: --${name} is missing`);
    process.exit(2);
  }

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.resolve(args.modules, 'noop.js'));
const hljs = require('highlight.js/lib/core');
hljs.registerLanguage('cpp', require('highlight.js/lib/languages/cpp'));
const Diff = require('diff');
const bundles = bundler(require('esbuild'), args.modules);

const read = (file) => fs.readFileSync(file, 'utf8');
const escapeHtml = (text) => text.replace(/[&<>"]/g,
  (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
// `code` in the descriptions, as in the programs' table.
const inlineCode = (text) => escapeHtml(text).replace(/`([^`]+)`/g, '<code>$1</code>');

// The programs in the order of the lessons, each with its code, what it
// shows, the program it was made from and the files it is read from, as
// the build writes them from the programs' table (programs.json). The
// lessons' titles are in lessons.json.
const meta = JSON.parse(read(path.join(here, 'lessons.json')));
const built = JSON.parse(read(args.programs));
const files = new Map(built.map((p) => [p.program, p.files]));
for (const lesson of meta.lessons)
  if (!built.some((p) => p.code.startsWith(lesson.code)))
    throw new Error(`lessons.json names the lesson ${lesson.code}, which has no program`);

const sourceText = (file) => read(path.join(args.source, file));
const highlighted = (text) => hljs.highlight(text, {language: 'cpp'}).value;

// The whole of the later file, each line marked as kept, removed or added.
function differences(before, after) {
  let html = '';
  for (const part of Diff.diffLines(sourceText(before), sourceText(after))) {
    const lines = part.value.replace(/\n$/, '').split('\n');
    const [tag, mark] = part.added ? ['ins', '+'] : part.removed ? ['del', '-'] : ['span', ' '];
    for (const line of lines)
      html += `<${tag}>${mark} ${escapeHtml(line)}\n</${tag}>`;
  }
  return html;
}

const mainUnit = (program) => files.get(program).find((f) => f.endsWith('.cpp'));
const siblings = new Map();  // program -> the later sibling that compares with it
for (const p of built)
  if (p.from)
    siblings.set(p.from, p.program);

const lessons = built.map((p) => ({
  program: p.program,
  code: p.code,
  shows: inlineCode(p.shows),
  files: files.get(p.program).map((file) => ({
    path: file,
    name: path.basename(file),
    shared: file.startsWith('input/'),
  })),
  sibling: p.from,
  laterSibling: siblings.get(p.program) || null,
  differences: p.from ? {
    before: mainUnit(p.from),
    after: mainUnit(p.program),
    html: differences(mainUnit(p.from), mainUnit(p.program)),
  } : null,
}));

// The menu is in the page itself, grouped by lesson: it works without the
// script, and a screen reader reads it as a list of links.
let menu = '';
for (const lesson of meta.lessons) {
  const items = lessons.filter((p) => p.code.startsWith(lesson.code));
  menu += `<li><h2>${lesson.code}: ${escapeHtml(lesson.title)}</h2>\n<ul>\n`;
  for (const p of items)
    menu += `<li><a href="#${p.program}"><span class="oznaceni">${p.code}</span> `
      + `<span class="jmeno">${p.program}</span> <span class="popis">${p.shows}</span></a></li>\n`;
  menu += '</ul></li>\n';
}

fs.rmSync(args.out, {recursive: true, force: true});
const write = (file, text) => {
  fs.mkdirSync(path.dirname(path.join(args.out, file)), {recursive: true});
  fs.writeFileSync(path.join(args.out, file), text);
};

const INSTALLABLE = /<!-- installable[^>]*-->/;
const page = read(path.join(here, 'index.html'));
if (['<!-- menu -->', '<!-- count -->', INSTALLABLE].some((mark) => page.split(mark).length !== 2))
  throw new Error('index.html must hold <!-- menu -->, <!-- count --> and <!-- installable ... --> once each');
const style = read(path.join(here, 'style.css'));
fs.mkdirSync(args.out, {recursive: true});
const head = installable(args.out, style);
write('index.html', page.replace('<!-- menu -->', () => menu)
  .replace('<!-- count -->', () => String(lessons.length)).replace(INSTALLABLE, () => head));
write('style.css', style);

// Each source file, highlighted, is a script of its own, loaded when a
// lesson shows it (the checked-input routines belong to many lessons and
// are there once).
for (const file of new Set(lessons.flatMap((lesson) => lesson.files.map((f) => f.path))))
  write(sourceScript(file), dataScript(JSON.stringify(highlighted(sourceText(file)))));

// Each program, its build for stepping and its checked build: its
// WebAssembly, gzip-compressed, as base64 text.
const wasmScript = (file) => dataScript(JSON.stringify(
  gzipSync(fs.readFileSync(file), {level: 9}).toString('base64')));
for (const p of files.keys()) {
  write(programScript(p), wasmScript(path.join(args.lessons, `${p}.wasm`)));
  write(stepScript(p), wasmScript(path.join(args.lessons, `${p}.krok.wasm`)));
  write(checkScript(p), wasmScript(path.join(args.checked, `${p}.wasm`)));
}
write(STEP_WORKER_SCRIPT, dataScript(JSON.stringify(await bundles.stepWorker())));

fs.cpSync(args.compiler, path.join(args.out, COMPILER_FOLDER), {recursive: true});
const compilerSize = JSON.parse(read(path.join(args.compiler, 'manifest.json')));
write('kurz.js', (await bundles.page({lessons, compilerSize})).text);
write(path.join('editor', 'codemirror.js'), await bundles.editor());
write(path.join('editor', 'editor.css'), read(path.join(here, 'editor', 'editor.css')));
serviceWorker(args.out);
