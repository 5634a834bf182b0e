// Keeps every file of the site for use without a network: filled when the worker is
// installed, then answered from the cache first. The build writes BUILD (from the files'
// contents; app.js and core.js carry the same), FILES (every file of the site by the address
// the page asks for it, its build in the query) and SHA256 (each file's content hash, in
// FILES' order): any change makes the browser install the worker anew, which fills a new
// cache and drops the old one.
const BUILD = '@BUILD@';
const FILES = ['@FILES@'];
const SHA256 = ['@SHA256@'];
// The caches of this copy of the site: two copies on one origin (/sveltara/ and
// /sveltara-beta/) keep apart, as the scope ends with "/" and the build follows a space.
const OURS = `sveltara ${self.registration.scope} `;
const CACHE = OURS + BUILD;
// The caches of releases from before they were named by scope ("sveltara-" and a hash).
// Their names tell no copy from another, their contents do: a copy's cache held its page
// under the scope's own address.
const LEGACY = /^sveltara-[0-9a-f]+$/;

const hex = (bytes) => Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, '0')).join('');

// A file as this build wrote it, or a failed install: a host or CDN that still answers with
// another build's copy must not have it kept until the next release. The old worker stays
// in control, and the browser tries again on a later visit.
async function fetchChecked(file, sha256) {
  // Past the HTTP cache: behind a host that sends max-age it would hand the new worker the
  // old files.
  const response = await fetch(new Request(file, { cache: 'reload' }));
  if (!response.ok) throw new Error(`${file}: HTTP ${response.status}`);
  const body = await response.clone().arrayBuffer();
  if (hex(await crypto.subtle.digest('SHA-256', body)) !== sha256) {
    throw new Error(`${file} is not of build ${BUILD}`);
  }
  return response;
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const responses = await Promise.all(FILES.map((file, i) => fetchChecked(file, SHA256[i])));
    const cache = await caches.open(CACHE);
    await Promise.all(FILES.map((file, i) => cache.put(file, responses[i])));
    await self.skipWaiting();
  })().catch(async (e) => {
    await caches.delete(CACHE);  // nothing half filled is left for a later install to trust
    throw e;
  }));
});

async function isOurLegacy(name) {
  return LEGACY.test(name) && (await (await caches.open(name)).match(self.registration.scope)) !== undefined;
}

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.map(async (n) => {
      if ((n.startsWith(OURS) && n !== CACHE) || await isOurLegacy(n)) await caches.delete(n);
    })))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const { request } = event;
  if (request.method !== 'GET') return;
  // A link with a query string (?source=home) opens the page all the same; so does an
  // address without the build (a file named in the page's body), as one cache holds one
  // build. An address of another build is not answered by this one's.
  const ignoreSearch = request.mode === 'navigate' || !new URL(request.url).search;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(request, { ignoreSearch }))
    .then((hit) => hit || fetch(request)));
});
