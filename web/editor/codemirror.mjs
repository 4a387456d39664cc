// The editor of one source file, built on CodeMirror: esbuild bundles this
// module and the CodeMirror packages into one classic script
// (editor/codemirror.js), a data script (paths.mjs) whose value is
// {makeEditor}, which the page loads when the student first presses
// "Upravit". The rest of the editing (files, storage, the compiler) is
// page/editor.mjs's.
import {EditorState} from '@codemirror/state';
import {
  EditorView, drawSelection, highlightActiveLine, highlightActiveLineGutter,
  highlightSpecialChars, keymap, lineNumbers,
} from '@codemirror/view';
import {
  defaultKeymap, history, historyKeymap, indentWithTab, simplifySelection,
} from '@codemirror/commands';
import {
  HighlightStyle, bracketMatching, indentOnInput, indentUnit, syntaxHighlighting,
} from '@codemirror/language';
import {cpp} from '@codemirror/lang-cpp';
import {forEachDiagnostic, lintGutter, setDiagnostics} from '@codemirror/lint';
import {tags} from '@lezer/highlight';
import {DATA_EVENT} from '../paths.mjs';

// The colours of the read-only view (style.css), each at least 4.5:1 on
// white and on the current line's tint.
const colours = HighlightStyle.define([
  {tag: [tags.keyword, tags.modifier, tags.controlKeyword, tags.operatorKeyword,
    tags.processingInstruction], color: '#cf222e'},
  {tag: [tags.string, tags.character, tags.escape], color: '#0a3069'},
  {tag: [tags.comment, tags.lineComment, tags.blockComment], color: '#57606a', fontStyle: 'italic'},
  {tag: [tags.number, tags.bool, tags.null, tags.atom, tags.meta], color: '#0550ae'},
  {tag: [tags.typeName, tags.standard(tags.typeName),
    tags.function(tags.variableName), tags.definition(tags.function(tags.variableName))],
    color: '#6639ba'},
]);

const look = EditorView.theme({
  '&': {height: '100%', backgroundColor: '#fff'},
  '.cm-scroller': {fontFamily: 'var(--mono, monospace)', lineHeight: '1.35'},
  '.cm-gutters': {backgroundColor: '#f6f8fa', color: '#59636e', borderRight: '1px solid #d1d9e0'},
  '.cm-activeLine': {backgroundColor: '#f1f6fc'},
  '.cm-activeLineGutter': {backgroundColor: '#ddf4ff', color: '#1f2328'},
  '&.cm-focused': {outline: '2px solid #0b5cad', outlineOffset: '-2px'},
});

// Escape, and then Tab within two seconds, leaves the editor: Tab itself
// indents. CodeMirror's own Escape does so only without a selection.
function escape(view) {
  simplifySelection(view);
  view.setTabFocusMode(2000);
  return true;
}

// The course's indentation: four spaces; Shift-Tab takes it back.
function extensions(label, onChange) {
  return [
    lineNumbers(),
    highlightActiveLineGutter(),
    highlightSpecialChars(),
    history(),
    drawSelection(),
    indentOnInput(),
    bracketMatching(),
    highlightActiveLine(),
    syntaxHighlighting(colours),
    cpp(),
    indentUnit.of('    '),
    EditorState.tabSize.of(4),
    lintGutter(),
    keymap.of([{key: 'Escape', run: escape}, ...defaultKeymap, ...historyKeymap, indentWithTab]),
    look,
    EditorView.contentAttributes.of({
      'aria-label': label,
      tabindex: '0',  // focusable to every checker, not only to browsers
      spellcheck: 'false',
      autocorrect: 'off',
      autocapitalize: 'off',
    }),
    EditorView.updateListener.of((update) => {
      if (!update.docChanged)
        return;
      onChange(update.state.doc.toString());
      // Not now: no view may be changed while it updates.
      if (runMarks(update.state).length > 0)
        queueMicrotask(() => unmarkRun(update.view));
    }),
  ];
}

// The marks of a run (markRun) carry this source; the compiler's none.
const RUN = 'kontrola';

// The editor's marks as they stand now (moved with the edits since), those
// of a run or the others.
function marksNow(state, ofRun) {
  const list = [];
  forEachDiagnostic(state, (mark, from, to) => {
    if ((mark.source === RUN) === ofRun)
      list.push({...mark, from, to});
  });
  return list;
}

const runMarks = (state) => marksNow(state, true);

function unmarkRun(view) {
  if (runMarks(view.state).length > 0)
    view.dispatch(setDiagnostics(view.state, marksNow(view.state, false)));
}

// Column as the compiler counts it (bytes of UTF-8 from 1) to an offset of
// the line's text (UTF-16 units from 0).
function columnOffset(text, column) {
  const bytes = new TextEncoder().encode(text);
  const before = bytes.subarray(0, Math.max(0, Math.min(bytes.length, column - 1)));
  return new TextDecoder().decode(before).length;
}

// A place without a column is the line's first character that is not blank.
function place(doc, line, column) {
  const at = doc.line(Math.max(1, Math.min(doc.lines, line)));
  if (column === undefined)
    return at.from + /^\s*/.exec(at.text)[0].length;
  return at.from + Math.min(at.length, columnOffset(at.text, column));
}

// A run's mark covers its line from the first character that is not blank.
function lineRange(doc, line) {
  const from = place(doc, line);
  return {from, to: doc.lineAt(from).to};
}

// A mark covers the word at its place, or is a point at the line's end.
function markRange(doc, line, column) {
  const from = place(doc, line, column);
  const rest = doc.lineAt(from);
  const word = /^[\w.:]+|^./.exec(doc.sliceString(from, rest.to));
  return {from, to: word ? from + word[0].length : from};
}

// makeEditor({parent, text, label, onChange(text)}) -> an editor with
// text(), setText(text) (a change that undo takes back), mark([{line,
// column, severity, message}]) (the compiler's marks, in place of all
// before), markRun([{line, severity, message}]) (a checked run's findings,
// each marking its whole line, in place of a run's before, beside the
// compiler's; they go at the next change of the text, or mark()),
// moveTo(line, column) (the line scrolled to the middle of the view;
// without a column, to its first character that is not blank), focus() and
// destroy().
function makeEditor({parent, text, label, onChange}) {
  const view = new EditorView({
    parent,
    state: EditorState.create({doc: text, extensions: extensions(label, onChange)}),
  });
  return {
    view,
    text: () => view.state.doc.toString(),
    setText(next) {
      view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: next}});
    },
    mark(messages) {
      const doc = view.state.doc;
      view.dispatch(setDiagnostics(view.state, messages.map((m) => ({
        ...markRange(doc, m.line, m.column),
        severity: m.severity,
        message: m.message,
      }))));
    },
    markRun(findings) {
      const state = view.state;
      view.dispatch(setDiagnostics(state, [...marksNow(state, false), ...findings.map((m) => ({
        ...lineRange(state.doc, m.line),
        severity: m.severity,
        message: m.message,
        source: RUN,
      }))]));
    },
    moveTo(line, column) {
      const at = place(view.state.doc, line, column);
      view.dispatch({selection: {anchor: at}, effects: EditorView.scrollIntoView(at, {y: 'center'})});
      view.focus();
    },
    focus: () => view.focus(),
    destroy: () => view.destroy(),
  };
}

// The script's value, handed to the element that loaded it.
document.currentScript.dispatchEvent(new CustomEvent(DATA_EVENT, {detail: {makeEditor}}));
