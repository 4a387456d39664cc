// One way to drive the page in three engines, so that each test is written
// once: Chromium and Firefox through puppeteer-core (Firefox over WebDriver
// BiDi), WebKit through WebKitWebDriver (WebKitGTK's MiniBrowser, under
// xvfb-run) with plain W3C WebDriver calls over HTTP.
//
// A driver has: goto(url), eval(fn, ...args) (fn runs in the page; a
// promise is awaited; the result comes back as JSON), find(locator) -> the
// element or null (a CSS selector, or an XPath that starts with //),
// type(element, text), press(element, key, {ctrl, alt}), click(element),
// viewport(width, height, {touch}) -> what it could set, screenshot(file),
// processId() (the root of the browser's processes), close(), and limits:
// what the engine cannot do, which the tests report instead of checking.
import {spawn} from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// --- puppeteer-core: Chromium and Firefox ----------------------------------

async function puppeteerDriver(puppeteer, engine, executablePath, scheme = 'light') {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), `course-${engine}-`));
  let browser;
  if (engine === 'chromium') {
    const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      `--user-data-dir=${profile}`];
    if (process.getuid?.() === 0)
      args.push('--no-sandbox');  // Chromium refuses its sandbox to root
    browser = await puppeteer.launch({executablePath, headless: true, pipe: true, args,
      defaultViewport: {width: 1400, height: 900}});
  } else {
    browser = await puppeteer.launch({browser: 'firefox', executablePath, headless: true,
      userDataDir: profile, defaultViewport: {width: 1400, height: 900},
      extraPrefsFirefox: {'browser.shell.checkDefaultBrowser': false,
        ...(scheme === 'dark' ? {'layout.css.prefers-color-scheme.content-override': 0} : {})}});
  }
  const page = await browser.newPage();
  if (engine === 'chromium' && scheme === 'dark')
    await page.emulateMediaFeatures([{name: 'prefers-color-scheme', value: 'dark'}]);
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  const keys = {ctrl: 'Control', alt: 'Alt'};
  return {
    engine,
    limits: engine === 'firefox' ? {touch: 'Firefox over WebDriver BiDi emulates no touch screen'} : {},
    errors,
    goto: async (url) => { await page.goto(url); },
    eval: (fn, ...args) => page.evaluate(fn, ...args),
    find: (locator) => page.$(locator.startsWith('//') ? `::-p-xpath(${locator})` : locator),
    type: (element, text) => element.type(text),
    async press(element, key, mods = {}) {
      await element.focus();
      const held = Object.keys(mods).filter((m) => mods[m]).map((m) => keys[m]);
      for (const k of held)
        await page.keyboard.down(k);
      await page.keyboard.press(key);
      for (const k of held.reverse())
        await page.keyboard.up(k);
    },
    click: (element) => element.click(),
    async viewport(width, height, {touch = false} = {}) {
      const wanted = {width, height, hasTouch: touch, isMobile: touch};
      if (engine === 'firefox') {
        delete wanted.hasTouch;
        delete wanted.isMobile;
      }
      await page.setViewport(wanted);
      return {width, height, touch: engine === 'chromium' && touch};
    },
    screenshot: (file) => page.screenshot({path: file}),
    processId: () => browser.process().pid,
    async close() {
      await browser.close();
      fs.rmSync(profile, {recursive: true, force: true});
    },
  };
}

// --- WebDriver over HTTP: WebKit ----------------------------------------------

const ELEMENT = 'element-6066-11e4-a52e-4f735466cecf';
const KEYS = {Tab: '\uE004', Enter: '\uE007', ctrl: '\uE009', alt: '\uE00A', Escape: '\uE00C',
  ArrowLeft: '\uE012', ArrowUp: '\uE013', ArrowRight: '\uE014', ArrowDown: '\uE015'};

function freePort() {
  return new Promise((resolve, reject) => {
    const server = net.createServer();
    server.listen(0, '127.0.0.1', () => {
      const {port} = server.address();
      server.close(() => resolve(port));
    });
    server.on('error', reject);
  });
}

