// The Chromium that the page's benchmarks drive (COURSE_CHROMIUM, or
// chromium on PATH) and the page's build they measure; without either, the
// benchmark named by script ends with 2.
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {fileURLToPath} from 'node:url';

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

// The page's build that a benchmark of the page (script) measures:
// {root, build, site, modules}, the project's folder, build-web/, its site
// and the tests' npm packages (puppeteer-core); without them the script
// ends with 2.
export function pageBuild(script) {
  const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
  const build = path.join(root, 'build-web');
  const site = path.join(build, 'site');
  const modules = path.join(build, 'tests', 'web', 'npm', 'node_modules');
  if (!fs.existsSync(path.join(site, 'index.html')) || !fs.existsSync(modules)) {
    console.error(`${script}: build the page first: cmake --workflow --preset web`);
    process.exit(2);
  }
  return {root, build, site, modules};
}

// A headless Chromium through puppeteer (the benchmark's own copy of
// puppeteer-core), with a fresh profile, removed once the browser has
// closed, and nothing running beside the page; options go to
// puppeteer.launch as well.
export async function launchChromium(puppeteer, script, options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'course-bench-'));
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    `--user-data-dir=${profile}`];
  if (process.getuid?.() === 0)
    args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: browserPath(script), headless: true,
    pipe: true, args, ...options});
  browser.process().once('exit', () => fs.rmSync(profile, {recursive: true, force: true}));
  return browser;
}
