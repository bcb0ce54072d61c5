// The service worker beside the page (sw.js): it keeps the page and its few files, so that the
// page opens with the network off once it has been opened with it, as an app on a phone's home
// screen. It answers from what it keeps first and asks the network only for what it lacks; every
// request stays with the page's own origin.
//
// A release comes with a worker of its own: the build writes into it the SHA-256 of every file
// it keeps, and names its cache after them. The browser fetches the worker anew at each visit;
// a new one fetches the files past the browser's HTTP cache (cache "reload"), so that no
// host's caching headers can hand it the old page, and keeps them only if each is the very
// file it was built with. Anything else (an old file from a cache on the way, a file of a
// release half uploaded) fails the installation: the release before goes on working, and the
// browser tries again at the next visit. Once the new worker is active, the next load shows the
// new release.

const FILES = JSON.parse('{{FILES}}');
const CACHE = "pokerhilfe-{{RELEASE}}";

self.addEventListener("install", (event) => {
  event.waitUntil(keepRelease().then(() => self.skipWaiting()));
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

// Fetches every file of the release from the host itself and keeps it, or fails.
async function keepRelease() {
  const responses = await Promise.all(Object.entries(FILES).map(async ([file, hash]) => {
    const response = await fetch(new Request(file, { cache: "reload" }));
    if (!response.ok) throw new Error(`${file}: HTTP status ${response.status}`);
    const found = await sha256(await response.clone().arrayBuffer());
    if (found !== hash) throw new Error(`${file} is not the file of this release`);
    return [file, response];
  }));
  const cache = await caches.open(CACHE);
  await Promise.all(responses.map(([file, response]) => cache.put(file, response)));
}

async function sha256(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, "0")).join("");
}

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