async function webkitDriver(driverPath, browserPath, scheme = 'light') {
  const port = await freePort();
  // Its own process group, so that close() ends xvfb-run, the X server, the
  // driver and the browser together. WebKitGTK takes the dark scheme from
  // a GTK theme named ":dark".
  const env = scheme === 'dark' ? {...process.env, GTK_THEME: 'Adwaita:dark'} : process.env;
  const child = spawn('xvfb-run', ['-a', '-s', '-screen 0 2000x1400x24', driverPath,
    `--port=${port}`], {detached: true, stdio: 'ignore', env});
  const base = `http://127.0.0.1:${port}`;
  async function call(method, route, body) {
    const response = await fetch(base + route, {method,
      headers: {'Content-Type': 'application/json'},
      body: body === undefined ? undefined : JSON.stringify(body)});
    const reply = await response.json();
    if (reply.value && reply.value.error)
      throw new Error(`WebDriver ${route}: ${reply.value.error}: ${reply.value.message}`);
    return reply.value;
  }
  let session;
  for (let tries = 0; ; tries++) {
    try {
      session = await call('POST', '/session', {capabilities: {alwaysMatch: {
        'webkitgtk:browserOptions': {binary: browserPath, args: ['--automation']}}}});
      break;
    } catch (error) {
      if (tries > 100)
        throw error;
      await sleep(100);
    }
  }
  const s = `/session/${session.sessionId}`;
  const id = (element) => element[ELEMENT];
  async function keys(actions) {
    await call('POST', `${s}/actions`, {actions: [{type: 'key', id: 'keyboard', actions}]});
    await call('DELETE', `${s}/actions`);
  }
  // Under load WebKitWebDriver now and then answers an element's keys with
  // an "unknown error", either without a message or as "Could not parse
  // element file upload information"; both come from its check of the
  // element, before it has typed anything: the keys are sent once more.
  async function type(element, text) {
    const route = `${s}/element/${id(element)}/value`;
    try {
      return await call('POST', route, {text});
    } catch (error) {
      if (!/unknown error: (Could not parse element file upload information)?$/.test(error.message))
        throw error;
      await sleep(200);
      return call('POST', route, {text});
    }
  }
  return {
    engine: 'webkit',
    limits: {touch: 'WebKitGTK emulates no touch screen',
      errors: 'WebDriver reports no script errors of the page'},
    errors: [],
    goto: (url) => call('POST', `${s}/url`, {url}),
    eval: (fn, ...args) => call('POST', `${s}/execute/sync`,
      {script: `return (${fn}).apply(null, arguments);`, args}),
    async find(locator) {
      const using = locator.startsWith('//') ? 'xpath' : 'css selector';
      try {
        return await call('POST', `${s}/element`, {using, value: locator});
      } catch {
        return null;
      }
    },
    type,
    async press(element, key, mods = {}) {
      if (!mods.ctrl && !mods.alt)
        return type(element, KEYS[key] || key);
      await call('POST', `${s}/execute/sync`, {script: 'arguments[0].focus();', args: [element]});
      const held = ['ctrl', 'alt'].filter((m) => mods[m]).map((m) => KEYS[m]);
      const value = KEYS[key] || key;
      return keys([...held.map((value) => ({type: 'keyDown', value})),
        {type: 'keyDown', value}, {type: 'keyUp', value},
        ...held.reverse().map((value) => ({type: 'keyUp', value}))]);
    },
    click: (element) => call('POST', `${s}/element/${id(element)}/click`, {}),
    // The window is set so that the page gets the size asked for; MiniBrowser's
    // window has a least width, so a narrower page gets that width.
    async viewport(width, height) {
      const inner = () => call('POST', `${s}/execute/sync`,
        {script: 'return {width: innerWidth, height: innerHeight};', args: []});
      for (let i = 0; i < 2; i++) {
        const outer = await call('GET', `${s}/window/rect`);
        const now = await inner();
        if (now.width === width && now.height === height)
          break;
        await call('POST', `${s}/window/rect`, {width: outer.width + width - now.width,
          height: outer.height + height - now.height});
      }
      return {...await inner(), touch: false};
    },
    async screenshot(file) {
      await sleep(500);  // MiniBrowser paints what a worker wrote a moment later
      fs.writeFileSync(file, Buffer.from(await call('GET', `${s}/screenshot`), 'base64'));
    },
    processId: () => child.pid,
    // The driver ends; then xvfb-run ends its X server and itself, and is
    // reaped here (a process group killed at once leaves zombies behind).
    async close() {
      const exited = new Promise((resolve) => child.once('exit', resolve));
      try {
        await call('DELETE', s);
      } finally {
        for (const pid of childrenOf(child.pid))
          process.kill(pid, 'SIGTERM');
        const gone = await Promise.race([exited.then(() => true), sleep(5000)]);
        if (!gone)
          process.kill(-child.pid, 'SIGKILL');
      }
    },
  };
}

