// Keeps the app's files for offline use, one build's files to a cache, and
// serves a page the files of one build only.
//
// The build stamps its number (a digest of the app's files) as the version,
// and lists every file with the start of its SHA-256. At install each file
// is asked for again only to check that the copy the page just downloaded is
// current (a 304 with no body), so the first visit downloads the app once;
// a file whose digest is not its listed one (a newer build arrived on the
// server meanwhile) fails the install, and the next check tries again.
//
// A new build's worker waits until no page of the app is open, or until a
// page asks it to take over: when the user accepts "Reload", or when a page
// launches with no other page of the app open. It then drops the older
// builds' copies. The page asks for its files by its build's number (?b=),
// so each is served from that build's copies; a build no longer kept is
// refused rather than mixed with another's.
//
// A language's pack (lang/CODE.pack) is kept once a page has asked for it,
// checked against its listed digest like the rest; a new build keeps the
// packs the builds before it had, so a language works offline after an
// update too, and downloads no other language.
const version = 'unbuilt';
const cacheName = `flavour-tree-${version}`;
const files = '@FT_FILES@'.split(' ').map((f) => f.split(':'));
// The files the page asks for by its build's number (index.html, main.js).
const pinned = new Set(['app.css', 'main.js', 'fallback.js', 'flavour_tree.wasm',
  'spr_flavour_wheel_plain.svg']);

const hex = (buffer) => [...new Uint8Array(buffer)].map((b) => b.toString(16).padStart(2, '0'))
  .join('');

const isPack = (file) => file.startsWith('lang/');

// The file of this build, fetched and checked against its digest, into the
// build's cache.
async function fetchAndKeep(cache, file, digest) {
  // The HTTP cache's copy once the server says it is current, never an
  // unchecked one.
  const request = new Request(pinned.has(file) || isPack(file) ? `${file}?b=${version}` : file,
    { cache: 'no-cache' });
  const response = await fetch(request);
  if (!response.ok) throw new Error(`${file}: ${response.status}`);
  const got = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
  if (got.slice(0, digest.length) !== digest) throw new Error(`${file} is not of build ${version}`);
  await cache.put(request, response.clone());
  return response;
}

// The packs any older build kept: the languages its pages asked for.
async function packsKept() {
  const kept = new Set();
  for (const name of await caches.keys()) {
    if (!name.startsWith('flavour-tree-') || name === cacheName) continue;
    for (const request of await (await caches.open(name)).keys()) {
      const path = new URL(request.url).pathname;
      const at = path.lastIndexOf('/lang/');
      if (at >= 0) kept.add(path.slice(at + 1));
    }
  }
  return kept;
}

async function keep() {
  const cache = await caches.open(cacheName);
  const packs = await packsKept();
  await Promise.all(files.filter(([file]) => !isPack(file) || packs.has(file))
    .map(([file, digest]) => fetchAndKeep(cache, file, digest)));
}

self.addEventListener('install', (e) => {
  e.waitUntil(keep().catch(async (error) => {
    await caches.delete(cacheName);
    throw error;
  }));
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

// "take": the user accepted the new version. "launch": a page is starting;
// the waiting version takes over if it is the app's only page, and says so
// first: taking over waits for the old version's work to end, which the
// page may be waiting on, and it would not hear the answer.
self.addEventListener('message', (e) => {
  if (e.data === 'take') {
    e.waitUntil(self.skipWaiting());
  } else if (e.data === 'launch') {
    e.waitUntil(self.clients.matchAll({ type: 'window', includeUncontrolled: true })
      .then((pages) => {
        const alone = pages.length <= 1;
        e.ports[0]?.postMessage(alone);
        return alone ? self.skipWaiting() : undefined;
      }));
  }
});

async function answer(request, url) {
  const build = url.searchParams.get('b');
  const key = url.pathname.endsWith('/index.html') ? new URL('./', url).href : request;
  const hit = await caches.match(key, {
    cacheName: build ? `flavour-tree-${build}` : cacheName, ignoreSearch: true,
  });
  if (hit) return hit;
  if (build && build !== version)
    return new Response('', { status: 503, statusText: 'That build of the app is no longer kept' });
  // A language asked for the first time: kept from now on.
  const file = url.pathname.slice(url.pathname.lastIndexOf('/lang/') + 1);
  const listed = isPack(file) && files.find(([f]) => f === file);
  if (listed) return fetchAndKeep(await caches.open(cacheName), file, listed[1]);
  return fetch(request);
}

self.addEventListener('fetch', (e) => {
  const url = new URL(e.request.url);
  if (e.request.method !== 'GET' || url.origin !== self.location.origin) return;
  e.respondWith(answer(e.request, url));
});
