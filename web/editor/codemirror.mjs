// The editor of one source file, built on CodeMirror: esbuild bundles this
// module and the CodeMirror packages into one classic script
// (editor/codemirror.js), a data script (paths.mjs) whose value is
// {makeEditor}, which the page loads when the student first presses
// "Upravit". The rest of the editing (files, storage, the compiler) is
// page/editor.mjs's.
//
// Beside the editing itself: CodeMirror's search and replace (Ctrl+F),
// its texts in Czech; Ctrl+Enter (Cmd+Enter) for "Přeložit a spustit";
// the colours of editor/editor.css, light or dark; the caret kept in view
// with two lines on each side, also when the editor gets smaller.
import {EditorState} from '@codemirror/state';
import {
  EditorView, drawSelection, highlightActiveLine, highlightActiveLineGutter,
  highlightSpecialChars, keymap, lineNumbers,
} from '@codemirror/view';
import {
  defaultKeymap, history, historyKeymap, indentWithTab, isolateHistory, simplifySelection,
} from '@codemirror/commands';
import {
  HighlightStyle, bracketMatching, indentOnInput, indentUnit, syntaxHighlighting,
} from '@codemirror/language';
import {cpp} from '@codemirror/lang-cpp';
import {forEachDiagnostic, lintGutter, setDiagnostics} from '@codemirror/lint';
import {search, searchKeymap} from '@codemirror/search';
import {tags} from '@lezer/highlight';
import {DATA_EVENT} from '../paths.mjs';

// The editor's colours are editor.css's custom properties (--editor-*),
// light or dark as the system's scheme is: here only which part takes
// which.
const colours = HighlightStyle.define([
  {tag: [tags.keyword, tags.modifier, tags.controlKeyword, tags.operatorKeyword,
    tags.processingInstruction], color: 'var(--editor-keyword)'},
  {tag: [tags.string, tags.character, tags.escape], color: 'var(--editor-string)'},
  {tag: [tags.comment, tags.lineComment, tags.blockComment], color: 'var(--editor-comment)',
    fontStyle: 'italic'},
  {tag: [tags.number, tags.bool, tags.null, tags.atom, tags.meta], color: 'var(--editor-number)'},
  {tag: [tags.typeName, tags.standard(tags.typeName),
    tags.function(tags.variableName), tags.definition(tags.function(tags.variableName))],
    color: 'var(--editor-type)'},
]);

const SELECTION = 'var(--editor-selection)';
const look = EditorView.theme({
  '&': {height: '100%', backgroundColor: 'var(--editor-back)', color: 'var(--editor-text)'},
  '.cm-scroller': {fontFamily: 'var(--mono, monospace)', lineHeight: '1.35'},
  '.cm-content': {caretColor: 'var(--editor-text)'},
  '.cm-cursor, .cm-dropCursor': {borderLeftColor: 'var(--editor-text)', borderLeftWidth: '2px'},
  '.cm-selectionBackground, .cm-content ::selection': {background: SELECTION},
  '&.cm-focused > .cm-scroller > .cm-selectionLayer .cm-selectionBackground': {background: SELECTION},
  '.cm-gutters': {backgroundColor: 'var(--editor-gutter-back)', color: 'var(--editor-gutter-text)',
    borderRight: '1px solid var(--editor-border)'},
  '.cm-activeLine': {backgroundColor: 'var(--editor-current)'},
  '.cm-activeLineGutter': {backgroundColor: 'var(--editor-current-gutter)', color: 'var(--editor-text)'},
  '.cm-matchingBracket, &.cm-focused .cm-matchingBracket': {backgroundColor: 'var(--editor-bracket)',
    outline: '1px solid var(--editor-gutter-text)'},
  '&.cm-focused': {outline: '2px solid var(--editor-focus)', outlineOffset: '-2px'},
  '.cm-panels': {backgroundColor: 'var(--editor-gutter-back)', color: 'var(--editor-text)'},
  '.cm-panels-top': {borderBottom: '1px solid var(--editor-border)'},
  '.cm-panel.cm-search label': {fontSize: '100%'},
  '.cm-textfield, .cm-button': {fontSize: '100%', color: 'var(--editor-text)'},
  '.cm-textfield': {backgroundColor: 'var(--editor-back)', border: '1px solid var(--editor-gutter-text)'},
  '.cm-button': {backgroundImage: 'none', backgroundColor: 'var(--editor-back)',
    border: '1px solid var(--editor-gutter-text)', borderRadius: '4px'},
  '.cm-searchMatch': {backgroundColor: 'var(--editor-match)',
    outline: '1px solid var(--editor-gutter-text)'},
  '.cm-searchMatch.cm-searchMatch-selected': {backgroundColor: 'var(--editor-match-selected)'},
  '.cm-tooltip': {backgroundColor: 'var(--editor-gutter-back)', color: 'var(--editor-text)',
    border: '1px solid var(--editor-border)'},
}, {dark: false});

