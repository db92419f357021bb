// The page's service worker: it keeps the files of one build in a cache of
// their own, so that after one visit the page loads and flies with no
// network at all, and so that a browser can install it. The build fills in
// the two strings below (web/service_worker.cmake): the program's version
// with a hash of the files, and the files, relative to this script.
'use strict';

const build = '@TARNWICK_BUILD@';
const files = '@TARNWICK_CACHED_FILES@'.split(' ');

// One cache per build and per place the page is served from: two copies of
// the page on one site keep to their own caches.
const cachePrefix = `tarnwick ${self.registration.scope} `;
const cacheName = cachePrefix + build;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Straight from the server, never from the HTTP cache, which may hold
    // a file of an earlier build.
    await cache.addAll(files.map((file) => new Request(file, { cache: 'reload' })));
    // The new build takes over at once; the page decides whether to load
    // again (index.html, "controllerchange").
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) {
      if (name.startsWith(cachePrefix) && name !== cacheName) await caches.delete(name);
    }
    // The page that registered the worker is served by it from now on,
    // without a second visit.
    await self.clients.claim();
  })());
});

// The cache first, then the network. The page is the page whatever the
// query of its address (?fps=N, ?trace); any other request with a query is
// not one of the kept files and goes to the network as it is.
self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
    return kept ?? fetch(request);
  })());
});
