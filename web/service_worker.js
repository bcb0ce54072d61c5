// The service worker beside the page (sw.js): it keeps the page and its few files, so that the
// page opens with the network off once it has been opened with it, as an app on a phone's home
// screen. It answers from what it keeps first and asks the network only for what it lacks; every
// request stays with the page's own origin.
//
// The build names the cache after the page's contents, so that a new page comes with a new
// cache and the old one is dropped.

const CACHE = "pokerhilfe-{{PAGE_HASH}}";
const FILES = ["index.html", "manifest.webmanifest", "icon.svg"];

self.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(CACHE)
      .then((cache) => cache.addAll(FILES))
      .then(() => self.skipWaiting()),
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => Promise.all(names.filter((name) => name !== CACHE).map((name) => caches.delete(name))))
      .then(() => self.clients.claim()),
  );
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(answer(request));
});

// From the cache; the folder itself, asked for as a page, is the page.
async function answer(request) {
  const cache = await caches.open(CACHE);
  const kept = await cache.match(request, { ignoreSearch: true });
  if (kept) return kept;
  if (request.mode === "navigate") {
    const page = await cache.match("index.html");
    if (page) return page;
  }
  return fetch(request);
}
