// The source pane: a tab for each of the lesson's own files (and one for
// the differences from its sibling), then one control, "Knihovna kurzu
// (N)", that lists the files of the course library (input/) that the
// lesson uses; the file shown read-only and highlighted, or the element
// that another module puts in its place (the editor). Every file has its
// index in lesson.files, whichever control shows it.
//
//   showLesson(lesson)          the lesson's tabs, its first file shown
//   selectFile(index)           as a click on that file's tab or item
//   onFileSelected(listener)    listener(index) whenever the shown tab changes
//   selectedFile()              the index of the shown tab
//   markEdited(index, edited)   the tab then says " (upraveno)"
//   setOverride(index, element) element shown for that tab instead of the
//                               read-only code; null gives the code back
//   setStepViews(views)         while a program is stepped: {index: element}
//                               shown for those tabs above any override;
//                               null gives the tabs back
//   toolRow()                   the element for further controls (#nastroje)
//   sourceText(path)            promise of the plain text of a lesson's file
//   sourceHtml(path)            promise of its highlighted HTML
//
// The sources are data scripts (../paths.mjs), loaded when a tab shows one.
import {sourceScript} from '../paths.mjs';
import {loadData} from './scripts.mjs';

const $ = (id) => document.getElementById(id);
const pane = $('kod');
const code = pane.firstChild;
const tabList = $('soubory');

let lesson = null;
let selected = -1;
let tabs = [];              // index -> the file's tab or the library's item
let overrides = new Map();  // tab index -> element
let stepViews = new Map();  // tab index -> element, above the overrides
const listeners = [];

const highlighted = (path) => loadData(sourceScript(path));

export function sourceHtml(path) {
  return highlighted(path);
}

export function sourceText(path) {
  return highlighted(path).then((html) => {
    const template = document.createElement('template');
    template.innerHTML = html;
    return template.content.textContent;
  });
}

export function toolRow() {
  return $('nastroje');
}

function label(index) {
  return index < lesson.files.length ? lesson.files[index].path
    : `Rozdíly: ${lesson.differences.before} a ${lesson.differences.after}`;
}

// The pane's scroll goes back to the start at the next frame: a scroll
// set now would lay the page out before the lesson's program has started.
// A student who scrolls the pane before that frame keeps the scroll.
let scrollReset = false;
function scrollToStart() {
  scrollReset = true;
  requestAnimationFrame(() => {
    if (scrollReset) {
      pane.scrollTop = 0;
      pane.scrollLeft = 0;
    }
    scrollReset = false;
  });
}
for (const kind of ['keydown', 'pointerdown', 'wheel', 'touchstart'])
  pane.addEventListener(kind, () => { scrollReset = false; }, {passive: true});

function showCode(index) {
  scrollToStart();
  pane.setAttribute('aria-label', label(index));
  if (index >= lesson.files.length) {
    code.className = 'rozdily';
    code.innerHTML = lesson.differences.html;
    return;
  }
  const shownLesson = lesson;
  const path = lesson.files[index].path;
  code.className = 'hljs language-cpp';
  code.textContent = '';
  highlighted(path).then((html) => {
    if (lesson === shownLesson && selected === index)
      code.innerHTML = html;
  }, () => {
    if (lesson === shownLesson && selected === index)
      code.textContent = `Soubor ${path} se nepodařilo načíst.`;
  });
}

const viewOf = (index) => stepViews.get(index) ?? overrides.get(index) ?? null;

// The selected tab's view: its step view, its override, or the read-only
// code.
function showSelected() {
  const shownView = viewOf(selected);
  for (const element of [...overrides.values(), ...stepViews.values()])
    element.hidden = element !== shownView;
  pane.hidden = shownView !== null;
  tabs.forEach((tab, i) => {
    const mine = viewOf(i);
    tab.setAttribute('aria-controls', mine && mine.id ? mine.id : 'kod');
  });
}

export function selectFile(index) {
  if (!lesson || index < 0 || index >= tabs.length)
    return;
  const changed = index !== selected;
  selected = index;
  tabs.forEach((tab, i) => {
    if (tab.getAttribute('role') === 'tab') {
      tab.setAttribute('aria-selected', String(i === index));
      tab.tabIndex = i === index ? 0 : -1;
    } else {
      if (i === index)
        tab.setAttribute('aria-current', 'true');
      else
        tab.removeAttribute('aria-current');
    }
  });
  library.showing(lesson.files[index]?.shared === true);
  if (viewOf(index) === null)
    showCode(index);
  showSelected();
  if (changed)
    for (const listener of listeners)
      listener(index);
}

