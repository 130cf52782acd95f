// Keeps the app's files for offline use. They are kept at install and
// served from the cache first. At install each file is asked for again only
// to check that the copy the page just downloaded is current (a 304 with no
// body), so the first visit downloads the app once. The build writes a digest of the app's
// files as the version: a build that changes any of them is a new service
// worker, which fetches them all again and drops the old copies once it
// takes over (on the launch after the one that finds it).
const version = 'unbuilt';
const cacheName = `flavour-tree-${version}`;
const files = [
  './', // index.html, kept under the address the page was opened at
  'app.css',
  'main.js',
  'fallback.js',
  'flavour_tree.wasm',
  'spr_flavour_wheel_classic.svg',
  'manifest.webmanifest',
  'icon-192.png',
  'icon-512.png',
  'icon-maskable-192.png',
  'icon-maskable-512.png',
  'privacy.html',
];

self.addEventListener('install', (e) => {
  // The HTTP cache's copy once the server says it is current, never an
  // unchecked one: a copy of an older build must not join this version.
  const requests = files.map((f) => new Request(f, { cache: 'no-cache' }));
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
  const key = url.pathname.endsWith('/index.html') ? new URL('./', url) : e.request;
  e.respondWith(
    caches.open(cacheName)
      .then((c) => c.match(key, { ignoreSearch: true }))
      .then((hit) => hit ?? fetch(e.request)),
  );
});
