// The page's entry (bundled by esbuild into kurz.js): it wires the modules
// and starts the lesson's own runs, and does nothing else. A lesson that the
// router announces runs first, so that its program's script is asked for
// before the sources and the editor are built.
import * as editor from './editor.mjs';
import {showPane} from './layout.mjs';
import * as offline from './offline.mjs';
import {checkedWasm, programWasm, stepWasm} from './programs.mjs';
import * as router from './router.mjs';
import * as sources from './sources.mjs';
import * as stepping from './stepping.mjs';
import * as terminal from './terminal.mjs';

// The lesson's own program: "Spustit znovu" runs it as the course builds
// it, "Spustit s kontrolou" its checked build.
function runOriginal(lesson, checked) {
  terminal.start({program: lesson.program, version: 'původní', checked,
    wasm: () => (checked ? checkedWasm : programWasm)(lesson.program),
    again: () => runOriginal(lesson, false),
    withCheck: () => runOriginal(lesson, true),
    step: () => stepping.start({lesson, version: 'původní',
      wasm: () => stepWasm(lesson.program)})});
}

router.onLesson((lesson) => {
  if (lesson)
    runOriginal(lesson, false);
  else
    terminal.stop();
});
router.onLesson((lesson) => {
  if (lesson) {
    sources.showLesson(lesson);
    showPane('terminal');
  }
});
router.onLesson(editor.lessonShown);
router.start();
editor.start();
offline.start();
