// The toolchain in node: the npm packages from the build's folder, and the
// input library's objects as the build keeps them (library.json).
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {createToolchain} from './toolchain.mjs';

// The module that a package's package.json names for import.
async function importPackage(modules, name) {
  const folder = path.join(modules, name);
  const manifest = JSON.parse(fs.readFileSync(path.join(folder, 'package.json'), 'utf8'));
  const entry = manifest.exports?.default ?? manifest.main;
  return import(pathToFileURL(path.join(folder, entry)).href);
}

export async function loadClang(modules) {
  const {runClang} = await importPackage(modules, '@yowasp/clang');
  await runClang(null, {}, {fetchProgress: () => {}});  // the compiler's files, once
  return runClang;
}

export async function loadBinaryen(modules) {
  return (await importPackage(modules, 'binaryen')).default;
}

// library.json: {headers: {path: text}, objects: {name: base64}}, each unit's
// object under its name, its debug object under debug/<unit>, its checked
// object under check/<unit>, and the checks' runtime as check/runtime
// (toolchain.mjs).
export function writeLibrary(file, library) {
  const objects = {};
  for (const [unit, bytes] of Object.entries(library.objects))
    objects[unit] = Buffer.from(bytes).toString('base64');
  fs.writeFileSync(file, JSON.stringify({headers: library.headers, objects}));
}

export function readLibrary(file) {
  const stored = JSON.parse(fs.readFileSync(file, 'utf8'));
  const objects = {};
  for (const [unit, text] of Object.entries(stored.objects))
    objects[unit] = new Uint8Array(Buffer.from(text, 'base64'));
  return {headers: stored.headers, objects};
}

// The course's flags (flags.json, made by CMake: {common: [flag], lesson:
// [flag], sources: {path: [flag]}, units: {whole: [unit], ifUsed: [unit]}}),
// without the empty flags where a generator expression gave none.
export function readFlags(file) {
  const stored = JSON.parse(fs.readFileSync(file, 'utf8'));
  const given = (list) => list.filter((flag) => flag !== '');
  if (!Array.isArray(stored.common) || !Array.isArray(stored.lesson)
      || !Array.isArray(stored.units?.whole) || !Array.isArray(stored.units?.ifUsed))
    throw new Error(`${file}: no lists "common", "lesson" and "units"`);
  const sources = {};
  for (const [source, list] of Object.entries(stored.sources ?? {}))
    sources[source] = given(list);
  return {common: given(stored.common), lesson: given(stored.lesson), sources,
    units: {whole: stored.units.whole, ifUsed: stored.units.ifUsed}};
}

export async function nodeToolchain({modules, library, flags}) {
  return createToolchain({
    runClang: await loadClang(modules),
    library: readLibrary(library),
    flags: readFlags(flags),
    loadBinaryen: () => loadBinaryen(modules),
  });
}

// --name value pairs of the command line; each of required must be there.
export function options(argv, required) {
  const args = {};
  for (let i = 0; i + 1 < argv.length; i += 2)
    args[argv[i].replace(/^--/, '')] = argv[i + 1];
  for (const name of required)
    if (!args[name]) {
      console.error(`--${name} is missing`);
      process.exit(2);
    }
  return args;
}
