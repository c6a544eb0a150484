// The offline cache: every file of the game is stored at install, so a phone that has opened
// the game once starts and plays it without a network. Requests for anything else (the
// release flag, the connectivity probe) always go to the network, so the game still learns
// when it is offline.
// The content (content/: the course, the scenes, the park map picture) changes without a new
// build when staff save an edit: it is fetched from the network first, past the browser's own
// HTTP cache (revalidated), and kept for offline play; the cache answers when the network does
// not within a few seconds. The page decides when a new content version is taken (app.js: at
// the title, never in the middle of a stage or a mission).
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'zootrail-' + VERSION;

// What the page fetched on a first visit (it lists the paths before registering this worker):
// those are taken from the browser's own cache instead of the network, so a first visit fetches
// each file once. Later versions fetch everything afresh.
const FETCHED = 'zootrail-fetched';
async function fetchedByPage() {
  const c = await caches.open(FETCHED);
  const r = await c.match('fetched.json');
  return new Set(r ? await r.json().catch(() => []) : []);
}
async function install() {
  const fetched = await fetchedByPage();
  const c = await caches.open(CACHE);
  try {
    await Promise.all(FILES.map(async (f) => {
      const url = new URL(f, scope);
      // What this page fetched a moment ago comes from the browser's cache; everything else is
      // revalidated, so a long HTTP cache lifetime never puts an old file into a new version.
      const res = await fetch(new Request(url, { cache: fetched.has(url.pathname) ? 'force-cache' : 'no-cache' }));
      if (!res.ok) throw new Error(`${url.pathname}: ${res.status}`);
      await c.put(url, res);
    }));
  } catch (e) {
    await caches.delete(CACHE); // all or nothing, as before: the next visit tries again
    throw e;
  } finally {
    await caches.delete(FETCHED);
  }
}

self.addEventListener('install', (event) => {
  event.waitUntil(install().then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('zootrail-') && k !== CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

const scope = new URL(self.registration.scope);
const known = new Set(FILES.map((f) => new URL(f, scope).pathname));

const content = scope.pathname + 'content/';
const NETWORK_WAIT_MS = 4000; // then the kept copy, on a link too poor to wait for

async function networkFirst(req, path) {
  const c = await caches.open(CACHE);
  const kept = c.match(path);
  const network = fetch(req.url, { cache: 'no-cache', credentials: 'same-origin' }).then(async (res) => {
    if (res.ok) await c.put(path, res.clone());
    return res;
  });
  let timer;
  const late = new Promise((resolve) => { timer = setTimeout(resolve, NETWORK_WAIT_MS); });
  const first = await Promise.race([network.catch(() => null), late]);
  clearTimeout(timer);
  if (first && first.ok) return first;
  const hit = await kept;
  if (hit) return hit;
  return first || network; // nothing kept: the network's answer, whatever it is
}

self.addEventListener('fetch', (event) => {
  const req = event.request;
  const url = new URL(req.url);
  if (req.method !== 'GET' || url.origin !== scope.origin) return;
  let path = url.pathname;
  if (path === scope.pathname) path = scope.pathname + 'index.html';
  if (path.startsWith(content) && !path.includes('/..')) return event.respondWith(networkFirst(req, path));
  if (!known.has(path)) return;
  event.respondWith(caches.open(CACHE).then((c) => c.match(path).then((hit) => hit || fetch(req))));
});
