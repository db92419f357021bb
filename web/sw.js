// The page's service worker: it keeps the files of one build in a cache of
// their own, so that after one visit the page loads and flies with no
// network at all, and so that a browser can install it. The build fills in
// the strings below (web/service_worker.cmake): the program's version with a
// hash of the files, and each file, relative to this script, with the
// SHA-256 of its bytes: those the page needs to fly, kept before the worker
// takes over, and those of "Save frames", kept after.
'use strict';

const build = '@TARNWICK_BUILD@';
const parseFiles = (text) => new Map(text.split(' ').map((entry) => entry.split('=')));
const pageFiles = parseFiles('@TARNWICK_PAGE_FILES@');
const laterFiles = parseFiles('@TARNWICK_LATER_FILES@');

// One cache per build and per place the page is served from: two copies of
// the page on one site keep to their own caches.
const cachePrefix = `tarnwick ${self.registration.scope} `;
const cacheName = cachePrefix + build;

// The site's address is index.html: one fetch keeps both.
const addressOf = (file) => (file === 'index.html' ? './' : file);

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), (byte) => byte.toString(16).padStart(2, '0')).join('');
}

async function fetchOfThisBuild(file, digest, cacheMode) {
  const response = await fetch(new Request(addressOf(file), { cache: cacheMode }));
  if (!response.ok) return null;
  const bytes = await response.clone().arrayBuffer();
  return hex(await crypto.subtle.digest('SHA-256', bytes)) === digest ? response : null;
}

// A file of this build into the cache. The browser's HTTP cache is taken
// as it is, unchecked against the server: the page has just loaded most of
// these files, and a second download would double what a first visit
// costs. Whatever it gives (or the server, for a file it has no copy of)
// must have this build's bytes, else it is fetched once more past the
// HTTP cache; a server that has moved on to another build fails the
// install, and the worker of that build, not this one, keeps the page.
async function keep(cache, file, digest) {
  const response = await fetchOfThisBuild(file, digest, 'force-cache') ?? await fetchOfThisBuild(file, digest, 'reload');
  if (!response) throw new Error(`${file} is not of build ${build}`);
  if (file === 'index.html') await cache.put('./', response.clone());
  await cache.put(file, response);
}

// "Save frames" is kept in the background once the worker is in charge, or
// when first used, whichever comes first; one fetch serves both.
const keeping = new Map();
function keepLater(file) {
  if (!keeping.has(file)) {
    const kept = caches.open(cacheName).then(async (cache) => {
      if (!(await cache.match(file))) await keep(cache, file, laterFiles.get(file));
    });
    keeping.set(file, kept);
    kept.catch(() => keeping.delete(file));
  }
  return keeping.get(file);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    await Promise.all([...pageFiles].map(([file, digest]) => keep(cache, file, digest)));
    // The new build takes over at once; the page decides whether to load
    // again (web/page/service_worker.js, "controllerchange").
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

// The page asks for the rest once the worker is in charge of it
// (web/page/service_worker.js).
self.addEventListener('message', (event) => {
  if (event.data !== 'keep the rest') return;
  event.waitUntil(Promise.all([...laterFiles.keys()].map(keepLater)).catch(() => {}));
});

// The cache first, then the network. The page is the page whatever the
// query of its address (?fps=N, ?trace); any other request with a query is
// not one of the kept files and goes to the network as it is. A file of
// "Save frames" not yet kept is kept first, so that it is of this build.
self.addEventListener('fetch', (event) => {
  const { request } = event;
  const url = new URL(request.url);
  if (request.method !== 'GET' || url.origin !== self.location.origin) return;
  const later = url.search === '' && url.href.startsWith(self.registration.scope)
    ? url.href.slice(self.registration.scope.length) : null;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    const kept = await cache.match(request, { ignoreSearch: request.mode === 'navigate' });
    if (kept) return kept;
    if (laterFiles.has(later)) {
      try {
        await keepLater(later);
        return await cache.match(later) ?? Response.error();
      } catch {
        return Response.error();
      }
    }
    return fetch(request);
  })());
});
