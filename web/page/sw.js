// Keeps the page's files so that it opens offline after the first visit.
// One cache a build, named after its files: a page, its worker and its core
// always come from the same build. A new build is fetched in the background
// and waits; it takes over on the next visit, once no tab shows the old one,
// and only then is the old cache dropped.
'use strict';
/* global URLPattern, ReadableStream, DOMException */
const cacheName = 'tintwright-{{version}}';
const files = {{files}};

self.addEventListener('install', (event) => {
  // Where the browser can, it answers a GET from this build's cache without
  // starting this worker at all (the network where the cache has nothing),
  // so that a visit is as quick as to a page without one.
  // A download the page streams (below) is always this worker's to answer.
  if (event.addRoutes) {
    event.addRoutes([
      { condition: { urlPattern: new URLPattern({ pathname: '*/streamed-download/*' }) }, source: 'fetch-event' },
      { condition: { requestMethod: 'GET' }, source: { cacheName } },
    ]);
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

// Downloads the page makes as it goes (a ZIP archive of its results): the
// page tells of one ({ streamDownload: { id, name, length } }) with a
// port, then asks for its address, streamed-download/ID, in a hidden
// frame. The answer's body asks the page for one part at a time
// ({ pull }), as the browser takes them; the page answers with { bytes },
// then { done } or { abort }. A download the user cancels tells the page
// ({ cancelled }). Nothing of it is kept here.
const streamed = new Map();
self.addEventListener('message', (event) => {
  const told = event.data && event.data.streamDownload;
  if (told && event.ports[0]) streamed.set(told.id, { ...told, port: event.ports[0] });
});
const streamedDownload = (id) => {
  const download = streamed.get(id);
  if (!download) return new Response(null, { status: 404 });
  streamed.delete(id);
  const { port, name, length } = download;
  // The page's answer to the part asked for; an abort may come unasked.
  let answered = null;
  let aborted = null;
  port.onmessage = ({ data }) => {
    const resolve = answered;
    answered = null;
    if (resolve) resolve(data);
    else aborted = data;
  };
  const body = new ReadableStream({
    pull(controller) {
      return new Promise((resolve) => {
        if (aborted) return resolve(aborted);
        answered = resolve;
        port.postMessage({ pull: true });
      }).then((data) => {
        if (data.bytes) return controller.enqueue(data.bytes);
        port.close();
        if (data.done) return controller.close();
        return controller.error(new DOMException('', 'AbortError'));
      });
    },
    cancel() {
      port.postMessage({ cancelled: true });
      port.close();
    },
  });
  const headers = {
    'Content-Type': 'application/zip',
    'Content-Disposition': ['attachment', "filename*=UTF-8''" + encodeURIComponent(name)].join('; '),
  };
  if (length !== null) headers['Content-Length'] = String(length);
  return new Response(body, { headers });
};

let cache = null;  // opened once while this worker runs
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  const download = /\/streamed-download\/([\w-]+)$/.exec(new URL(event.request.url).pathname);
  if (download) {
    event.respondWith(streamedDownload(download[1]));
    return;
  }
  cache = cache || caches.open(cacheName);
  event.respondWith(cache
    .then((c) => c.match(event.request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(event.request)));
});
