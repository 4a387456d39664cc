// The lesson as it is printed: the page draws only part of a file (the
// read-only view shows one file, the editor draws only the lines in its
// view), so a plain copy of each of the lesson's own files, in full, is
// kept here, hidden on the screen; style.css's @media print shows it in
// place of the source pane, before the terminal's log. The files of the
// course library are named, not printed.
//
//   lessonShown(lesson)   the copy of that lesson (null: none); its files'
//                         texts load meanwhile
//   setText(path, text)   the text now shown of one of its files (the
//                         editor's); null gives the lesson's own back
import {sourceText} from './sources.mjs';

const copy = document.createElement('section');
copy.className = 'tisk';
document.querySelector('#lekce header').after(copy);

let files = new Map();  // path -> {pre, original, now}

function show(file) {
  const text = file.now ?? file.original;
  file.pre.textContent = text ?? 'Soubor se nepodařilo načíst.';
}

function fileCopy(path) {
  const heading = document.createElement('h3');
  heading.textContent = path;
  const pre = document.createElement('pre');
  copy.append(heading, pre);
  const file = {pre, original: undefined, now: null};
  sourceText(path).then((text) => {
    file.original = text;
    show(file);
  }, () => show(file));
  return file;
}

export function lessonShown(lesson) {
  copy.textContent = '';
  files = new Map();
  if (!lesson)
    return;
  for (const {path} of lesson.files.filter((f) => !f.shared))
    files.set(path, fileCopy(path));
  const library = lesson.files.filter((f) => f.shared).map((f) => f.name);
  if (library.length > 0) {
    const note = document.createElement('p');
    note.textContent = `Příklad používá také soubory z knihovny kurzu: ${library.join(', ')}.`;
    copy.append(note);
  }
}

export function setText(path, text) {
  const file = files.get(path);
  if (file) {
    file.now = text;
    if (text !== null || file.original !== undefined)
      show(file);
  }
}