function childrenOf(pid) {
  const found = [];
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(entry))
      continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
      if (Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]) === pid)
        found.push(Number(entry));
    } catch {
      // gone meanwhile
    }
  }
  return found;
}

// launch(engine, {modules, chromium, firefox, webkitDriver, webkitBrowser,
// scheme}): scheme 'dark' gives the page prefers-color-scheme: dark
// (Chromium emulates it, Firefox by a preference, WebKitGTK by its theme).
export async function launch(engine, opt) {
  if (engine === 'webkit')
    return webkitDriver(opt.webkitDriver, opt.webkitBrowser, opt.scheme);
  const {createRequire} = await import('node:module');
  const require = createRequire(path.resolve(opt.modules, 'noop.js'));
  return puppeteerDriver(require('puppeteer-core'), engine,
    engine === 'chromium' ? opt.chromium : opt.firefox, opt.scheme);
}

// WebKitWebDriver now and then cannot read back what a script returned
// while the page is changing; fn only looks, so waitFor asks again.
const UNREAD_RESULT = 'Could not parse script result';

// Until fn (run in the page, without side effects) gives a truthy value,
// which is returned.
export async function waitFor(driver, fn, args = [], limit = 10000) {
  const deadline = Date.now() + limit;
  for (;;) {
    let value;
    try {
      value = await driver.eval(fn, ...args);
    } catch (error) {
      if (!String(error.message).includes(UNREAD_RESULT) || Date.now() > deadline)
        throw error;
    }
    if (value)
      return value;
    if (Date.now() > deadline)
      throw new Error(`timed out after ${limit} ms waiting for ${String(fn).slice(0, 200)}`);
    await sleep(10);
  }
}

// The CPU seconds used so far by the Web Workers' threads of the process
// pid and all its descendants (Linux: /proc; the threads as each engine
// names them).
const WORKER_THREAD = /^(DedicatedWorker|DOM Worker|WebCore: Worker)/;

export function workerSeconds(pid) {
  const stat = (file) => {
    try {
      const text = fs.readFileSync(file, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      return {name: text.slice(text.indexOf('(') + 1, text.lastIndexOf(')')),
        parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12])};
    } catch {
      return null;  // gone meanwhile
    }
  };
  const children = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    const s = /^\d+$/.test(entry) && stat(`/proc/${entry}/stat`);
    if (s) {
      if (!children.has(s.parent))
        children.set(s.parent, []);
      children.get(s.parent).push(Number(entry));
    }
  }
  let ticks = 0;
  const todo = [pid];
  while (todo.length > 0) {
    const p = todo.pop();
    todo.push(...(children.get(p) || []));
    let threads = [];
    try {
      threads = fs.readdirSync(`/proc/${p}/task`);
    } catch {
      continue;
    }
    for (const thread of threads) {
      const s = stat(`/proc/${p}/task/${thread}/stat`);
      if (s && WORKER_THREAD.test(s.name))
        ticks += s.ticks;
    }
  }
  return ticks / 100;  // USER_HZ
}

// Runs fn(folder) on a copy of the site, for fixtures that change it:
// opt.site (a test's options) names the copy meanwhile.
export async function onSiteCopy(opt, fn) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'course-site-'));
  fs.cpSync(opt.site, copy, {recursive: true});
  const real = opt.site;
  opt.site = copy;
  try {
    await fn(copy);
  } finally {
    opt.site = real;
    fs.rmSync(copy, {recursive: true, force: true});
  }
}

// Opens url after about:blank, and records in the page its errors and
// rejected promises (WebDriver reports none of WebKit's): pageErrors()
// gives them.
export async function openRecording(driver, url) {
  await driver.goto('about:blank');
  await driver.goto(url);
  await waitFor(driver, () => document.querySelector('#stav') !== null);
  await driver.eval(() => {
    window.pageErrors = [];
    addEventListener('error', (event) => window.pageErrors.push(String(event.message)));
    addEventListener('unhandledrejection', (event) =>
      window.pageErrors.push(`unhandled rejection: ${event.reason}`));
  });
}

// From now on, the page records the scripts added to its head (the data
// scripts that it loads): scriptsLoaded() gives their addresses.
export const recordScripts = (driver) => driver.eval(() => {
  window.scriptsLoaded = [];
  new MutationObserver((records) => records.forEach((r) => r.addedNodes.forEach((n) => {
    if (n.src)
      window.scriptsLoaded.push(n.src);
  }))).observe(document.head, {childList: true});
});

