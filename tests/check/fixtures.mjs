// The fixtures of faults.json: each an edit of a lesson, as a student types it.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
export const FAULTS = JSON.parse(fs.readFileSync(path.join(here, 'faults.json'), 'utf8'));

// The edits applied to a lesson's text: in the first line that contains
// `text`, `part` (at text.lastIndexOf(part); '' is the place just after
// text) becomes `typed`.
export function applyEdits(source, edits) {
  const lines = source.split('\n');
  for (const {text, part, typed} of edits) {
    const k = lines.findIndex((line) => line.includes(text));
    if (k < 0)
      throw new Error(`no line contains ${JSON.stringify(text)}`);
    const at = lines[k].indexOf(text) + text.lastIndexOf(part);
    lines[k] = lines[k].slice(0, at) + typed + lines[k].slice(at + part.length);
  }
  return lines.join('\n');
}

// The files ({path, text}) of the fixture's lesson (its folder's .cpp and
// .h, paths from the project's root, under source), its edits applied
// unless edited is false.
export function lessonFiles(source, fault, edited = true) {
  const folder = path.dirname(fault.file);
  return fs.readdirSync(path.join(source, folder)).filter((name) => /\.(cpp|h)$/.test(name))
    .map((name) => {
      const file = `${folder}/${name}`;
      const text = fs.readFileSync(path.join(source, file), 'utf8');
      return {path: file, text: edited && file === fault.file ? applyEdits(text, fault.edits) : text};
    });
}

// What a checked run of the fixture must report: {text, file, line}.
export const expected = (fault) => ({text: fault.page, file: fault.file, line: fault.line});

// Two values as JSON, whatever the order of their objects' keys (a
// WebDriver may reorder them).
export function same(a, b) {
  const sorted = (value) => (value && typeof value === 'object' && !Array.isArray(value)
    ? Object.fromEntries(Object.keys(value).sort().map((k) => [k, sorted(value[k])]))
    : Array.isArray(value) ? value.map(sorted) : value);
  return JSON.stringify(sorted(a)) === JSON.stringify(sorted(b));
}
