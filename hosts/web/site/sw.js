// The offline cache: every file of the game is stored at install, so a phone that has opened
// the game once starts and plays it without a network. Requests for anything else (the
// release flag, the connectivity probe) always go to the network, so the game still learns
// when it is offline.
'use strict';
const VERSION = '@VERSION@';
const FILES = @FILES@;
const CACHE = 'zootrail-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((c) => c.addAll(FILES)).then(() => self.skipWaiting()));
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
