// The page's modules bundled by esbuild into classic scripts (a page opened
// from file:// runs no module scripts): the page (page/main.mjs) with the
// run worker's script (runtime/worker.mjs) inside as text, the step
// worker's script (runtime/step-worker.mjs), which the page loads when a
// student first steps, and the editor (editor/codemirror.mjs), which the
// page loads when a student first edits.
//
// The page's bundle gets three modules that the build makes:
//   course:lessons        the lessons' table (build-site.mjs);
//   course:run-worker     the text of the run worker's bundle;
//   course:compiler-size  what the compiler downloads ({jspi, asyncify}:
//                         bytes; pack.mjs's manifest).
// A circle among the page's own imports fails the build, and so does a
// global name that one of its files sets (window.<name> = ...): the files
// meet through imports only.
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const TARGET = 'es2022';

// A plugin that gives each name of `modules` ({name: {contents, loader}}).
function virtual(modules) {
  return {
    name: 'course-modules',
    setup(build) {
      build.onResolve({filter: /^course:/}, (args) => {
        if (!(args.path in modules))
          throw new Error(`no module ${args.path}`);
        return {path: args.path, namespace: 'course'};
      });
      build.onLoad({filter: /.*/, namespace: 'course'}, (args) => modules[args.path]);
    },
  };
}

// The first circle of imports among the bundle's own files, or null.
export function importCircle(metafile) {
  const own = (file) => !file.includes('node_modules') && !file.startsWith('course:');
  const state = new Map();  // file -> 'open' while its imports are walked, then 'done'
  const trail = [];
  function walk(file) {
    if (state.get(file) === 'done')
      return null;
    if (state.get(file) === 'open')
      return [...trail.slice(trail.indexOf(file)), file];
    state.set(file, 'open');
    trail.push(file);
    for (const imported of metafile.inputs[file]?.imports ?? []) {
      if (imported.external || !own(imported.path))
        continue;
      const circle = walk(imported.path);
      if (circle)
        return circle;
    }
    trail.pop();
    state.set(file, 'done');
    return null;
  }
  for (const file of Object.keys(metafile.inputs).filter(own)) {
    const circle = walk(file);
    if (circle)
      return circle;
  }
  return null;
}

// The first own file of the bundle that sets a name of window, or null.
export function globalName(metafile) {
  const sets = /\bwindow\.([A-Za-z_$][\w$]*)\s*=(?!=)/;
  for (const file of Object.keys(metafile.inputs)) {
    if (file.includes('node_modules') || file.startsWith('course:'))
      continue;
    const found = sets.exec(fs.readFileSync(file, 'utf8'));
    if (found)
      return `${file} sets window.${found[1]}`;
  }
  return null;
}

// The bundles, made by esbuild (the module) with the npm packages of the
// folder modules.
export function bundler(esbuild, modules) {
  async function bundle(options) {
    const result = await esbuild.build({
      nodePaths: [modules],
      bundle: true,
      format: 'iife',
      platform: 'browser',
      target: TARGET,
      write: false,
      metafile: true,
      logLevel: 'warning',
      ...options,
    });
    const circle = importCircle(result.metafile);
    if (circle)
      throw new Error(`a circle of imports: ${circle.join(' -> ')}`);
    const global = globalName(result.metafile);
    if (global)
      throw new Error(`${global}: the page's files meet through imports, not globals`);
    return {text: result.outputFiles[0].text, metafile: result.metafile};
  }

  return {
    // The run worker's script, as text.
    async worker() {
      return (await bundle({entryPoints: [path.join(here, 'runtime', 'worker.mjs')]})).text;
    },

    // The step worker's script, as text (the page loads it at the first step).
    async stepWorker() {
      return (await bundle({entryPoints: [path.join(here, 'runtime', 'step-worker.mjs')],
        minifyWhitespace: true, minifySyntax: true})).text;
    },

    // The page's script: {text, metafile}.
    async page({lessons, compilerSize}) {
      const workerSource = await this.worker();
      return bundle({
        entryPoints: [path.join(here, 'page', 'main.mjs')],
        // Less to parse before the first prompt; the names stay, so that a
        // stack trace still reads.
        minifyWhitespace: true,
        minifySyntax: true,
        plugins: [virtual({
          'course:lessons': {contents: JSON.stringify(lessons), loader: 'json'},
          'course:run-worker': {contents: workerSource, loader: 'text'},
          'course:compiler-size': {contents: JSON.stringify(compilerSize), loader: 'json'},
        })],
      });
    },

    // The editor's script (CodeMirror), loaded when a student first edits.
    async editor() {
      return (await bundle({
        entryPoints: [path.join(here, 'editor', 'codemirror.mjs')],
        minify: true,
      })).text;
    },
  };
}
