// Keeps the app's files for offline use. They are fetched once, at install,
// and served from the cache first. The build writes a digest of the app's
// files as the version: a build that changes any of them is a new service
// worker, which fetches them all again and drops the old copies once it
// takes over (on the launch after the one that finds it).
const version = 'unbuilt';
const cacheName = `flavour-tree-${version}`;
const files = [
  './',
  'index.html',
  'app.css',
  'main.js',
  'back.js',
  'core.js',
  'input.js',
  'layout.js',
  'renderer.js',
  'settings.js',
  'wasi.js',
  'flavour_tree.wasm',
  'spr_flavour_wheel_classic.svg',
  'manifest.webmanifest',
  'icon-192.png',
  'icon-512.png',
  'privacy.html',
];

self.addEventListener('install', (e) => {
  // A fresh copy of each file, not one from the HTTP cache.
  const requests = files.map((f) => new Request(f, { cache: 'reload' }));
  e.waitUntil(caches.open(cacheName).then((c) => c.addAll(requests)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (e) => {
  e.waitUntil(
    caches.keys()
      .then((names) => Promise.all(
        names.filter((n) => n.startsWith('flavour-tree-') && n !== cacheName).map((n) => caches.delete(n)),
      ))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin) return;
  e.respondWith(
    caches.open(cacheName)
      .then((c) => c.match(e.request, { ignoreSearch: true }))
      .then((hit) => hit ?? fetch(e.request)),
  );
});
