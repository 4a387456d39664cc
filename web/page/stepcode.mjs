// The source while a program is stepped: each of the lesson's files as
// numbered lines, read-only (an edited file as it was compiled), in place of
// the file's tab in the source pane (sources.setStepViews). The line where
// the program stopped is marked, carries aria-current="step", is scrolled
// into view and its file's tab is selected; the line that ran last is
// marked lightly. Each line's number is a button that sets and clears a
// breakpoint there (aria-pressed); the arrow keys move between the numbers,
// which are one Tab stop.
//
//   open(lesson, texts, onChange)  the views of the lesson's files; texts
//                       {path: text} are the files as compiled where they
//                       are not the lesson's own; onChange(list) whenever
//                       the breakpoints change
//   mark(view)          the stop of a view (contract: ../debug/session.mjs)
//   reveal()            the current line scrolled into view (its pane was
//                       just shown)
//   breakpoints()       ["file:line", ...] of the lesson stepped
//   close()             the tabs show the code or the editors again
//
// A lesson's breakpoints last as long as the page, for the next session.
import * as sources from './sources.mjs';

const kept = new Map();  // program -> Set of "file:line"
let shown = null;        // {lesson, views: [{path, element, rows}], marks, onChange}

// --- a file as lines ---------------------------------------------------------------

// The lines of highlighted HTML, each a fragment with the spans that are
// open on it (a comment of several lines stays highlighted on each).
function htmlLines(html) {
  const template = document.createElement('template');
  template.innerHTML = html;
  const lines = [];
  let open = [];     // the original elements around the text now
  let chain = [];    // their copies on the current line
  const newLine = () => {
    const line = document.createDocumentFragment();
    lines.push(line);
    chain = [];
    let parent = line;
    for (const element of open) {
      const copy = element.cloneNode(false);
      parent.appendChild(copy);
      chain.push(copy);
      parent = copy;
    }
  };
  const here = () => chain.at(-1) ?? lines.at(-1);
  const walk = (node) => {
    for (const child of node.childNodes) {
      if (child.nodeType === Node.TEXT_NODE) {
        child.data.split('\n').forEach((piece, i) => {
          if (i > 0)
            newLine();
          if (piece !== '')
            here().appendChild(document.createTextNode(piece));
        });
      } else if (child.nodeType === Node.ELEMENT_NODE) {
        const copy = child.cloneNode(false);
        here().appendChild(copy);
        open.push(child);
        chain.push(copy);
        walk(child);
        open.pop();
        chain.pop();
      }
    }
  };
  newLine();
  walk(template.content);
  if (lines.length > 1 && lines.at(-1).textContent === '')
    lines.pop();
  return lines;
}

function textLines(text) {
  const lines = text.replace(/\n$/, '').split('\n');
  return lines.map((line) => document.createTextNode(line));
}

function fileView(file, index, marks) {
  const element = document.createElement('div');
  element.className = 'krokovany hljs language-cpp';
  element.id = `krokovany-${index}`;
  element.setAttribute('role', 'tabpanel');
  element.setAttribute('aria-label', `${file.path}, krokovaný program`);
  element.addEventListener('click', (event) => {
    const number = event.target.closest('button[data-radek]');
    if (number)
      toggle(file.path, number);
  });
  element.addEventListener('keydown', (event) => moveFocus(event, element));
  return {path: file.path, element, rows: [], marks};
}

function fill(view, lines) {
  const set = kept.get(shown.lesson.program);
  view.rows = lines.map((content, i) => {
    const row = document.createElement('div');
    row.className = 'radek-kodu';
    const number = document.createElement('button');
    number.type = 'button';
    number.className = 'cislo';
    number.dataset.radek = String(i + 1);
    number.textContent = String(i + 1);
    number.setAttribute('aria-label', `Zarážka na řádku ${i + 1}`);
    number.setAttribute('aria-pressed', String(set.has(`${view.path}:${i + 1}`)));
    number.tabIndex = i === 0 ? 0 : -1;
    const code = document.createElement('code');
    code.appendChild(content);
    row.append(number, code);
    return row;
  });
  view.element.replaceChildren(...view.rows);
}

