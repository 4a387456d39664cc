// The input library compiled by the page's compiler into objects, once when
// the page is built, with the course's common flags, and the runtime of the
// checked build (../check/runtime.c):
//   node build-library.mjs --source DIR --modules DIR --flags flags.json --out FILE
import fs from 'node:fs';
import path from 'node:path';
import {compileLibrary} from './toolchain.mjs';
import {loadClang, options, readFlags, writeLibrary} from './node.mjs';

const args = options(process.argv.slice(2), ['source', 'modules', 'flags', 'out']);
const sources = {};
for (const name of fs.readdirSync(path.join(args.source, 'input')))
  if (/\.(h|cpp)$/.test(name))
    sources[`input/${name}`] = fs.readFileSync(path.join(args.source, 'input', name), 'utf8');
const runtime = fs.readFileSync(path.join(args.source, 'web', 'check', 'runtime.c'), 'utf8');
const library = await compileLibrary(await loadClang(args.modules), sources, readFlags(args.flags), runtime);
writeLibrary(args.out, library);
