// Molbane's service worker: keeps this build's files for offline play. Each build has its own
// cache (the name carries the version and a digest of the files); a new build installs beside
// the old one and waits, the page shows its "update ready" notice, and a tap on it activates
// the new build and drops the old cache, so stale code is never run after an update is taken.
const BUILD = '@BUILD@';
const CACHE = 'molbane-' + BUILD;
const FILES = ['./', 'index.html', 'molbane-web.js', 'molbane.js', 'molbane.wasm', 'molbane.data',
  'manifest.webmanifest', 'icon.svg'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('molbane-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('message', (event) => {
  if (event.data === 'activate') self.skipWaiting();
});

// This build's files come from its cache (the page's address switches do not matter);
// anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
