// SPDX-License-Identifier: GPL-3.0-or-later
// Keeps the whole page (HTML, styles, scripts, the WebAssembly module, the
// manifest and the icons) in a cache and answers from it, so that after one
// visit the calculators work without a network.
//
// scripts/web fills in PRECACHE when it builds the page: every file of the
// built page and a hash of their contents. Any change of a file changes this
// script, so the browser installs the new worker, which fills a new cache;
// it takes over once no tab uses the old one, and then deletes the old cache.
// Served straight from web/page/ (not built), PRECACHE stays null and the
// worker leaves every request to the network.

const PRECACHE = null; // {version, files}: written by scripts/web

const PREFIX = 'brambling-';
const CACHE = PRECACHE ? PREFIX + PRECACHE.version : null;

self.addEventListener('install', (event) => {
  if (!PRECACHE) return;
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // 'no-cache' asks the server whether the browser's copy is current: a file
    // from the HTTP cache of an older build never enters this build's cache.
    await cache.addAll(PRECACHE.files.map((file) => new Request(file, { cache: 'no-cache' })));
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    }
    // The first worker takes the page that registered it at once, so that
    // the page works offline after this one visit.
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (!CACHE || request.method !== 'GET') return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    // The page's address, with or without index.html, ?model=hp25 and the
    // like, is index.html.
    const page = new URL('index.html', self.registration.scope).href;
    const bare = url.origin + url.pathname;
    const key = bare === self.registration.scope || bare === page ? page : request;
    const cached = await cache.match(key, { ignoreSearch: true });
    return cached || fetch(request);
  })());
});
