// What the runtime's tests share: the fixture programs (small C++ programs,
// each showing one behaviour of the runtime), compiled at test time by the
// page's own toolchain under node, and the options of the command line.
//
//   const compiler = await fixtureCompiler(args);   // --compiler --library --flags
//   const {wasm, plain} = await compiler.compile(source, {asyncify});
// wasm is what the toolchain makes (instrumented); plain the same program
// before instrument.mjs (linked, and through asyncify when asked).
// The routes a program takes: as a student's compile runs where the engine
// cannot suspend (asyncify), as the site's lessons (asyncify, optimised),
// and as a student's compile where it can (JSPI).
export const ROUTES = {
  asyncify: {asyncify: true},
  lesson: {asyncify: true, optimise: true},
  JSPI: {asyncify: false},
};
import {createToolchain} from '../../web/compiler/toolchain.mjs';
import {checks} from '../web/drivers.mjs';
import {loadBinaryen, loadClang, readFlags, readLibrary} from '../../web/compiler/node.mjs';

// --name value pairs; each of required must be given (a value may be empty).
export function commandLine(argv, required) {
  const args = {_: []};
  for (let i = 0; i < argv.length; i++) {
    if (argv[i].startsWith('--'))
      args[argv[i].slice(2)] = argv[++i] ?? '';
    else
      args._.push(argv[i]);
  }
  for (const name of required)
    if (args[name] === undefined) {
      console.error(`--${name} is missing`);
      process.exit(2);
    }
  return args;
}

// The page's toolchain under node, with clang's own output of the last
// compile kept: {toolchain, linked()}, the linked program before the
// toolchain's further steps.
export async function keepingLinked({compiler, library, flags}) {
  const clang = await loadClang(compiler);
  let linked = null;
  const runClang = async (...call) => {
    const out = await clang(...call);
    if (out && out['program.wasm'])
      linked = out['program.wasm'];
    return out;
  };
  const toolchain = createToolchain({runClang, library: readLibrary(library),
    flags: readFlags(flags), loadBinaryen: () => loadBinaryen(compiler)});
  return {toolchain, linked: () => linked};
}

// A node test script's end: runs cases[which]() and exits with 0 when every
// check passed (2 for a case it does not have).
export async function runNamedCase(cases, which) {
  if (!cases[which]) {
    console.error(`no such case: ${which} (${Object.keys(cases).join(', ')})`);
    process.exit(2);
  }
  await cases[which]();
  console.log(checks.failures ? `${which}: ${checks.failures} failed` : `${which}: passed`);
  process.exit(checks.failures ? 1 : 0);
}

export async function fixtureCompiler(options) {
  const {toolchain, linked: linkedNow} = await keepingLinked(options);
  return {
    // optimise: as the site's lessons are made (optimised after asyncify).
    async compile(source, {asyncify = true, optimise = false, files = null} = {}) {
      const result = await toolchain.compileLesson(files ?? [{path: 'lesson/fixture.cpp', text: source}],
        {asyncify, optimise});
      if (!result.ok)
        throw new Error(`the fixture does not compile:\n${result.messages}`);
      const linked = linkedNow();
      const plain = asyncify ? await toolchain.asyncifyProgram(linked, {optimise}) : linked;
      return {wasm: result.wasm, plain};
    },
  };
}