// The texts that CodeMirror shows or announces, in Czech (the search
// panel, its announcements, the lint marks).
const czech = EditorState.phrases.of({
  'Find': 'Hledat',
  'Replace': 'Nahradit',
  'next': 'další',
  'previous': 'předchozí',
  'all': 'vybrat vše',
  'match case': 'velikost písmen',
  'regexp': 'regulární výraz',
  'by word': 'celá slova',
  'replace': 'nahradit',
  'replace all': 'nahradit vše',
  'close': 'zavřít',
  'current match': 'Nalezený výskyt',
  'on line': 'na řádku',
  'replaced $ matches': 'Počet nahrazených výskytů: $',
  'replaced match on line $': 'Nahrazen výskyt na řádku $',
  'Go to line': 'Přejít na řádek',
  'go': 'přejít',
  'Diagnostics': 'Hlášení',
  'No diagnostics': 'Žádná hlášení',
  'Control character': 'Řídicí znak',
  'Selection deleted': 'Výběr smazán',
});

// While the editor has the focus, its caret keeps two lines of the code
// above it and two below in view (and so the page: CodeMirror scrolls
// every scroller around it): when the student types, and when the editor
// gets smaller, as when a phone's keyboard opens.
function keepsCaretInView() {
  return EditorView.scrollMargins.of((view) => {
    const margin = Math.min(2.5 * view.defaultLineHeight, view.scrollDOM.clientHeight / 3);
    return {top: margin, bottom: margin};
  });
}

// (The focus, not view.hasFocus: a window that lost its own focus while
// it shrank still has the editor's.)
function followResize(view) {
  let height = view.scrollDOM.clientHeight;
  const observer = new ResizeObserver(() => {
    const now = view.scrollDOM.clientHeight;
    if (now < height && view.root.activeElement === view.contentDOM)
      view.dispatch({effects: EditorView.scrollIntoView(view.state.selection.main.head)});
    height = now;
  });
  observer.observe(view.scrollDOM);
  return observer;
}

// Escape, and then Tab within two seconds, leaves the editor: Tab itself
// indents. CodeMirror's own Escape does so only without a selection.
function escape(view) {
  simplifySelection(view);
  view.setTabFocusMode(2000);
  return true;
}

// The course's indentation: four spaces; Shift-Tab takes it back.
// Ctrl+Enter (Cmd+Enter on a Mac) calls onRun, in place of CodeMirror's
// own (a new line); Ctrl+F opens the search.
function extensions(label, onChange, onRun) {
  const run = () => {
    onRun();
    return true;
  };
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
    search({top: true}),
    keymap.of([{key: 'Mod-Enter', run, preventDefault: true}, ...searchKeymap,
      {key: 'Escape', run: escape}, ...defaultKeymap, ...historyKeymap, indentWithTab]),
    look,
    czech,
    keepsCaretInView(),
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

// makeEditor({parent, text, label, onChange(text), onRun()}) -> an editor with
// text(), setText(text) (a change of its own that undo takes back), mark([{line,
// column, severity, message}]) (the compiler's marks, in place of all
// before), markRun([{line, severity, message}]) (a checked run's findings,
// each marking its whole line, in place of a run's before, beside the
// compiler's; they go at the next change of the text, or mark()),
// moveTo(line, column) (the line scrolled to the middle of the view;
// without a column, to its first character that is not blank), focus() and
// destroy().
function makeEditor({parent, text, label, onChange, onRun}) {
  const view = new EditorView({
    parent,
    state: EditorState.create({doc: text, extensions: extensions(label, onChange, onRun)}),
  });
  const resizes = followResize(view);
  return {
    view,
    text: () => view.state.doc.toString(),
    setText(next) {
      view.dispatch({changes: {from: 0, to: view.state.doc.length, insert: next},
        annotations: isolateHistory.of('full')});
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
    destroy() {
      resizes.disconnect();
      view.destroy();
    },
  };
}

// The script's value, handed to the element that loaded it.
document.currentScript.dispatchEvent(new CustomEvent(DATA_EVENT, {detail: {makeEditor}}));
