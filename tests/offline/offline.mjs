// Browser tests of the page offline (web/offline/): the site served over
// http from a subfolder by a static server on 127.0.0.1, opened once, and
// then opened again with the server stopped, so that nothing answers but
// the page's service worker.
//
//   node offline.mjs CASE --engine chromium|firefox|webkit --site DIR
//        --modules DIR --drivers FILE --source DIR --native DIR
//        [--chromium FILE --firefox FILE --webkit-driver FILE
//         --webkit-browser FILE]
//
//   lesson: after #addpair, #leapcheck opens offline: its source shows, its
//     program and its checked build answer as the native one (--native),
//     "Krokovat" stops at its first line;
//   edit:   after "Upravit" on the first visit, an edited lesson compiles
//     offline and runs;
//   update: a site rebuilt with a change (service worker written anew, as
//     the site's build writes it) replaces the old cache on the next
//     visit; the compiler's cache, unchanged, stays; offline the page is
//     the new one.
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import {pathToFileURL} from 'node:url';

const [testCase, ...rest] = process.argv.slice(2);
const opt = {};
for (let i = 0; i + 1 < rest.length; i += 2)
  opt[rest[i].replace(/^--/, '')] = rest[i + 1];
const {check, openRecording, recordScripts, runCase, scriptsLoaded, shown, typeInEditor, waitFor} =
  await import(pathToFileURL(path.resolve(opt.drivers)).href);
const {serviceWorker} = await import(pathToFileURL(path.join(opt.source, 'web', 'offline', 'site.mjs')).href);

const ENDED = 'Program skončil s návratovým kódem ';
const INPUT = 'input[aria-label="Vstup programu"]';
const COMPILING = 'Program se překládá…';
const FOLDER = 'kurz';  // the site's subfolder on the server
// The first visit's download of the site, and the compiler's, on a loaded
// two-core machine.
const LOAD = 60000;

// --- the server --------------------------------------------------------------

