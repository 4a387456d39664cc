// The lessons' programs as the site's build compiled them: programWasm(name)
// resolves to the bytes of the program's WebAssembly, from its data script
// (base64 of the gzip-compressed binary, ../paths.mjs); it rejects with a
// Czech sentence for the status line when the script does not load (the
// next call tries anew).
import {programScript} from '../paths.mjs';
import {fromBase64, gunzip, loadData} from './scripts.mjs';

export async function programWasm(name) {
  let text;
  try {
    text = await loadData(programScript(name));
  } catch {
    throw new Error(`Program ${name} se nepodařilo načíst. Zkuste ho spustit znovu.`);
  }
  return gunzip(fromBase64(text));
}