// One program for each kind of failure (traps.mjs's kinds), and the
// programs of the other behaviours. volatile keeps the optimiser from
// seeing through a value.
export const TRAPS = {
  abort: '#include <cstdio>\n#include <cstdlib>\n'
    + 'int main() { std::printf("zacatek\\n"); std::abort(); }\n',
  // -O2 makes both an unreachable in the program's own code.
  endless: '#include <cstdio>\nint main() { std::printf("zacatek\\n"); for (int i = 0; ; i++) {} }\n',
  endlessRecursion: '#include <cstdio>\nint down(int n) { return down(n - 1) + 1; }\n'
    + 'int main() { volatile int n = 5; return down(n); }\n',
  // The C stack (1 MB, first in memory) runs out below address 0 ...
  stack: '#include <cstdio>\n'
    + 'int deep(int n) { char a[10000]; std::snprintf(a, sizeof a, "%d", n); int r = deep(n + 1); '
    + 'return r * a[1] + a[2]; }\nint main() { volatile int n = 1; return deep(n); }\n',
  // ... or the engine's own stack, before it.
  engineStack: 'volatile int one = 1;\n'
    + 'int deep(int n) { if (n == -5) return 0; return deep(n + one) + one; }\n'
    + 'int main() { volatile int n = 1; return deep(n); }\n',
  // libc++ ends a failed allocation with abort() (no exceptions).
  memory: '#include <string>\nint main() { std::string s = "x"; for (;;) s += s; }\n',
  divideByZero: 'volatile int zero = 0;\nint main() { return 10 / zero; }\n',
  divideOverflow: '#include <climits>\nvolatile int minusOne = -1, least = INT_MIN;\n'
    + 'int main() { return least / minusOne; }\n',
  bounds: '#include <cstdint>\nvolatile std::uintptr_t where = 0x7ffffff0;\n'
    + 'int main() { return *reinterpret_cast<volatile int*>(where); }\n',
  functionPointer: '#include <cstdio>\nvoid show(double x) { std::printf("%f\\n", x); }\n'
    + 'using Wrong = int (*)(int);\n'
    + 'Wrong volatile target = reinterpret_cast<Wrong>(reinterpret_cast<void*>(&show));\n'
    + 'int main() { volatile int k = 3; return target(k); }\n',
  functionIndex: '#include <cstdint>\nusing Fn = int (*)(int);\nvolatile std::uintptr_t where = 100000;\n'
    + 'int main() { volatile int k = 3; return reinterpret_cast<Fn>(where)(k); }\n',
};
// The kind that each program's failure is.
export const TRAP_KIND = {abort: 'abort', endless: 'endless', endlessRecursion: 'endless',
  stack: 'stack', engineStack: 'stack', memory: 'memory', divideByZero: 'divideByZero',
  divideOverflow: 'divideOverflow', bounds: 'bounds', functionPointer: 'functionPointer',
  functionIndex: 'functionPointer'};

// A scanf 300 calls deep, then 1000: the asyncify pass unwinds all the
// frames into the runtime's buffer while the read waits (about 40 bytes a
// frame here; the engines' own stacks end at 1500 to 2000 such frames).
export const DEEP_READ = '#include <cstdio>\n'
  + 'int deep(int n) {\n'
  + '  if (n == 0) { int x = 0; if (std::scanf("%d", &x) != 1) return -1; return x; }\n'
  + '  volatile int kept[4] = {n, n, n, n};\n'
  + '  kept[n % 4] = deep(n - 1);  // no tail call: each call keeps its frame\n'
  + '  return kept[n % 4];\n'
  + '}\n'
  + 'int main() { std::printf("precteno %d\\n", deep(300)); std::printf("hluboko %d\\n", deep(1000)); }\n';

export const ISATTY = '#include <cstdio>\n#include <unistd.h>\n'
  + 'int main() { std::printf("%d %d %d\\n", isatty(0), isatty(1), isatty(2)); }\n';

// Two lines, then a computation of seconds without output, two lines, and
// a loop without end; the second line of each pair comes too soon after
// the first to go out at once, and carries the wall clock (ms) when it
// was written.
export const COMPUTES = '#include <cstdio>\n#include <ctime>\n'
  + 'static long long now() { timespec t; clock_gettime(CLOCK_REALTIME, &t); '
  + 'return t.tv_sec * 1000LL + t.tv_nsec / 1000000; }\n'
  + 'int main() {\n'
  + '  std::printf("Start\\n");\n'
  + '  std::printf("Pocitam... %lld\\n", now());\n'
  + '  volatile int a = 1, b = 1500000000;\n'
  + '  int x = a, y = b;\n'
  + '  while (x != y) { if (x > y) x -= y; else y -= x; }\n'
  + '  std::printf("Vysledek %d\\n", x);\n'
  + '  std::printf("Hotovo %lld\\n", now());\n'
  + '  while (1) {}\n'
  + '}\n';

// Output without end, line by line.
export const FLOOD = '#include <cstdio>\n'
  + 'int main() { for (int i = 1; i <= 32767; i++) std::printf("Presun disku %d\\n", i); }\n';

// A host's read of standard input (runProgram, ../../web/runtime/wasi.mjs)
// from `input`, all given beforehand: a read takes one line, as the page's
// terminal hands a program one line a read, and at the end nothing.
export function lineReader(input) {
  let rest = new TextEncoder().encode(input);
  return (max) => {
    const line = rest.indexOf(10) + 1 || rest.length;
    const got = rest.subarray(0, Math.min(max, line));
    rest = rest.subarray(got.length);
    return got;
  };
}
