// The page's C++ toolchain: clang and wasm-ld for wasm32-wasi, run as
// WebAssembly (npm @yowasp/clang), with the flags of the course's CMake
// targets, which come as data (flags.json, written by CMake):
//   {common: [...], lesson: [...], sources: {path: [...]}, units: {whole:
//   [...], ifUsed: [...]}}
// common: every unit's (the input library's too); lesson: a lesson's own
// units' beyond those; sources: a source's own beyond those; units: the
// input library's units (cmake/InputUnits.cmake), those every program
// links whole and those it links where it uses a name of them. The same
// module compiles in node (the site's lessons, the tests, the library's
// objects at build time) and in the page's compiler worker (bundled).
//
// A lesson is compiled against the input library compiled beforehand into
// objects: a student's compile is then only the lesson's own units and the
// link. Every program ends instrumented (../runtime/instrument.mjs), as
// the page's runtime runs it.
//
// The build for stepping ({debug: true}) compiles the lesson at -O0 with
// DWARF 4 and links the input library's debug objects; its hooks are put in
// (../debug/hooks.mjs) before the asyncify pass and instrument(), and the
// debug info travels in the program's custom section kurz.debug
// (../debug/info.mjs).
//
// The checked build ({check: true}) compiles the lesson with the address
// and undefined-behaviour checks and links the input library's checked
// objects and the checks' runtime (../check/runtime.c); its calls are
// marked (../check/calls.mjs) before the asyncify pass and instrument(),
// and what the page needs of its DWARF travels in the custom section
// kurz.check (../check/info.mjs).
import {addHooks} from '../debug/hooks.mjs';
import {appendInfo} from '../debug/info.mjs';
import {instrument} from '../runtime/instrument.mjs';
import {EXPORTED, markCalls} from '../check/calls.mjs';
import {appendCheckInfo} from '../check/info.mjs';

// -O2, as the default build: -O1 or -O3 change neither the compile's time
// nor the program's size here (the C library's code is most of it).
export const OPTIMISATION = ['-O2'];
// The build for stepping: no optimisation, so that every variable lives in
// the frame and every statement has its own code; DWARF 4, which
// ../debug/dwarf.mjs reads.
export const DEBUG_OPTIMISATION = ['-O0', '-g', '-gdwarf-4'];
// The library's debug and checked objects are kept beside its -O2 ones,
// under these names: library.objects[`debug/${unit}`], [`check/${unit}`],
// and the checks' runtime as check/runtime.
const debugObject = (unit) => `debug/${unit}`;
const checkObject = (unit) => `check/${unit}`;
const CHECK_RUNTIME = 'check/runtime';
// The stack first, so that a stack overflow traps instead of overwriting
// the program's data; a program gets at most 256 MB of memory. printf and
// scanf know long double only from a library of their own.
export const STACK_SIZE = 1048576;
const MEMORY_FLAGS = [`-Wl,-z,stack-size=${STACK_SIZE}`, '-Wl,--max-memory=268435456',
  '-lc-printscan-long-double'];
export const LINK_FLAGS = ['-Wl,--stack-first', ...MEMORY_FLAGS];

// The checked build. -O1, for speed: a checked run takes 0.8 to 3.6 times
// as long as the plain -O2 build's (commondivisor, loops over arrays; -O0
// takes 7 to 18 times, -O2 no less than -O1), and the null check of the
// undefined-behaviour checks keeps a write through nullptr that the
// optimiser would make a bare trap. The debug info names lines, functions
// and arrays (../check/info.mjs).
export const CHECK_OPTIMISATION = ['-O1', '-g', '-gdwarf-4'];
// Every check ends the program, but signed overflow (below). Not checked:
// a float converted out of an integer's range (the plain build gives some
// value, and a lesson's run must stay as it is), float division by zero
// (defined: infinity), object layouts by RTTI (vptr, function).
export const CHECK_FLAGS = [
  '-fsanitize=address,null,alignment,integer-divide-by-zero,shift-exponent,return,unreachable,'
    + 'vla-bound,bool,enum,builtin,pointer-overflow',
  '-fno-sanitize-recover=all', '-fsanitize-address-use-after-return=never'];
// The course builds lessons with -fwrapv: a signed overflow wraps, and the
// lessons' counters count on it. The checked build keeps -fwrapv, so its
// arithmetic is the lesson's, and adds the signed overflow check, which
// this clang makes under -fwrapv too, with a handler that notes the first
// wrap and returns: the program goes on with the wrapped value.
const WRAP = '-fwrapv';
const CHECK_WRAP = ['-fsanitize=signed-integer-overflow', '-fsanitize-recover=signed-integer-overflow'];
// The checked program's memory (../check/runtime.c): the shadow below 32
// MiB, the data from there, the stack above the data (calls.mjs checks its
// pointer); runtime.c's check_pc and check_site exported for calls.mjs.
const CHECK_LINK = ['-Wl,--no-stack-first', '-Wl,--global-base=33554432', ...MEMORY_FLAGS,
  ...EXPORTED.map((name) => `-Wl,--export=${name}`)];
