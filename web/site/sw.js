// Keeps one build of the site for use without a network: filled when the worker is
// installed, then answered from the cache first. The build (web/hash_site.mjs) writes FILES,
// every file of the site by its published name (which carries its content's hash, but for
// the page and the manifest), SHA256, the page's and the manifest's whole hashes, and
// BUILD, made from both, which names the cache: any change makes the browser install the
// worker anew, which fills a new cache and drops the old one.
const BUILD = '@BUILD@';
const FILES = ['@FILES@'];
const SHA256 = {'@SHA256@': ''};
// The caches of this copy of the site: two copies on one origin (/sveltara/ and
// /sveltara-beta/) keep apart, as the scope ends with "/" and the build follows a space.
const OURS = `sveltara ${self.registration.scope} `;
const CACHE = OURS + BUILD;

const hex = (bytes) => Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, '0')).join('');

// The hash a file must have: its name's, or the build's record of it.
const expected = (file) => /-([0-9a-f]{16})\.[a-z]+$/.exec(file)?.[1] ?? SHA256[file];

// A file as this build wrote it, or a failed install: a host or CDN that still answers with
// another build's page (or with the page for a file it does not have yet) must not have it
// kept until the next release. The old worker stays in control, and the browser tries again
// on a later visit. A file named by its hash may come from the HTTP cache (what is kept
// under that name is that content), asked once more past it if it was wrong; the page and
// the manifest always past it, as the HTTP cache may hold an earlier build's under their
// names.
async function fetchChecked(file) {
  const modes = SHA256[file] ? ['reload'] : ['default', 'reload'];
  for (const cache of modes) {
    const response = await fetch(new Request(file, { cache }));
    if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
    const digest = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
    if (digest.startsWith(expected(file))) return response;
  }
  throw new Error(`${file} is not of build ${BUILD}`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(FILES.map(fetchChecked));
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map((file, i) => cache.put(file, responses[i])));
    await self.skipWaiting();
  })().catch(async (e) => {
    await caches.delete(CACHE);  // nothing half filled is left for a later install to trust
    throw e;
  }));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith(OURS) && n !== CACHE)
      .map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  // A link with a query string (?source=home) opens the page all the same; no file of the
  // site is asked for with one.
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
