// The lessons' programs as the site's build compiled them: programWasm(name)
// resolves to the bytes of the program's WebAssembly, stepWasm(name) to
// those of its build for stepping, checkedWasm(name) to those of its
// checked build, each from its data script (base64 of the
// gzip-compressed binary, ../paths.mjs); each rejects with a Czech sentence
// for the status line when the script does not load (the next call tries
// anew).
import {checkScript, programScript, stepScript} from '../paths.mjs';
import {fromBase64, gunzip, loadData} from './scripts.mjs';

async function load(script, name, again) {
  let text;
  try {
    text = await loadData(script);
  } catch {
    throw new Error(`Program ${name} se nepodařilo načíst. Zkuste ${again}.`);
  }
  return gunzip(fromBase64(text));
}

export function programWasm(name) {
  return load(programScript(name), name, 'ho spustit znovu');
}

export function stepWasm(name) {
  return load(stepScript(name), name, 'znovu „Krokovat“');
}

export function checkedWasm(name) {
  return load(checkScript(name), name, 'znovu „Spustit s kontrolou“');
}
