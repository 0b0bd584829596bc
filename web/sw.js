// Keeps the game's files for playing offline: each request goes to the network first (so an
// update is seen at once) and the answer is kept; without a network the kept copy answers.
'use strict';
const CACHE = 'scopehunt';
const FILES = ['./', 'index.html', 'page.js', 'scopehunt.js', 'scopehunt.wasm', 'scopehunt.data',
               'scopehunt.worker.js', 'manifest.json'];

self.addEventListener('install', event => {
  event.waitUntil(caches.open(CACHE).then(cache => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', event => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', event => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) return;
  event.respondWith(
      fetch(request)
          .then(response => {
            if (response.ok) {
              const copy = response.clone();
              caches.open(CACHE).then(cache => cache.put(request, copy));
            }
            return response;
          })
          .catch(() => caches.match(request, {ignoreSearch: true})
                           .then(kept => kept || Response.error())));
});
