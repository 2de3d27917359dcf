// Keeps the page's files so that it opens offline after the first visit.
// One cache a build, named after its files: a page, its worker and its core
// always come from the same build. A new build is fetched in the background
// and waits; it takes over on the next visit, once no tab shows the old one,
// and only then is the old cache dropped.
'use strict';
const cacheName = 'tintwright-{{version}}';
const files = {{files}};

self.addEventListener('install', (event) => {
  // Where the browser can, it answers a GET from this build's cache without
  // starting this worker at all (the network where the cache has nothing),
  // so that a visit is as quick as to a page without one.
  if (event.addRoutes) {
    event.addRoutes({ condition: { requestMethod: 'GET' }, source: { cacheName } });
  }
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names
      .filter((name) => name.startsWith('tintwright-') && name !== cacheName)
      .map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

let cache = null;  // opened once while this worker runs
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  cache = cache || caches.open(cacheName);
  event.respondWith(cache
    .then((c) => c.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