const RUNTIME_FLAGS = ['-x', 'c', '-std=c17', '-O2', '-fno-delete-null-pointer-checks', '-Wall', '-Wextra'];
// The input library's units, by their names without .cpp, as flags.json
// gives them: every unit, and whether a program links it whole.
const libraryUnits = (flags) => [...flags.units.whole, ...flags.units.ifUsed];
const linkedIfUsed = (flags, unit) => flags.units.ifUsed.includes(unit);

const PROGRAM = 'program.wasm';
// The imports that wait: the read of standard input, and the stop of a step.
const ASYNC_IMPORTS = ['wasi_snapshot_preview1.fd_read'];
const ASYNC_IMPORTS_DEBUG = [...ASYNC_IMPORTS, 'debug.pause'];
const decoder = () => new TextDecoder();

// {"a/b.cpp": text} as the nested folders runClang takes.
function tree(files) {
  const root = {};
  for (const [path, content] of Object.entries(files)) {
    const parts = path.split('/');
    let folder = root;
    for (const part of parts.slice(0, -1))
      folder = folder[part] ??= {};
    folder[parts.at(-1)] = content;
  }
  return root;
}

// Runs clang; resolves to {ok, messages, files} where messages are clang's
// standard output and error as it wrote them.
async function clang(runClang, args, files) {
  let messages = '';
  const stdout = decoder(), stderr = decoder();
  const options = {
    stdout: (bytes) => { if (bytes) messages += stdout.decode(bytes, {stream: true}); },
    stderr: (bytes) => { if (bytes) messages += stderr.decode(bytes, {stream: true}); },
    decodeASCII: false,
  };
  try {
    const out = await runClang(['clang++', ...args], tree(files), options);
    return {ok: true, messages, files: out};
  } catch (error) {
    if (error && typeof error.code === 'number')  // clang ended with a status
      return {ok: false, messages, files: null};
    throw error;
  }
}

// The input library (input/*.h and input/*.cpp: {path: text}) compiled into
// objects: resolves to {headers: {path: text}, objects: {name: bytes}},
// each unit's -O2 object under its name, its debug object under
// debug/<unit>, its checked object under check/<unit>; and runtime (the
// text of ../check/runtime.c) as check/runtime.
export async function compileLibrary(runClang, sources, flags, runtime) {
  const units = libraryUnits(flags).map((unit) => `input/${unit}.cpp`);
  for (const unit of units)
    if (!(unit in sources))
      throw new Error(`the input library has no ${unit}`);
  const headers = {}, objects = {};
  for (const [path, text] of Object.entries(sources))
    if (path.endsWith('.h'))
      headers[path] = text;
  const builds = [[OPTIMISATION, (unit) => unit], [DEBUG_OPTIMISATION, debugObject],
    [[...CHECK_OPTIMISATION, ...CHECK_FLAGS], checkObject]];
  for (const [optimisation, nameOf] of builds) {
    const result = await clang(runClang,
      [...flags.common, ...optimisation, '-Iinput', '-c', ...units], sources);
    if (!result.ok || result.messages !== '')
      throw new Error(`the input library does not compile cleanly:\n${result.messages}`);
    for (const unit of libraryUnits(flags))
      objects[nameOf(unit)] = result.files[`${unit}.o`];
  }
  const checks = await clang(runClang, [...RUNTIME_FLAGS, '-c', 'runtime.c', '-o', 'runtime.o'],
    {'runtime.c': runtime});
  if (!checks.ok || checks.messages !== '')
    throw new Error(`the checks' runtime does not compile cleanly:\n${checks.messages}`);
  objects[CHECK_RUNTIME] = checks.files['runtime.o'];
  return {headers, objects};
}

// A link error names the temporary object that clang made of a unit
// ("/tmp/C04c-62bf3f.o"): named instead by the unit's own file.
export function nameUnits(messages, sources) {
  const byStem = new Map();
  for (const path of sources)
    byStem.set(path.split('/').at(-1).replace(/\.[^.]*$/, ''), path);
  return messages.replace(/\/tmp\/([^\s/:()]+)-[0-9a-f]{6}\.o\b/g,
    (whole, stem) => byStem.get(stem) ?? whole);
}

// The flags of the sources beyond the lesson's (flags.sources: {path: [flag]}).
function flagsOf(sources, sourceFlags) {
  const sets = sources.map((path) => JSON.stringify(sourceFlags[path] ?? []));
  if (new Set(sets).size > 1)
    throw new Error(`the units ${sources.join(', ')} have different options: compile them apart`);
  return JSON.parse(sets[0] ?? '[]');
}

