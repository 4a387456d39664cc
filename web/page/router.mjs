// Which lesson the page shows: the address (index.html#<program> or
// #<code>, in any case), the menu (opened and closed by the header's
// "Příklady" on a narrow screen, the current lesson marked and scrolled into
// its view), the lesson's title, the intro and its note about an unknown
// name.
//
//   onLesson(listener)   listener(lesson or null) at every route, in the
//                        order subscribed (main.mjs subscribes the
//                        terminal first)
//   current()            the lesson shown, or null
//   start()              routes the address now and at each change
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
    if (shown && link.getAttribute('href') === `#${shown.program}`) {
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

function showTitle(lesson) {
  $('uvod').hidden = true;
  $('lekce').hidden = false;
  document.body.setAttribute('data-lekce', '');
  $('nazev').textContent = `${lesson.code} ${lesson.program}`;
  let shows = lesson.shows;
  if (lesson.laterSibling)
    shows += ` (rozdíly proti tomuto příkladu ukazuje <a href="#${lesson.laterSibling}">`
      + `${lesson.laterSibling}</a>)`;
  $('popis').innerHTML = shows;
  document.title = `${lesson.code} ${lesson.program} – ${TITLE}`;
}

function showIntro(unknown) {
  $('lekce').hidden = true;
  $('uvod').hidden = false;
  document.body.removeAttribute('data-lekce');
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

function route() {
  let name = location.hash.slice(1);
  try {
    name = decodeURIComponent(name);
  } catch {
    // a malformed escape stays as it was typed
  }
  const lesson = byName.get(name.toLowerCase()) ?? null;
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
