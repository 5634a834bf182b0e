// Keeps every file of the site for use without a network: filled when the worker is
// installed, then answered from the cache first. The build writes BUILD (from the files'
// contents; app.js and core.js carry the same) and FILES (every file of the site): any
// change makes the browser install the worker anew, which fills a new cache and drops the
// old one.
const BUILD = '@BUILD@';
const FILES = ['@FILES@'];
// The caches of this copy of the site: two copies on one origin (/sveltara/ and
// /sveltara-beta/) keep apart, as the scope ends with "/" and the build follows a space.
const OURS = `sveltara ${self.registration.scope} `;
const CACHE = OURS + BUILD;
// The caches of releases from before they were named by scope ("sveltara-" and a hash):
// nothing names them any more, so the first new worker removes them.
const LEGACY = /^sveltara-[0-9a-f]+$/;

self.addEventListener('install', (event) => {
  // Past the HTTP cache: behind a host that sends max-age it would hand the new worker the
  // old files.
  const fresh = FILES.map((file) => new Request(file, { cache: 'reload' }));
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(fresh)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => (n.startsWith(OURS) && n !== CACHE) || LEGACY.test(n))
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  // A link with a query string (?source=home) opens the page all the same.
  const options = { ignoreSearch: request.mode === 'navigate' };
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, options))
    .then((hit) => hit || fetch(request)));
});