export function onFileSelected(listener) {
  listeners.push(listener);
}

export function selectedFile() {
  return selected;
}

function tabText(index, edited) {
  return lesson.files[index].name + (edited ? ' (upraveno)' : '');
}

export function markEdited(index, edited) {
  const tab = tabs[index];
  if (tab && index < lesson.files.length) {
    tab.textContent = tabText(index, edited);
    tab.toggleAttribute('data-upraveno', edited);
  }
}

export function setOverride(index, element) {
  const old = overrides.get(index);
  if (old && old !== element)
    old.hidden = true;
  if (element === null) {
    overrides.delete(index);
    if (index === selected && viewOf(index) === null)
      showCode(index);
  } else {
    overrides.set(index, element);
    if (!element.isConnected)
      pane.after(element);
  }
  showSelected();
}

export function setStepViews(views) {
  for (const element of stepViews.values())
    element.remove();
  stepViews = new Map(Object.entries(views ?? {}).map(([index, element]) => [Number(index), element]));
  for (const element of stepViews.values())
    pane.after(element);
  if (viewOf(selected) === null && lesson && selected >= 0)
    showCode(selected);
  showSelected();
}

function tab(text, title, index) {
  const button = document.createElement('button');
  button.type = 'button';
  button.setAttribute('role', 'tab');
  button.setAttribute('aria-controls', 'kod');
  button.textContent = text;
  button.title = title;
  button.addEventListener('click', () => selectFile(index));
  return button;
}

// "Knihovna kurzu (N)": a button that opens the list of the library's
// files, beside the tabs; the list closes when a file is chosen, at
// Escape, or when the focus or a click goes elsewhere.
function libraryControl() {
  const box = document.createElement('div');
  box.className = 'knihovna';
  const opener = document.createElement('button');
  opener.type = 'button';
  opener.id = 'knihovna';
  opener.setAttribute('aria-expanded', 'false');
  opener.setAttribute('aria-controls', 'knihovna-soubory');
  const list = document.createElement('ul');
  list.id = 'knihovna-soubory';
  list.setAttribute('aria-label', 'Soubory knihovny kurzu');
  list.hidden = true;
  box.append(opener, list);
  const open = (now) => {
    list.hidden = !now;
    opener.setAttribute('aria-expanded', String(now));
  };
  opener.addEventListener('click', () => {
    open(list.hidden);
    if (!list.hidden)
      (list.querySelector('[aria-current]') ?? list.querySelector('button'))?.focus();
  });
  box.addEventListener('keydown', (event) => {
    if (event.key === 'Escape' && !list.hidden) {
      event.stopPropagation();
      open(false);
      opener.focus();
    }
  });
  box.addEventListener('focusout', (event) => {
    if (!box.contains(event.relatedTarget))
      open(false);
  });
  document.addEventListener('pointerdown', (event) => {
    if (!box.contains(event.target))
      open(false);
  });
  return {
    box,
    // The lesson's files of the library, [{file, index}]; none hides it.
    show(files) {
      open(false);
      box.hidden = files.length === 0;
      opener.textContent = `Knihovna kurzu (${files.length})`;
      list.textContent = '';
      return files.map(({file, index}) => {
        const item = document.createElement('button');
        item.type = 'button';
        item.textContent = file.name;
        item.title = file.path;
        item.addEventListener('click', () => {
          open(false);
          opener.focus();
          selectFile(index);
        });
        const row = document.createElement('li');
        row.append(item);
        list.append(row);
        return item;
      });
    },
    showing: (on) => opener.toggleAttribute('data-vybrano', on),
  };
}

// The tabs and the library's control in one row.
const library = libraryControl();
const row = document.createElement('div');
row.className = 'soubory-rada';
tabList.before(row);
row.append(tabList, library.box);

export function showLesson(shown) {
  for (const element of [...overrides.values(), ...stepViews.values()])
    element.remove();
  overrides = new Map();
  stepViews = new Map();
  lesson = shown;
  selected = -1;
  tabList.textContent = '';
  tabs = [];
  const own = [], shared = [];
  lesson.files.forEach((file, index) => (file.shared ? shared : own).push({file, index}));
  for (const {file, index} of own)
    tabs[index] = tabList.appendChild(tab(file.name, file.path, index));
  library.show(shared).forEach((item, i) => {
    tabs[shared[i].index] = item;
  });
  if (lesson.differences)
    tabs[lesson.files.length] = tabList.appendChild(tab(`Rozdíly proti ${lesson.sibling}`,
      `${lesson.differences.before} → ${lesson.differences.after}`, lesson.files.length));
  selectFile(own.length > 0 ? own[0].index : 0);
}
