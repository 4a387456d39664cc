// Which lesson the page shows: the address (index.html#<program> or
// #<code>, in any case), the menu (opened and closed by the header's
// "Příklady" on a narrow screen, the current lesson marked and scrolled into
// its view), the lesson's title, the intro and its note about an unknown
// name, and the help (#napoveda, or #<the id of a part of it>, which is
// then scrolled to).
//
//   onLesson(listener)   listener(lesson or null) at every route to a
//                        lesson or the intro, in the order subscribed
//                        (main.mjs subscribes the terminal first)
//   current()            the lesson shown, or null
//   start()              routes the address now and at each change
//
// The help is shown over the lesson, which stays as it was (its run, its
// editor): a route from the help back to the same lesson only shows it
// again, and announces nothing.
//
// A route changes only what it shows and leaves the reading of the layout
// (the menu's scroll) to the next frame, so that no forced layout holds up
// the lesson's program.
import lessons from 'course:lessons';
import compilerSize from 'course:compiler-size';

const $ = (id) => document.getElementById(id);
const TITLE = 'Příklady kurzu programování';

const byName = new Map();
for (const lesson of lessons) {
  byName.set(lesson.program, lesson);
  byName.set(lesson.code.toLowerCase(), lesson);
}

let shown = null;
let helpShown = false;
const listeners = [];

export function onLesson(listener) {
  listeners.push(listener);
}

export function current() {
  return shown;
}

// --- the menu ------------------------------------------------------------------

const menu = $('nabidka');
const menuButton = $('prehled');
let scrollFrame = 0;

// A route scrolls the menu at the next frame, the button at once.
function showMenu(open, scroll = 'now') {
  document.body.toggleAttribute('data-nabidka', open);
  menuButton.setAttribute('aria-expanded', String(open));
  markInMenu(scroll);
}

function markInMenu(scroll) {
  let marked = null;
  for (const link of menu.querySelectorAll('a')) {
    if (shown && !helpShown && link.getAttribute('href') === `#${shown.program}`) {
      link.setAttribute('aria-current', 'page');
      marked = link;
    } else {
      link.removeAttribute('aria-current');
    }
  }
  cancelAnimationFrame(scrollFrame);
  if (marked && scroll === 'now')
    scrollIntoMenu(marked);
  else if (marked)
    scrollFrame = requestAnimationFrame(() => scrollIntoMenu(marked));
}

// The menu scrolls itself only (not the page, as scrollIntoView would).
function scrollIntoMenu(link) {
  if (menu.clientHeight === 0 || menu.scrollHeight <= menu.clientHeight)
    return;
  const top = link.getBoundingClientRect().top - menu.getBoundingClientRect().top + menu.scrollTop;
  if (top < menu.scrollTop || top + link.offsetHeight > menu.scrollTop + menu.clientHeight)
    menu.scrollTop = top - (menu.clientHeight - link.offsetHeight) / 2;
}

menuButton.addEventListener('click', () => showMenu(!document.body.hasAttribute('data-nabidka')));
menu.addEventListener('click', (event) => {
  if (event.target.closest('a'))
    showMenu(false);
});

// --- the lesson and the intro --------------------------------------------------

// One view of main at a time: 'uvod', 'lekce' or 'napoveda'. What the
// help leaves starts at its top (main scrolls on a wide screen).
function showView(view) {
  if (helpShown && view !== 'napoveda')
    document.querySelector('main').scrollTop = 0;
  for (const id of ['uvod', 'lekce', 'napoveda'])
    $(id).hidden = id !== view;
  document.body.toggleAttribute('data-lekce', view === 'lekce');
  document.body.toggleAttribute('data-napoveda', view === 'napoveda');
  helpShown = view === 'napoveda';
}

function showTitle(lesson) {
  showView('lekce');
  $('nazev').textContent = `${lesson.code} ${lesson.program}`;
  let shows = lesson.shows;
  if (lesson.laterSibling)
    shows += ` (co se změnilo, ukazuje příklad <a href="#${lesson.laterSibling}">`
      + `${lesson.laterSibling}</a>)`;
  $('popis').innerHTML = shows;
  document.title = `${lesson.code} ${lesson.program} – ${TITLE}`;
}

function showIntro(unknown) {
  showView('uvod');
  const note = $('neznamy');
  note.hidden = unknown === null;
  if (unknown !== null)
    note.textContent = `Příklad „${unknown}“ tu není. Vyberte příklad z nabídky, nebo za znak #`
      + ' v adrese napište jméno programu nebo kód příkladu, třeba #inputguard nebo #C04c.';
  document.title = TITLE;
}

// The compiler's download as this browser needs it: without
// WebAssembly.Suspending the compiler brings the asyncify pass as well.
function showCompilerSize() {
  const bytes = typeof WebAssembly.Suspending === 'function' ? compilerSize.jspi
    : compilerSize.asyncify;
  $('velikost-prekladace').textContent = `asi ${Math.max(1, Math.round(bytes / 1e6))} MB`;
}

// --- the help ------------------------------------------------------------------

const help = $('napoveda');
const HELP = 'napoveda';

// The help's part that the address names: the help itself, or an element
// inside it with that id; null where the address names no part of it.
function helpPart(name) {
  if (name === HELP)
    return help;
  const part = name.startsWith(`${HELP}-`) ? document.getElementById(name) : null;
  return part && help.contains(part) ? part : null;
}

// The help, its link back to what was shown, and the part asked for in
// view and focused (marked while it is not the whole help); at once, for
// a route to the help starts no program.
function showHelp(part) {
  showView('napoveda');
  const back = $('napoveda-zpet');
  back.href = shown ? `#${shown.program}` : '#';
  back.textContent = shown ? `Zpět na příklad ${shown.program}` : 'Zpět na úvod';
  document.title = `Nápověda – ${TITLE}`;
  for (const marked of help.querySelectorAll('[data-odkazano]'))
    marked.removeAttribute('data-odkazano');
  if (part !== help)
    part.setAttribute('data-odkazano', '');
  if (!part.hasAttribute('tabindex'))
    part.tabIndex = -1;
  part.focus({preventScroll: true});
  part.scrollIntoView({block: 'start'});
}

function route() {
  let name = location.hash.slice(1);
  try {
    name = decodeURIComponent(name);
  } catch {
    // a malformed escape stays as it was typed
  }
  const part = helpPart(name);
  const lesson = byName.get(name.toLowerCase()) ?? null;
  if (part || (lesson && lesson === shown && helpShown)) {
    if (part)
      showHelp(part);
    else
      showTitle(lesson);
    showMenu(false, 'next frame');
    return;
  }
  shown = lesson;
  if (lesson)
    showTitle(lesson);
  else
    showIntro(name === '' ? null : name);
  for (const listener of listeners)
    listener(lesson);
  showMenu(false, 'next frame');
}

export function start() {
  showCompilerSize();
  window.addEventListener('hashchange', route);
  route();
}
