// The source pane: a tab for each of the lesson's files (and one for the
// differences from its sibling), the file shown read-only and highlighted,
// or the element that another module puts in its place (the editor).
//
//   showLesson(lesson)          the lesson's tabs, its first file shown
//   selectFile(index)           as a click on that tab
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
  [...tabList.children].forEach((tab, i) => {
    const mine = viewOf(i);
    tab.setAttribute('aria-controls', mine && mine.id ? mine.id : 'kod');
  });
}

export function selectFile(index) {
  if (!lesson || index < 0 || index >= tabList.children.length)
    return;
  const changed = index !== selected;
  selected = index;
  [...tabList.children].forEach((tab, i) => {
    tab.setAttribute('aria-selected', String(i === index));
    tab.tabIndex = i === index ? 0 : -1;
  });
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
  const tab = tabList.children[index];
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

export function showLesson(shown) {
  for (const element of [...overrides.values(), ...stepViews.values()])
    element.remove();
  overrides = new Map();
  stepViews = new Map();
  lesson = shown;
  selected = -1;
  tabList.textContent = '';
  lesson.files.forEach((file, index) => {
    tabList.appendChild(tab(file.name,
      file.shared ? `Společná knihovna kurzu: ${file.path}` : file.path, index));
  });
  if (lesson.differences)
    tabList.appendChild(tab(`Rozdíly proti ${lesson.sibling}`,
      `${lesson.differences.before} → ${lesson.differences.after}`, lesson.files.length));
  selectFile(0);
}
