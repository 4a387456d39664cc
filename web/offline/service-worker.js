// The page's service worker: the site served from the browser's cache once
// it has been opened over http(s), so that it works offline afterwards.
// A classic script, which every engine starts as a service worker (not
// all of them take a module). site.mjs writes it into the site's folder
// with OFFLINE in front of it:
//   OFFLINE = {site: hash, compiler: hash, files: [path, ...],
//              compilerFolder: 'compiler/'}
// the hashes of the site's content without the compiler and of the
// compiler's, and every file of the site but the compiler's and this
// script, relative to the site's folder (the worker's scope).
//
// Install: every file of OFFLINE.files into the site's cache (what opens,
// runs, steps and checks any lesson, the editor included). The compiler's
// files go into a cache of their own when the page loads them (the first
// "Upravit"), so that only those who edit download its 18 MB. Activate:
// the caches of this scope with other hashes are deleted, the compiler's
// kept where its hash is the same; the worker takes the open pages at
// once, so that a compiler loaded on the first visit is cached too (a
// page open while a new site activates gets the new files for what it
// loads later). Fetch: a page of the scope (its folder, index.html, with
// any query) and every cached file from the cache, anything else from the
// network. The page's workers load nothing themselves (each is a Blob made
// from a data script); were they to, the worker would serve them too.
/* global OFFLINE */

const scope = self.registration.scope;
// Caches are the origin's: each name carries the scope, so that two sites
// of one host keep theirs apart.
const PREFIX = `kurz ${scope} `;
const SITE_CACHE = `${PREFIX}site ${OFFLINE.site}`;
const COMPILER_CACHE = `${PREFIX}compiler ${OFFLINE.compiler}`;
const PAGE = new URL('index.html', scope).href;
const COMPILER = new URL(OFFLINE.compilerFolder, scope).href;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(SITE_CACHE)
    // no-cache: the browser's HTTP cache may still hold an older site.
    .then((cache) => cache.addAll(OFFLINE.files.map((file) =>
      new Request(new URL(file, scope), {cache: 'no-cache'}))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith(PREFIX) && name !== SITE_CACHE && name !== COMPILER_CACHE)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The page itself for the scope's folder and index.html, whatever the query.
function cacheKey(request) {
  const url = new URL(request.url);
  url.hash = '';
  if (request.mode === 'navigate') {
    url.search = '';
    if (url.href === scope)
      return PAGE;
  }
  return url.href;
}

// A file of the compiler: from its cache, or from the network into it
// (the page gets the response meanwhile; a failed one is not kept).
async function compilerFile(event, key) {
  const cache = await caches.open(COMPILER_CACHE);
  const cached = await cache.match(key);
  if (cached)
    return cached;
  const response = await fetch(event.request);
  if (response.ok)
    event.waitUntil(cache.put(key, response.clone()).catch(() => {}));
  return response;
}

async function respond(event) {
  const key = cacheKey(event.request);
  if (key.startsWith(COMPILER))
    return compilerFile(event, key);
  const cached = await (await caches.open(SITE_CACHE)).match(key);
  return cached || fetch(event.request);
}

self.addEventListener('fetch', (event) => {
  if (event.request.method === 'GET' && event.request.url.startsWith(scope))
    event.respondWith(respond(event));
});