// --- breakpoints -------------------------------------------------------------------

function toggle(path, number) {
  const set = kept.get(shown.lesson.program);
  const place = `${path}:${number.dataset.radek}`;
  const on = !set.has(place);
  if (on)
    set.add(place);
  else
    set.delete(place);
  number.setAttribute('aria-pressed', String(on));
  shown.onChange(breakpoints());
}

export function breakpoints() {
  return shown ? [...kept.get(shown.lesson.program)] : [];
}

// The numbers are one Tab stop: the arrow keys (and Home, End) move it.
function moveFocus(event, element) {
  const numbers = [...element.querySelectorAll('button[data-radek]')];
  const at = numbers.indexOf(document.activeElement);
  const to = {ArrowDown: at + 1, ArrowUp: at - 1, Home: 0, End: numbers.length - 1}[event.key];
  if (at < 0 || to === undefined || to < 0 || to >= numbers.length)
    return;
  event.preventDefault();
  numbers[at].tabIndex = -1;
  numbers[to].tabIndex = 0;
  numbers[to].focus();
}

// --- the views -------------------------------------------------------------------

export function open(lesson, texts, onChange) {
  close();
  if (!kept.has(lesson.program))
    kept.set(lesson.program, new Set());
  const marks = {current: null, last: null};
  shown = {lesson, views: [], marks, onChange};
  const mine = shown;
  const views = {};
  lesson.files.forEach((file, index) => {
    const view = fileView(file, index, marks);
    mine.views.push(view);
    views[index] = view.element;
    const lines = file.path in texts ? Promise.resolve(textLines(texts[file.path]))
      : sources.sourceHtml(file.path).then(htmlLines);
    view.ready = lines.then((got) => {
      if (shown === mine)
        fill(view, got);
    }, () => {
      view.element.textContent = `Soubor ${file.path} se nepodařilo načíst.`;
    });
  });
  sources.setStepViews(views);
}

export function close() {
  if (!shown)
    return;
  shown = null;
  sources.setStepViews(null);
}

function unmark() {
  const marks = shown.marks;
  marks.current?.classList.remove('tady');
  marks.current?.removeAttribute('aria-current');
  marks.last?.classList.remove('naposledy');
  marks.current = marks.last = null;
}

function rowAt(place) {
  if (!place)
    return {};
  const view = shown.views.find((v) => v.path === place.file);
  return view ? {view, row: view.rows[place.line - 1]} : {};
}

export async function mark(view) {
  if (!shown)
    return;
  const mine = shown;
  await Promise.all(mine.views.map((v) => v.ready));
  if (shown !== mine)
    return;
  unmark();
  const stop = view.state === 'stopped' ? rowAt(view) : {};
  const last = rowAt(view.last);
  if (last.row && last.row !== stop.row) {
    last.row.classList.add('naposledy');
    mine.marks.last = last.row;
  }
  if (stop.row) {
    stop.row.classList.add('tady');
    stop.row.setAttribute('aria-current', 'step');
    mine.marks.current = stop.row;
    const index = mine.views.indexOf(stop.view);
    if (sources.selectedFile() !== index)
      sources.selectFile(index);
    // The number of the current line is the Tab stop of its file.
    for (const row of stop.view.rows)
      row.firstChild.tabIndex = row === stop.row ? 0 : -1;
    reveal();
  }
}

// The pane scrolls itself only (not the page, as scrollIntoView would), so
// that the line is in its middle third.
export function reveal() {
  const row = shown?.marks.current;
  if (!row)
    return;
  const pane = row.closest('.krokovany');
  if (pane.clientHeight === 0)
    return;
  const top = row.getBoundingClientRect().top - pane.getBoundingClientRect().top + pane.scrollTop;
  if (top < pane.scrollTop + pane.clientHeight / 6
      || top + row.offsetHeight > pane.scrollTop + pane.clientHeight * 5 / 6)
    pane.scrollTop = top - (pane.clientHeight - row.offsetHeight) / 2;
}
