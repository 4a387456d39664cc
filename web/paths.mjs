// Where the site keeps its data, and the shape of a data script: the one
// place that the site's build (node) and the page agree on both.
//
// A page opened from file:// may load scripts but not read files, so each
// piece of data the page loads when it needs it (a highlighted source, a
// lesson's program, a part of the compiler, the editor) is a classic script
// that hands its value to the element that loaded it:
//
//   document.currentScript.dispatchEvent(new CustomEvent('kurz-data', {detail: VALUE}))
//
// and defines no name of its own (page/scripts.mjs loads it).

export const DATA_EVENT = 'kurz-data';

// The script of one source file of the lessons, highlighted.
export function sourceScript(path) {
  return `sources/${path.replace(/\//g, '_')}.js`;
}

// The script of a lesson's program, compiled when the site was built.
export function programScript(program) {
  return `programs/${program}.js`;
}

// The script of a lesson's program built for stepping (-O0 -g, with the
// step hooks), compiled when the site was built.
export function stepScript(program) {
  return `programs/${program}.krok.js`;
}

// The script of a lesson's checked build (the address and
// undefined-behaviour checks, ../compiler/toolchain.mjs), compiled when the
// site was built.
export function checkScript(program) {
  return `programs/${program}.kontrola.js`;
}

// The script of the step worker (runtime/step-worker.mjs, bundled), as
// text: loaded when a student first steps.
export const STEP_WORKER_SCRIPT = 'step-worker.js';

// The folder of the compiler's scripts (pack.mjs writes them).
export const COMPILER_FOLDER = 'compiler/';

// The service worker's script, at the site's root so that its scope is the
// site's folder (offline/site.mjs writes it, page/offline.mjs registers it).
export const SERVICE_WORKER = 'service-worker.js';

// A data script whose value is the JavaScript expression `expression`
// (JSON text, say).
export function dataScript(expression) {
  return `document.currentScript.dispatchEvent(new CustomEvent(${JSON.stringify(DATA_EVENT)}, `
    + `{detail: ${expression}}));\n`;
}
