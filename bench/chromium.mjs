// The Chromium that the page's benchmarks drive: COURSE_CHROMIUM, or
// chromium on PATH; without one, the benchmark named by script ends with 2.
import fs from 'node:fs';
import path from 'node:path';

export function browserPath(script) {
  if (process.env.COURSE_CHROMIUM)
    return process.env.COURSE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(path.delimiter))
    for (const name of ['chromium', 'chromium-browser'])
      if (fs.existsSync(path.join(dir, name)))
        return path.join(dir, name);
  console.error(`${script}: no chromium on PATH; set COURSE_CHROMIUM`);
  process.exit(2);
}