export const scriptsLoaded = (driver) => driver.eval(() => window.scriptsLoaded);

export function pageErrors(driver) {
  return driver.eval(() => window.pageErrors || []);
}

// A test script's end: runs cases[testCase](driver) in the engine that
// opt.engine names, fails on any error that the driver or the page saw,
// closes the browser and exits with 0 when every check passed.
export async function runCase(cases, testCase, opt) {
  const engine = opt.engine || 'chromium';
  if (!cases[testCase]) {
    console.log(`no case ${testCase}; cases: ${Object.keys(cases).join(' ')}`);
    process.exit(2);
  }
  const driver = await launch(engine, {modules: opt.modules, chromium: opt.chromium,
    firefox: opt.firefox, webkitDriver: opt['webkit-driver'], webkitBrowser: opt['webkit-browser']});
  try {
    await cases[testCase](driver);
    for (const error of driver.errors)
      check(false, `error in the page, as the driver saw it: ${error}`);
    for (const error of await pageErrors(driver))
      check(false, `error in the page, as the page saw it: ${error}`);
  } catch (error) {
    check(false, `${testCase}: ${error.stack || error}`);
  } finally {
    await driver.close();
  }
  console.log(checks.failures === 0 ? `${testCase}: passed` : `${testCase}: ${checks.failures} failed`);
  process.exit(checks.failures === 0 ? 0 : 1);
}

// What a test found wrong: check() prints each failure and counts it in
// checks.failures; shown() quotes a text so that blanks and line feeds show.
export const checks = {failures: 0};
export function check(ok, what, details = '') {
  if (!ok) {
    checks.failures++;
    console.log(`FAIL ${what}${details ? '\n' + details : ''}`);
  }
  return ok;
}
export const shown = (text) => JSON.stringify(text);

// --- the editor ------------------------------------------------------------

const EDITOR = '.cm-content';

// Brings the editor's first line that holds `text` into its view, for the
// editor draws only the lines near its view, and puts the caret on it: the
// editor then draws the lines around its selection anew, once.
async function showEditorLine(driver, text) {
  await driver.eval((editor) => {
    document.querySelector(editor).focus();
    document.querySelector('.cm-scroller').scrollTop = 0;
  }, EDITOR);
  await waitFor(driver, (editor, text) => {
    const scroller = document.querySelector('.cm-scroller');
    const line = [...document.querySelectorAll(`${editor} .cm-line`)].find((l) => l.textContent.includes(text));
    if (!line) {
      if (scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight)
        return 'missing';
      scroller.scrollTop += scroller.clientHeight / 2;
      return false;
    }
    const box = line.getBoundingClientRect(), view = scroller.getBoundingClientRect();
    if (box.top >= view.top && box.bottom <= view.bottom)
      return 'shown';
    line.scrollIntoView({block: 'center'});
    return false;
  }, [EDITOR, text], 5000);
  await driver.eval((editor, text) => getSelection().collapse(
    [...document.querySelectorAll(`${editor} .cm-line`)].find((l) => l.textContent.includes(text)) ?? null, 0),
  EDITOR, text);
  // Two frames, or half a second where a loaded machine's browser draws
  // none meanwhile (Firefox on two busy cores): the waits after this one
  // ask again.
  await driver.eval(() => new Promise((resolve) => {
    requestAnimationFrame(() => requestAnimationFrame(() => resolve(true)));
    setTimeout(() => resolve(true), 500);
  }));
}