// A toolchain for lessons:
//   runClang: @yowasp/clang's runClang;
//   library: what compileLibrary gave;
//   flags: {common, lesson, sources}, as above;
//   loadBinaryen: () => a promise of binaryen's module, when a program is to
//     be made for a host that cannot suspend WebAssembly.
export function createToolchain({runClang, library, flags, loadBinaryen}) {
  let binaryen = null;

  // files: [{path, text}], the lesson's own files, paths from the project's
  // root; the input library's files come from the library. Resolves to
  // {ok, messages, wasm}: wasm a Uint8Array, instrumented (and passed
  // through asyncify when asked, optimised after it when optimise is set),
  // or null when nothing was made.
  // debug: the build for stepping, with its hooks and its debug info;
  // with hooks: false, the same build without them (what stepping costs is
  // measured against it, bench/step.mjs).
  // check: the checked build, its calls marked, with its info (not with debug).
  async function compileLesson(files,
    {asyncify = false, optimise = false, debug = false, hooks = true, check = false} = {}) {
    const own = files.filter((f) => !f.path.startsWith('input/'));
    const sources = own.map((f) => f.path).filter((path) => /\.(cpp|cc|cxx)$/.test(path));
    if (sources.length === 0)
      return {ok: false, messages: 'Příklad nemá žádný zdrojový soubor .cpp.\n', wasm: null};
    const inputs = {...library.headers};
    for (const f of own)
      inputs[f.path] = f.text;
    const objects = [];
    const objectOf = check ? checkObject : debug ? debugObject : (unit) => unit;
    for (const unit of libraryUnits(flags)) {
      const object = library.objects[objectOf(unit)];
      if (!object)
        throw new Error(`the input library has no object ${objectOf(unit)}`);
      inputs[`library/${unit}.o`] = object;
      objects.push(...(linkedIfUsed(flags, unit)
        ? ['-Wl,--start-lib', `library/${unit}.o`, '-Wl,--end-lib'] : [`library/${unit}.o`]));
    }
    if (check) {
      inputs['library/check.o'] = library.objects[CHECK_RUNTIME];
      objects.push('library/check.o');
    }
    const wraps = check && flags.lesson.includes(WRAP);
    const optimisation = check ? [...CHECK_OPTIMISATION, ...CHECK_FLAGS, ...(wraps ? CHECK_WRAP : [])]
      : debug ? DEBUG_OPTIMISATION : OPTIMISATION;
    const args = [...flags.common, ...flags.lesson, ...flagsOf(sources, flags.sources ?? {}),
      ...optimisation, '-Iinput', ...sources, ...objects, ...(check ? CHECK_LINK : LINK_FLAGS),
      '-o', PROGRAM];
    const result = await clang(runClang, args, inputs);
    const messages = nameUnits(result.messages, sources);
    if (!result.ok)
      return {ok: false, messages, wasm: null};
    let wasm = result.files[PROGRAM];
    if (check) {
      const marked = markCalls(wasm, own.map((f) => f.path), {stackSize: STACK_SIZE});
      wasm = asyncify ? await asyncifyProgram(marked.wasm, {optimise}) : marked.wasm;
      return {ok: true, messages, wasm: appendCheckInfo(instrument(wasm), marked.info)};
    }
    if (!debug || !hooks) {
      if (asyncify)
        wasm = await asyncifyProgram(wasm, {optimise});
      return {ok: true, messages, wasm: instrument(wasm)};
    }
    const courseFiles = [...files.map((f) => f.path), ...Object.keys(library.headers),
      ...libraryUnits(flags).map((unit) => `input/${unit}.cpp`)];
    const hooked = addHooks(wasm, courseFiles);
    wasm = hooked.wasm;
    if (asyncify)
      wasm = await asyncifyProgram(wasm, {imports: ASYNC_IMPORTS_DEBUG, optimise});
    return {ok: true, messages, wasm: appendInfo(instrument(wasm), hooked.info)};
  }

  // The asyncify pass around the read of standard input, with the features
  // that the program's binary names (all features would break the program).
  // Unoptimised for a student's compile: a quarter of the time of level 1
  // (0.2 s against 0.8 s for inputguard), for a larger program. Optimised
  // (level 2) for the lessons that the site carries, built once: half the
  // size gzipped, and less for the engine to compile before the first
  // prompt.
  // The build for stepping waits in debug.pause as well. Optimised after
  // the pass, it keeps what stepping sees: every hook is a call of an
  // import, which may read any memory and global, so the optimiser keeps
  // every store before it and moves nothing across it; it runs 1.6 times
  // as fast (commondivisor 1 100000000, node), which "Krok zpět" needs.
  async function asyncifyProgram(wasm, {optimise = false, imports = ASYNC_IMPORTS} = {}) {
    binaryen ??= await loadBinaryen();
    const module = binaryen.readBinary(wasm);
    try {
      binaryen.setOptimizeLevel(optimise ? 2 : 0);
      binaryen.setShrinkLevel(optimise ? 1 : 0);
      // The names stay (the runtime tells abort() from the program's own
      // code by them), and abort is not inlined into its callers.
      binaryen.setDebugInfo(true);
      binaryen.setPassArgument('asyncify-imports', imports.join(','));
      module.runPasses(['asyncify']);
      if (optimise) {
        binaryen.setPassArgument('no-inline', 'abort');
        module.runPasses(['no-inline']);
        module.optimize();
      }
      return module.emitBinary();
    } finally {
      module.dispose();
    }
  }

  return {compileLesson, asyncifyProgram};
}
