// Keeps every file of the site for use without a network: filled when the worker is
// installed, then answered from the cache first. The build writes FILES (every file of
// the site) and CACHE (from the files' contents): any change makes the browser install the
// worker anew and drop the old cache.
const CACHE = 'sveltara-dev';
const FILES = [
  './',
  'index.html',
  'styles.css',
  'app.js',
  'tabs.js',
  'bands.js',
  'dialogs.js',
  'locale.js',
  'core.js',
  'sveltara-core.js',
  'sveltara-core.wasm',
  'stop.svg',
  'manifest.webmanifest',
  'icons/sveltara.svg',
  'icons/sveltara-32.png',
  'icons/sveltara-48.png',
  'icons/sveltara-64.png',
  'icons/sveltara-128.png',
  'icons/sveltara-256.png',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('sveltara-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(event.request)
    .then((hit) => hit || fetch(event.request))));
});