// Selects `part` of the editor's first line that holds `text` (the caret
// after `text` where part is ''), as a pointer would. The editor takes a
// page's selection on its selectionchange, a moment later, and under load
// that moment outlasts any fixed wait: this waits until the editor draws
// the selection on that line as its own. A caret is placed as the end of
// the selected last character of `text`. Returns the line's text and
// where in it the selection starts.
export async function selectInEditor(driver, text, part = '') {
  await showEditorLine(driver, text);
  const selected = part || text.slice(-1);
  const placed = await driver.eval((editor, text, part, selected) => {
    const content = document.querySelector(editor);
    const row = [...content.querySelectorAll('.cm-line')].find((l) => l.textContent.includes(text));
    if (!row)
      return null;
    const line = row.textContent;
    const start = line.indexOf(text) + (part ? text.lastIndexOf(part) : text.length - 1);
    const at = (offset) => {
      const walker = document.createTreeWalker(row, NodeFilter.SHOW_TEXT);
      for (let node = walker.nextNode(); node; node = walker.nextNode()) {
        if (offset <= node.data.length)
          return [node, offset];
        offset -= node.data.length;
      }
      return null;
    };
    content.focus();
    const range = document.createRange();
    range.setStart(...at(start));
    range.setEnd(...at(start + selected.length));
    getSelection().removeAllRanges();
    getSelection().addRange(range);
    return {line, start};
  }, EDITOR, text, part, selected);
  check(placed !== null, `no line of the editor holds ${shown(text)}`);
  await waitFor(driver, (editor, text) => {
    const row = [...document.querySelectorAll(`${editor} .cm-line`)].find((l) => l.textContent.includes(text));
    if (!row)
      return false;
    const line = row.getBoundingClientRect();
    return [...document.querySelectorAll('.cm-selectionBackground')].some((drawn) => {
      const box = drawn.getBoundingClientRect();
      return box.width > 0 && box.top < line.bottom && box.bottom > line.top;
    });
  }, [EDITOR, text]);
  if (!part)
    await driver.press(await driver.find(EDITOR), 'ArrowRight');
  return placed;
}

// Replaces `part` of the editor's first line that holds `text` by `typed`
// (types it after `text` where part is''), then waits until the editor
// shows the line so changed: a test fails at its edit, not at a compile.
export async function typeInEditor(driver, text, part, typed) {
  const {line, start} = await selectInEditor(driver, text, part);
  const at = part ? start : start + 1;
  const changed = line.slice(0, at) + typed + line.slice(at + part.length);
  await driver.type(await driver.find(EDITOR), typed);
  try {
    await waitFor(driver, (editor, changed) => [...document.querySelectorAll(`${editor} .cm-line`)]
      .some((l) => l.textContent === changed), [EDITOR, changed], 5000);
  } catch {
    check(false, `typing ${shown(typed)} into ${shown(line)} does not give ${shown(changed)}`,
      `  the editor: ${shown(await driver.eval((editor) =>
        document.querySelector(editor).textContent, EDITOR))}`);
  }
}

// --- accessibility -----------------------------------------------------------

// The text under `root` (a CSS selector) whose colour is below 4.5:1 on
// its background (the first opaque one of it and its ancestors): each
// element's class, colour and ratio, once.
export const lowContrast = (driver, root) => driver.eval((root) => {
  const rgb = (c) => c.match(/[\d.]+/g).map(Number);
  const lum = ([r, g, b]) => {
    const f = (v) => (v /= 255) <= 0.03928 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    return 0.2126 * f(r) + 0.7152 * f(g) + 0.0722 * f(b);
  };
  const background = (e) => {
    for (; e; e = e.parentElement) {
      const c = rgb(getComputedStyle(e).backgroundColor);
      if (c.length < 4 || c[3] > 0)
        return c;
    }
    return [255, 255, 255];
  };
  const low = new Set();
  const walker = document.createTreeWalker(document.querySelector(root), NodeFilter.SHOW_TEXT);
  for (let n = walker.nextNode(); n; n = walker.nextNode()) {
    if (n.data.trim() === '')
      continue;
    const e = n.parentElement;
    const [a, b] = [lum(rgb(getComputedStyle(e).color)), lum(background(e))];
    const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
    if (ratio < 4.5)
      low.add(`${e.className || e.tagName} ${getComputedStyle(e).color} ${ratio.toFixed(2)}:1`);
  }
  return [...low];
}, root);

// axe-core (from the folder of npm packages `modules`) on the page as it
// is: a failed check for each serious or critical violation, `state`
// saying what the page showed.
const axeSources = new Map();
export async function checkAccessible(driver, modules, state) {
  if (!axeSources.has(modules))
    axeSources.set(modules, fs.readFileSync(path.join(modules, 'axe-core', 'axe.min.js'), 'utf8'));
  const found = await driver.eval(async (source) => {
    if (!window.axe) {
      const script = document.createElement('script');
      script.textContent = source;
      document.head.appendChild(script);
    }
    const result = await window.axe.run(document, {resultTypes: ['violations']});
    return result.violations.filter((v) => v.impact === 'serious' || v.impact === 'critical')
      .map((v) => `${v.id} (${v.impact}, ${v.nodes.length}×): ${v.help}; `
        + v.nodes.slice(0, 3).map((n) => n.target.join(' ')).join(', '));
  }, axeSources.get(modules));
  check(found.length === 0, `axe-core on ${state}: ${found.length} serious or critical`,
    found.map((f) => '  ' + f).join('\n'));
}
