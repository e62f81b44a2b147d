// The offline cache: every file of one build, under that build's version. A page that
// was opened once starts again without a network. A new build comes with a new version
// here, so the browser installs this worker anew; it caches the new files, takes over, and
// drops the caches of older builds. The saved progress lives in IndexedDB, which this
// worker never touches. (web/tools/make_site.mjs fills in the version and the files.)
const VERSION = '__BAYLINE_VERSION__';
const FILES = __BAYLINE_FILES__;
const CACHE = `bayline-${VERSION}`;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((key) => key.startsWith('bayline-') && key !== CACHE)
                                      .map((key) => caches.delete(key))))
      .then(() => self.clients.claim()));
});

// This build's files come from the cache; anything else (and a file missing from it) from
// the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});
