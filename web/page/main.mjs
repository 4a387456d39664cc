// The page's entry (bundled by esbuild into kurz.js): it wires the modules
// and does nothing else. A lesson that the router announces runs first, so
// that its program's script is asked for before the sources and the editor
// are built.
import * as editor from './editor.mjs';
import {showPane} from './layout.mjs';
import {programWasm, stepWasm} from './programs.mjs';
import * as router from './router.mjs';
import * as sources from './sources.mjs';
import * as stepping from './stepping.mjs';
import * as terminal from './terminal.mjs';

router.onLesson((lesson) => {
  if (lesson)
    terminal.start({program: lesson.program, version: 'původní',
      wasm: () => programWasm(lesson.program),
      step: () => stepping.start({lesson, version: 'původní',
        wasm: () => stepWasm(lesson.program)})});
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
