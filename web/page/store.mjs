// The student's edits of a lesson, kept in the browser's storage so that
// they outlive a reload: one entry a lesson, the key "kurz.upravy." and the
// lesson's program, the value {path: edited text} of the files that differ
// from the lesson's own. Where the browser keeps nothing (storage turned
// off, or full), edits last as long as the page.
const PREFIX = 'kurz.upravy.';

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
