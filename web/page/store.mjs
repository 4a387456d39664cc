// What the editor keeps in the browser's storage so that it outlives a
// reload: the student's edits of a lesson, one entry a lesson, the key
// "kurz.upravy." and the lesson's program, the value {path: edited text} of
// the files that differ from the lesson's own; and the switch "Kontrola
// chyb", the key "kurz.kontrola", "0" while it is off. Where the browser
// keeps nothing (storage turned off, or full), both last as long as the
// page.
const PREFIX = 'kurz.upravy.';
const CHECKING = 'kurz.kontrola';

// {path: text} of the lesson's program; {} where nothing is kept.
export function storedEdits(program) {
  try {
    const edits = JSON.parse(localStorage.getItem(PREFIX + program));
    if (!edits || typeof edits !== 'object')
      return {};
    return Object.fromEntries(Object.entries(edits).filter(([, text]) => typeof text === 'string'));
  } catch {
    return {};
  }
}

// Keeps edits ({path: text}); none removes the lesson's entry.
export function storeEdits(program, edits) {
  try {
    if (Object.keys(edits).length > 0)
      localStorage.setItem(PREFIX + program, JSON.stringify(edits));
    else
      localStorage.removeItem(PREFIX + program);
  } catch {
    // kept in the page only
  }
}

// Whether "Kontrola chyb" is on: on unless it was turned off.
export function storedChecking() {
  try {
    return localStorage.getItem(CHECKING) !== '0';
  } catch {
    return true;
  }
}

export function storeChecking(on) {
  try {
    if (on)
      localStorage.removeItem(CHECKING);
    else
      localStorage.setItem(CHECKING, '0');
  } catch {
    // kept in the page only
  }
}
