// The offline cache: every file of the game is stored at install, so a phone that has opened
// the game once starts and plays it without a network. Requests for anything else (the
// release flag, the connectivity probe) always go to the network, so the game still learns
// when it is offline.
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
      const res = await fetch(new Request(url, { cache: fetched.has(url.pathname) ? 'force-cache' : 'default' }));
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

self.addEventListener('fetch', (event) => {
  const req = event.request;
  const url = new URL(req.url);
  if (req.method !== 'GET' || url.origin !== scope.origin) return;
  let path = url.pathname;
  if (path === scope.pathname) path = scope.pathname + 'index.html';
  if (!known.has(path)) return;
  event.respondWith(caches.open(CACHE).then((c) => c.match(path).then((hit) => hit || fetch(req))));
});
