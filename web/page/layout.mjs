// The layout's moving parts (style.css has the rest): on a narrow screen
// the lesson shows one pane at a time, chosen by the tabs "Terminál" and
// "Zdrojový kód", and "Paměť" while a program is stepped; the page's height
// is what the visual viewport leaves above a virtual keyboard; the arrow
// keys move between the tabs of each tab list (the panes' and the source's
// files').
//
//   showPane('terminal' | 'zdroj' | 'pamet')  the pane shown on a narrow
//                         screen (on a wide one all are, and nothing changes)
//   stepping(on)          the stepping layout: the memory pane and its tab
//   onPane(listener)      listener(pane) after each showPane()
const $ = (id) => document.getElementById(id);
const lessonView = $('lekce');
const paneTabs = {terminal: $('na-terminal'), zdroj: $('na-zdroj'), pamet: $('na-pamet')};
const listeners = [];

export function showPane(pane) {
  lessonView.setAttribute('data-pohled', pane);
  for (const [name, tab] of Object.entries(paneTabs)) {
    tab.setAttribute('aria-selected', String(name === pane));
    tab.tabIndex = name === pane ? 0 : -1;
  }
  for (const listener of listeners)
    listener(pane);
}

export function onPane(listener) {
  listeners.push(listener);
}

export function stepping(on) {
  lessonView.toggleAttribute('data-krokovani', on);
  paneTabs.pamet.hidden = !on;
  if (!on && lessonView.getAttribute('data-pohled') === 'pamet')
    showPane('terminal');
}

for (const [name, tab] of Object.entries(paneTabs))
  tab.addEventListener('click', () => showPane(name));

// The arrow keys move between the tabs of a tab list, and choose the tab.
function arrowKeys(list) {
  list.addEventListener('keydown', (event) => {
    const step = {ArrowRight: 1, ArrowLeft: -1}[event.key];
    const tabs = [...list.children].filter((tab) => !tab.hidden);
    const at = tabs.indexOf(document.activeElement);
    if (!step || at < 0)
      return;
    event.preventDefault();
    const next = tabs[(at + step + tabs.length) % tabs.length];
    next.focus();
    next.click();
  });
}
arrowKeys(document.querySelector('.pohledy'));
arrowKeys($('soubory'));

// Above a virtual keyboard that does not shrink the page (iOS), the page
// takes the height that is still visible (--vyska, style.css).
if (window.visualViewport) {
  const view = window.visualViewport;
  view.addEventListener('resize', () => {
    if (Math.abs(view.scale - 1) < 0.01 && view.height < window.innerHeight - 1)
      document.documentElement.style.setProperty('--vyska', `${view.height}px`);
    else
      document.documentElement.style.removeProperty('--vyska');
  });
}
