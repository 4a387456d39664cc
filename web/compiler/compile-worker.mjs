// The page's compiler worker: a classic Blob worker whose script is this
// module bundled with clang (pack.mjs). It lives as long as the page.
//
// Messages from the page:
//   {load: {gzip: {name: bytes}}}: the compiler's files, gzip-compressed;
//     answered {ready: true} once clang is ready (or {error: "text"});
//   {binaryen: "script"}: binaryen's script, for programs that the asyncify
//     pass must make;
//   {id, compile: {files, asyncify}}: answered {id, ok, messages, wasm}
//     (wasm an ArrayBuffer, or null), or {id, error: "text"}.
import {runClang} from '@yowasp/clang';
import {createToolchain} from './toolchain.mjs';


function fromBase64(text) {
  const binary = atob(text);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; i++)
    bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// library: {headers, objects: {unit: base64}}; sourceOptions: {path: [option]}.
export function startCompiler(library, sourceOptions) {
  const objects = {};
  for (const [unit, text] of Object.entries(library.objects))
    objects[unit] = fromBase64(text);
  let gotBinaryen;
  const binaryen = new Promise((resolve) => { gotBinaryen = resolve; });
  const toolchain = createToolchain({
    runClang, library: {headers: library.headers, objects}, sourceOptions,
    loadBinaryen: () => binaryen,
  });

  async function load(gzip) {
    Object.assign(self.kurzSoubory, gzip);
    try {
      await runClang(null, {}, {fetchProgress: () => {}});
    } finally {
      self.kurzSoubory = {};  // clang keeps what it needs
    }
  }

  self.onmessage = async ({data}) => {
    if (data.load) {
      try {
        await load(data.load.gzip);
        self.postMessage({ready: true});
      } catch (error) {
        self.postMessage({error: String(error && error.message || error)});
      }
    } else if (typeof data.binaryen === 'string') {
      (0, eval)(data.binaryen);
      gotBinaryen(await self.kurzBinaryen);
    } else if (data.compile) {
      compiles = compiles.then(() => compile(data.id, data.compile));
    }
  };

  // One compile after another, in the order asked.
  let compiles = Promise.resolve();
  async function compile(id, {files, asyncify}) {
    try {
      const result = await toolchain.compileLesson(files, {asyncify});
      const wasm = result.wasm ? result.wasm.slice().buffer : null;
      self.postMessage({id, ok: result.ok, messages: result.messages, wasm}, wasm ? [wasm] : []);
    } catch (error) {
      self.postMessage({id, error: String(error && error.message || error)});
    }
  }
}