// What a static host sends each kind of file as.
const TYPES = {'.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.json': 'application/json', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.png': 'image/png'};

// The site (or a copy) served as a static host serves it, in the subfolder
// FOLDER (a folder's address gives its index.html): {base, stop()}; stop()
// ends every connection too, so that the browser finds nothing there.
async function serveSite(site) {
  const folder = path.resolve(site);
  const server = http.createServer((request, response) => {
    const route = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    let file = route.startsWith(`/${FOLDER}/`) && path.join(folder, route.slice(FOLDER.length + 2));
    if (file && route.endsWith('/'))
      file = path.join(file, 'index.html');
    if (!file || !file.startsWith(folder) || !fs.statSync(file, {throwIfNoEntry: false})?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream'});
    fs.createReadStream(file).pipe(response);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  let stopped = false;
  const stop = () => {
    if (stopped)
      return Promise.resolve();
    stopped = true;
    server.closeAllConnections();
    return new Promise((resolve) => server.close(resolve));
  };
  return {base: `http://127.0.0.1:${server.address().port}/${FOLDER}/`, stop};
}

// Runs fn(served) on the site and stops the server afterwards.
async function withServer(site, fn) {
  const served = await serveSite(site);
  try {
    await fn(served);
  } finally {
    await served.stop();
  }
}

// --- the page --------------------------------------------------------------

// Until the service worker controls the page: it has cached the site then.
async function controlled(driver) {
  await waitFor(driver, () => navigator.serviceWorker?.controller?.state === 'activated',
    [], LOAD).catch(() => check(false, `${driver.engine}: no service worker controls the page`));
}

// The names of the page's caches.
const cacheNames = (driver) => driver.eval(() => caches.keys());

// Presses the button named so (in the terminal where `where` says so),
// once it is enabled.
async function press(driver, name, where = '') {
  const xpath = `${where}//button[normalize-space()="${name}"]`;
  await waitFor(driver, (xpath) => {
    const found = document.evaluate(xpath, document, null, 9, null).singleNodeValue;
    return found && !found.hidden && !found.disabled && found.getAttribute('aria-disabled') !== 'true';
  }, [xpath]);
  await driver.click(await driver.find(xpath));
}

// Answers each wait of the program with the next line; returns the output
// without the echoed input, once the program has ended.
async function dialogue(driver, lines) {
  for (const line of lines) {
    const now = await waitFor(driver, (ended) =>
      document.querySelector('#stav').textContent.startsWith(ended) ? 'ended'
        : document.querySelector('[data-ceka]') && 'waits', [ENDED]);
    if (now === 'ended')
      break;
    const field = await driver.find(INPUT);
    await driver.type(field, line);
    await driver.press(field, 'Enter');
  }
  await waitFor(driver, (ended) => document.querySelector('#stav').textContent.startsWith(ended), [ENDED]);
  return driver.eval(() => {
    const copy = document.querySelector('[role="log"]').cloneNode(true);
    copy.querySelectorAll('[data-vstup], [data-vynechano]').forEach((e) => e.remove());
    return copy.textContent;
  });
}

function nativeOutput(program, lines) {
  return spawnSync(path.join(opt.native, 'bin', program), {input: lines.map((l) => `${l}\n`).join(''),
    encoding: 'utf8'}).stdout;
}

// --- the cases -------------------------------------------------------------

const LEAP = ['2000'];
const PROMPT = 'Zadejte rok';
const CHANGED = 'Napiste rok';

const cases = {
  async lesson(driver) {
    await withServer(opt.site, async ({base, stop}) => {
      await openRecording(driver, `${base}index.html#addpair`);
      await controlled(driver);
      await stop();
      await openRecording(driver, `${base}#leapcheck`);  // the folder's address
      const first = fs.readFileSync(path.join(opt.source, 'loops', 'leapcheck', 'C03a.cpp'), 'utf8')
        .split('\n')[0];
      await waitFor(driver, (first) => document.querySelector('#kod').textContent.includes(first), [first])
        .catch(() => check(false, `offline, the source of leapcheck does not show ${shown(first)}`));
      const expected = nativeOutput('leapcheck', LEAP);
      const got = await dialogue(driver, LEAP);
      check(got === expected, `${driver.engine}: leapcheck offline`,
        `  expected ${shown(expected)}\n  got      ${shown(got)}`);
      // Its checked build, and its build for stepping with the step worker.
      await press(driver, 'Spustit s kontrolou');
      await waitFor(driver, () => document.querySelector('#stav').textContent.includes('s kontrolou chyb'));
      const checked = await dialogue(driver, LEAP);
      check(checked === expected, `${driver.engine}: leapcheck checked offline`,
        `  expected ${shown(expected)}\n  got      ${shown(checked)}`);
      await press(driver, 'Krokovat', '//section[@id="terminal"]');
      await waitFor(driver, () => document.querySelector('[aria-current="step"]') !== null)
        .catch(async () => check(false, `${driver.engine}: offline, no step: ${
          shown(await driver.eval(() => document.querySelector('#stav').textContent))}`));
    });
  },

  async edit(driver) {
    await withServer(opt.site, async ({base, stop}) => {
      await openRecording(driver, `${base}index.html#inputguard`);
      await controlled(driver);
      await recordScripts(driver);
      await press(driver, 'Upravit');
      await waitFor(driver, () => !!document.querySelector('#preklad progress')?.offsetParent, [], LOAD);
      await waitFor(driver, () => !document.querySelector('#preklad progress')?.offsetParent, [], LOAD);
      const parts = (await scriptsLoaded(driver)).filter((src) => src.includes('/compiler/'));
      check(parts.length > 1, `"Upravit" loaded no compiler: ${shown(parts)}`);
      // The worker keeps each part once the page has it: until all are kept.
      await waitFor(driver, async (parts) => (await Promise.all(parts.map((src) => caches.match(src))))
        .every(Boolean), [parts], LOAD).catch(() => check(false, `${driver.engine}: the compiler is not cached`));
      await stop();
      await openRecording(driver, `${base}index.html#leapcheck`);
      await press(driver, 'Upravit');
      await waitFor(driver, () => !!document.querySelector('.cm-content'));
      await typeInEditor(driver, PROMPT, 'Zadejte', 'Napiste');
      await press(driver, 'Přeložit a spustit');
      const status = await waitFor(driver, (compiling) => {
        const now = document.querySelector('#stav').textContent;
        return now !== '' && now !== compiling && now;
      }, [COMPILING], LOAD);
      check(status.startsWith('Běží upravený program leapcheck'), `offline, the compile: ${shown(status)}`);
      const got = await dialogue(driver, LEAP);
      const expected = nativeOutput('leapcheck', LEAP).replace(PROMPT, CHANGED);
      check(got === expected, `${driver.engine}: the edited leapcheck offline`,
        `  expected ${shown(expected)}\n  got      ${shown(got)}`);
    });
  },

  async update(driver) {
    const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'course-site-'));
    try {
      fs.cpSync(opt.site, copy, {recursive: true});
      await withServer(copy, async ({base, stop}) => {
        await openRecording(driver, `${base}index.html#addpair`);
        await controlled(driver);
        // A file of the compiler, so that its cache exists.
        await driver.eval(() => fetch('compiler/files.js').then((r) => r.text()));
        const before = await cacheNames(driver);
        // The site changed and its worker written anew, as a rebuild does.
        const marker = '<meta name="kurz-zkouska" content="nova verze">';
        const page = path.join(copy, 'index.html');
        fs.writeFileSync(page, fs.readFileSync(page, 'utf8').replace('</head>', `${marker}\n</head>`));
        const versions = serviceWorker(copy);
        const wanted = (kind, version) => `kurz ${base} ${kind} ${version}`;
        check(before.includes(wanted('compiler', versions.compiler)) && !before.includes(wanted('site', versions.site)),
          `before the change: ${shown(before)}, the new versions ${shown(versions)}`);
        await openRecording(driver, `${base}index.html#addpair`);
        const expected = [wanted('compiler', versions.compiler), wanted('site', versions.site)].sort();
        await waitFor(driver, async (expected) => JSON.stringify((await caches.keys()).sort())
          === JSON.stringify(expected), [expected], LOAD)
          .catch(async () => check(false, `after the change: the caches ${shown(await cacheNames(driver))}`,
            `  expected ${shown(expected)}`));
        await stop();
        await openRecording(driver, `${base}index.html#addpair`);
        check(await driver.eval(() => !!document.querySelector('meta[name="kurz-zkouska"]')),
          `${driver.engine}: offline, the page is not the new one`);
      });
    } finally {
      fs.rmSync(copy, {recursive: true, force: true});
    }
  },
};

await runCase(cases, testCase, opt);
