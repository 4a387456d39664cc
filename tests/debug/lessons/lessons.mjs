// Every lesson stepped to its end under node gives what its plain run
// gives: the same output, byte for byte, and the same status.
//
//   node lessons.mjs <program> --lessons DIR --stepping DIR
//
// DIR/<program>.js (the plain build) and the stepping launcher
// <stepping>/<program>.js (compile-lessons.mjs) both get the program's
// dialogue from dialogues.json as their standard input, chosen to step
// through much of it; a program with none there gets an empty input. The
// stepping run stops at every statement for its first many steps and fails
// by itself when a stop is not on a line of the lesson or of the input
// library (web/debug/node-step.mjs).
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const [program, ...rest] = process.argv.slice(2);
const option = (name) => rest[rest.indexOf(`--${name}`) + 1];
const dialogues = JSON.parse(fs.readFileSync(path.join(here, 'dialogues.json'), 'utf8'));
const input = dialogues[program] ?? '';

function run(dir) {
  const result = spawnSync(process.execPath, [path.join(dir, `${program}.js`)],
    {input, maxBuffer: 64 << 20});
  return {stdout: result.stdout.toString(), stderr: result.stderr.toString(),
    status: result.status};
}

const plain = run(option('lessons'));
const stepped = run(option('stepping'));
const failures = [];
for (const key of ['status', 'stdout', 'stderr'])
  if (plain[key] !== stepped[key])
    failures.push(`${key}: plain ${JSON.stringify(plain[key]).slice(0, 400)}\n`
      + `  stepped ${JSON.stringify(stepped[key]).slice(0, 400)}`);
if (failures.length) {
  console.error(`${program} stepped differs from its plain run:\n${failures.join('\n')}`);
  process.exit(1);
}
console.log(`${program}: stepped to its end, as its plain run (status ${plain.status})`);
