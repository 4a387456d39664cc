// The compiler's test page, for its browser test and its benchmark: the
// page-side client (web/compiler/client.mjs) and the runtime's
// (web/runtime/run.mjs) bundled as the page's bundle has them, with
// course:compiler-size from the compiler's manifest and course:run-worker
// bundled from web/runtime/worker.mjs, beside a copy of a site's compiler/
// folder. window.zkouska holds the client, compile(files, options) (the
// client's options: {check} for the checked build), whose program comes
// back as base64 text (WebDriver carries JSON only) and is kept, and
// run(lines), which runs the last program so, sending a line each time it
// waits and the end of input once the lines are out: {output, waits,
// notes, ms (from the start to the end), status or failure (and check)}.
//
//   testPage(esbuild, site, folder) -> the page's file:// address
//   serve(folder) -> a started http.Server of the folder on 127.0.0.1
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import {fileURLToPath, pathToFileURL} from 'node:url';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..', '..', 'web');

export async function testPage(esbuild, site, folder) {
  fs.cpSync(path.join(site, 'compiler'), path.join(folder, 'compiler'), {recursive: true});
  const manifest = fs.readFileSync(path.join(folder, 'compiler', 'manifest.json'), 'utf8');
  const runWorker = await esbuild.build({
    entryPoints: [path.join(web, 'runtime', 'worker.mjs')],
    bundle: true, format: 'iife', platform: 'browser', target: 'es2022', write: false,
    logLevel: 'warning',
  });
  const virtual = {
    'course:compiler-size': {contents: manifest, loader: 'json'},
    'course:run-worker': {contents: runWorker.outputFiles[0].text, loader: 'text'},
  };
  await esbuild.build({
    stdin: {
      contents: `import * as compiler from ${JSON.stringify(path.join(web, 'compiler', 'client.mjs'))};
        import {startProgram} from ${JSON.stringify(path.join(web, 'runtime', 'run.mjs'))};
        let last = null;
        window.zkouska = {
          compiler,
          run: (lines) => new Promise((resolve) => {
            let output = '', waits = 0;
            const notes = [];
            const left = lines.slice();
            const started = performance.now();
            const run = startProgram(last, {
              output(text) { output += text; },
              note(found) { notes.push(found); },
              waiting() {
                waits++;
                if (left.length > 0)
                  run.send(left.shift() + '\\n');
                else
                  run.end();
              },
              ended(result) { resolve({output, waits, notes, ms: performance.now() - started, ...result}); },
            });
          }),
          async compile(files, options = {}) {
            const started = performance.now();
            let result;
            try {
              result = await compiler.compile(files, options);
            } catch (error) {
              return {ok: false, messages: 'compile() failed: ' + error.message, wasm: null};
            }
            let wasm = null;
            last = result.wasm;
            if (result.wasm) {
              const bytes = new Uint8Array(result.wasm);
              let binary = '';
              for (let i = 0; i < bytes.length; i += 8192)
                binary += String.fromCharCode(...bytes.subarray(i, i + 8192));
              wasm = btoa(binary);
            }
            return {ok: result.ok, messages: result.messages, wasm, ms: performance.now() - started};
          },
        };`,
      resolveDir: web,
    },
    bundle: true, format: 'iife', platform: 'browser', target: 'es2022',
    outfile: path.join(folder, 'zkouska.js'), logLevel: 'warning',
    plugins: [{name: 'course', setup(build) {
      build.onResolve({filter: /^course:/}, (args) => ({path: args.path, namespace: 'course'}));
      build.onLoad({filter: /.*/, namespace: 'course'}, (args) => virtual[args.path]);
    }}],
  });
  fs.writeFileSync(path.join(folder, 'index.html'), '<!DOCTYPE html>\n<html lang="cs"><head>'
    + '<meta charset="utf-8"><title>Překladač</title><script src="zkouska.js"></script></head>'
    + '<body></body></html>\n');
  return pathToFileURL(path.join(folder, 'index.html')).href;
}

// A static server of the folder on a free port of 127.0.0.1; scripts go
// out without a charset, as most servers send them.
export function serve(folder) {
  const types = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript'};
  const server = http.createServer((request, response) => {
    const file = path.join(folder, decodeURIComponent(new URL(request.url, 'http://x').pathname));
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': types[path.extname(file)] ?? 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}
