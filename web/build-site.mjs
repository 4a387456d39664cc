// Makes the web page: node build-site.mjs --source DIR --programs FILE
// --bin DIR --modules DIR --out DIR
//
// Writes into the output folder everything the page needs and nothing from
// anywhere else at run time: index.html with the lesson menu, lessons.js
// (each lesson's sources, highlighted, and the differences from its sibling,
// both made here), one script a program in programs/, the worker's code,
// the page's script and style.
import fs from 'node:fs';
import path from 'node:path';
import {createRequire} from 'node:module';
import {fileURLToPath} from 'node:url';

const args = {};
for (let i = 2; i + 1 < process.argv.length; i += 2)
  args[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
for (const name of ['source', 'programs', 'bin', 'modules', 'out'])
  if (!args[name]) {
    console.error(`build-site.mjs: --${name} is missing`);
    process.exit(2);
  }

const here = path.dirname(fileURLToPath(import.meta.url));
const require = createRequire(path.resolve(args.modules, 'noop.js'));
const hljs = require('highlight.js/lib/core');
hljs.registerLanguage('cpp', require('highlight.js/lib/languages/cpp'));
const Diff = require('diff');

const read = (file) => fs.readFileSync(file, 'utf8');
const escapeHtml = (text) => text.replace(/[&<>"]/g,
  (c) => ({'&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;'})[c]);
// `code` in the descriptions, as in the programs' table.
const inlineCode = (text) => escapeHtml(text).replace(/`([^`]+)`/g, '<code>$1</code>');

// The programs in the order of the lessons, each with its code, what it
// shows and the files it is read from, as the build writes them from the
// programs' table and the targets (programs.json). The lessons' titles and
// the sibling pairs are in lessons.json.
const meta = JSON.parse(read(path.join(here, 'lessons.json')));
const built = JSON.parse(read(args.programs));
const files = new Map(built.map((p) => [p.program, p.files]));
for (const [later, earlier] of Object.entries(meta.siblings))
  for (const p of [later, earlier])
    if (!files.has(p))
      throw new Error(`lessons.json pairs ${p}, which is not built`);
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
for (const [later, earlier] of Object.entries(meta.siblings))
  siblings.set(earlier, later);

const lessons = built.map((p) => ({
  program: p.program,
  code: p.code,
  shows: inlineCode(p.shows),
  files: files.get(p.program).map((file) => ({
    path: file,
    name: path.basename(file),
    shared: file.startsWith('input/'),
  })),
  sibling: meta.siblings[p.program] || null,
  laterSibling: siblings.get(p.program) || null,
  differences: meta.siblings[p.program] ? {
    before: mainUnit(meta.siblings[p.program]),
    after: mainUnit(p.program),
    html: differences(mainUnit(meta.siblings[p.program]), mainUnit(p.program)),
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
fs.mkdirSync(path.join(args.out, 'programs'), {recursive: true});
const write = (file, text) => fs.writeFileSync(path.join(args.out, file), text);

write('index.html', read(path.join(here, 'index.html')).replace('<!-- menu -->', menu));
// The menu's data is small; each source file, highlighted, is a script of
// its own, loaded when a lesson shows it (the checked-input routines belong
// to many lessons and are there once).
write('lessons.js', `window.KURZ_LEKCE = ${JSON.stringify(lessons)};\n`);
fs.mkdirSync(path.join(args.out, 'sources'));
for (const file of new Set(lessons.flatMap((lesson) => lesson.files.map((f) => f.path))))
  write(`sources/${file.replace(/\//g, '_')}.js`,
    `window.KURZ_ZDROJE = window.KURZ_ZDROJE || {};\n`
    + `window.KURZ_ZDROJE[${JSON.stringify(file)}] = ${JSON.stringify(highlighted(sourceText(file)))};\n`);
write('app.js', read(path.join(here, 'app.js')));
write('worker.js', read(path.join(here, 'worker.js')));
write('style.css', read(path.join(here, 'style.css')));

// A page opened from file:// may load scripts but not read files, so each
// program is a function whose source text becomes its worker's script.
for (const p of files.keys()) {
  const code = read(path.join(args.bin, `${p}.js`));
  write(`programs/${p}.js`,
    `window.KURZ_PROGRAMY = window.KURZ_PROGRAMY || {};\n`
    + `window.KURZ_PROGRAMY[${JSON.stringify(p)}] = function () {\n${code}\nreturn kurzProgram;\n};\n`);
}
