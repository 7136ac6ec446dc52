// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the whole page (HTML, styles, scripts, the WebAssembly module, the
// manifest and the icons) in a cache and answers from it, so that after one
// visit the calculators work without a network.
//
// scripts/web fills in PRECACHE when it builds the page: every file of the
// built page with the SHA-256 of its contents (as in a script's integrity
// attribute), and a hash of them all and of this script, the build's
// version. Any change of a file changes this script, so the browser installs the new worker, which
// fills a new cache; it takes over once no tab uses the old one (or when a
// tab asks it to, see register-sw.js), and then deletes the old cache.
// Served straight from web/page/ (not built), PRECACHE stays null and the
// worker leaves every request to the network.
//
// A cache holds the files of one build and nothing else: a file enters it
// only when its contents are this build's. Whatever a request misses there
// comes from the network (never from the browser's HTTP cache, which may
// hold an older build's copy, nor from another build's cache). When the
// browser dropped the cache, or part of it, the next visit with a network
// fills it again.

const PRECACHE = null; // {version, files: {name: integrity}}: written by scripts/web

// Several builds may live on one host under different paths, each with its
// own worker: a cache's name holds the path of its worker's scope, and a
// worker touches only the caches of its own scope. A path never holds a
// space, so one scope's names never begin with another's.
const SCOPE = new URL(self.registration.scope);
const SCOPE_PREFIX = `brambling ${SCOPE.pathname} `;
const CACHE = PRECACHE ? SCOPE_PREFIX + PRECACHE.version : null;

const PAGE = 'index.html';

self.addEventListener('install', (event) => {
  if (!PRECACHE) return;
  event.waitUntil((async () => {
    // All or nothing, and only this build's files: the integrity of each
    // request fails the install when the server holds another build's copy
    // (a deployment under way), and the browser tries again on a later visit.
    // 'no-cache' asks the server rather than trusting the HTTP cache.
    const cache = await caches.open(CACHE);
    try {
      await cache.addAll(Object.entries(PRECACHE.files).map(([file, integrity]) =>
        new Request(new URL(file, SCOPE), { cache: 'no-cache', integrity })));
    } catch (error) {
      // The version covers this script too: no other worker uses this cache.
      await caches.delete(CACHE);
      throw error;
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(SCOPE_PREFIX) && name !== CACHE) await caches.delete(name);
    }
    // The first worker takes the page that registered it at once, so that
    // the page works offline after this one visit.
    await self.clients.claim();
  })());
});

// The page's button "Reload" on a waiting update.
self.addEventListener('message', (event) => {
  if (event.data?.type === 'skip-waiting') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (!CACHE || request.method !== 'GET') return;
  const file = listedFile(new URL(request.url));
  if (!file) return;
  if (file === PAGE && request.mode === 'navigate') event.waitUntil(refill());
  event.respondWith((async () => {
    const cached = await caches.match(new URL(file, SCOPE), { cacheName: CACHE });
    return cached || download(file);
  })());
});

// A worker that a newer one replaced may still answer a last request or two;
// it no longer writes, lest it make again the cache its successor deleted.
const serving = () => self.serviceWorker?.state === 'activated';

// The listed file a request asks for: the page's address, with or without
// index.html, ?model=hp25 and the like, is index.html; a query never names
// another file. Null for anything else.
function listedFile(url) {
  if (url.origin !== SCOPE.origin || !url.pathname.startsWith(SCOPE.pathname)) return null;
  const file = url.pathname.slice(SCOPE.pathname.length) || PAGE;
  return Object.hasOwn(PRECACHE.files, file) ? file : null;
}

// Puts back into the cache every file the browser dropped from it, each one
// only as this build has it. Runs on each visit to the page; offline, or
// once the server holds a newer build, the missing files stay missing.
async function refill() {
  if (!serving()) return;
  const cache = await caches.open(CACHE);
  const kept = new Set((await cache.keys()).map((request) => request.url));
  const missing = Object.keys(PRECACHE.files).filter((file) => !kept.has(new URL(file, SCOPE).href));
  await Promise.all(missing.map((file) => download(file).catch(() => null)));
}

// Downloads under way, so that the page's request for a missing file and
// refill() share one download.
const downloads = new Map();

// The server's current copy of a listed file, kept in the cache when it is
// this build's. Each caller gets its own copy of the response.
function download(file) {
  let pending = downloads.get(file);
  if (!pending) {
    pending = (async () => {
      const response = await fetch(new Request(new URL(file, SCOPE), { cache: 'no-cache' }));
      if (response.ok && await integrityOf(response.clone()) === PRECACHE.files[file] && serving()) {
        await (await caches.open(CACHE)).put(new URL(file, SCOPE), response.clone());
      }
      return response;
    })();
    downloads.set(file, pending);
    pending.then(() => downloads.delete(file), () => downloads.delete(file));
  }
  return pending.then((response) => response.clone());
}

async function integrityOf(response) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.arrayBuffer()));
  return `sha256-${btoa(String.fromCharCode(...digest))}`;
}
