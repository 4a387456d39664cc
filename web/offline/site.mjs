// What makes the site work offline once opened over http(s), and lets a
// phone add it to its home screen; build-site.mjs calls both, the offline
// tests call serviceWorker() again on a changed copy of a site.
//
//   installable(out, css) -> the HTML that goes into the page's head (the
//     manifest, the icons, the browser's colour in both schemes); writes
//     the web app manifest and the icons into the folder out. The colours
//     are the page's background, --page of style.css (css: its text),
//     light and dark.
//   serviceWorker(out) -> {site, compiler}: the two versions (hashes);
//     writes SERVICE_WORKER (../paths.mjs) into out: service-worker.js
//     with the versions and the list of the site's files in front
//     (service-worker.js says how it caches). Call it last: the versions
//     are the hashes of every file that out then holds.
import crypto from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';
import {fileURLToPath} from 'node:url';
import {COMPILER_FOLDER, SERVICE_WORKER} from '../paths.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const MANIFEST = 'kurz.webmanifest';
const ICON = 'ikona.svg';
// PNG for the systems that take no SVG icon (Android's home screen, iOS),
// rendered from ikona.svg once and kept beside it.
const PNG_ICONS = [192, 512].map((size) => ({file: `ikona-${size}.png`, size}));

// --page in the light scheme (:root) and in the dark one (its @media).
export function pageColours(css) {
  const dark = css.indexOf('prefers-color-scheme: dark');
  const colour = (text) => /--page:\s*(#[0-9a-fA-F]{3,8})\s*;/.exec(text)?.[1];
  const light = colour(css.slice(0, dark < 0 ? css.length : dark));
  const night = dark < 0 ? null : colour(css.slice(dark));
  if (!light || !night)
    throw new Error('style.css must set --page in :root and in its prefers-color-scheme: dark');
  return {light, dark: night};
}

export function installable(out, css) {
  const colours = pageColours(css);
  const manifest = {
    name: 'Příklady kurzu programování',
    short_name: 'Příklady',
    lang: 'cs',
    dir: 'ltr',
    start_url: './index.html',
    scope: './',
    display: 'standalone',
    theme_color: colours.light,
    background_color: colours.light,
    icons: [
      {src: ICON, sizes: 'any', type: 'image/svg+xml'},
      ...PNG_ICONS.map(({file, size}) => ({src: file, sizes: `${size}x${size}`, type: 'image/png'})),
      // The drawing keeps to the middle 80 %, which a round mask leaves.
      {src: PNG_ICONS.at(-1).file, sizes: '512x512', type: 'image/png', purpose: 'maskable'},
    ],
  };
  fs.writeFileSync(path.join(out, MANIFEST), JSON.stringify(manifest, null, 2) + '\n');
  for (const file of [ICON, ...PNG_ICONS.map((icon) => icon.file)])
    fs.copyFileSync(path.join(here, file), path.join(out, file));
  return [
    `<link rel="manifest" href="${MANIFEST}">`,
    `<link rel="icon" href="${ICON}" type="image/svg+xml">`,
    `<link rel="apple-touch-icon" href="${PNG_ICONS[0].file}">`,
    `<meta name="theme-color" content="${colours.light}" media="(prefers-color-scheme: light)">`,
    `<meta name="theme-color" content="${colours.dark}" media="(prefers-color-scheme: dark)">`,
  ].join('\n');
}

// Every file under folder, relative to it, with / between names, sorted.
function filesUnder(folder, prefix = '') {
  return fs.readdirSync(path.join(folder, prefix), {withFileTypes: true})
    .flatMap((entry) => entry.isDirectory()
      ? filesUnder(folder, `${prefix}${entry.name}/`) : [`${prefix}${entry.name}`])
    .sort();
}

// A hash of the files' names and contents.
function hashOf(out, files) {
  const hash = crypto.createHash('sha256');
  for (const file of files)
    hash.update(`${file}\0`).update(fs.readFileSync(path.join(out, file))).update('\0');
  return hash.digest('hex').slice(0, 16);
}

export function serviceWorker(out) {
  const all = filesUnder(out).filter((file) => file !== SERVICE_WORKER);
  const compiler = all.filter((file) => file.startsWith(COMPILER_FOLDER));
  const files = all.filter((file) => !file.startsWith(COMPILER_FOLDER));
  const versions = {site: hashOf(out, files), compiler: hashOf(out, compiler)};
  const offline = {...versions, compilerFolder: COMPILER_FOLDER, files};
  fs.writeFileSync(path.join(out, SERVICE_WORKER), `const OFFLINE = ${JSON.stringify(offline)};\n`
    + fs.readFileSync(path.join(here, 'service-worker.js'), 'utf8'));
  return versions;
}
