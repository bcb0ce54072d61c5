// A new release of the page reaches a browser that keeps the page (its service worker), whatever
// the host's caching headers: a host that lets browsers keep its files for ten minutes
// (Cache-Control: max-age=600), or one that sends only an old Last-Modified, from which a
// browser guesses weeks. Release A is loaded; the host then serves release B; the second load
// from then on shows B; with the host gone, B still opens.

import assert from "node:assert/strict";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";

import { MENU, PAGE_FOLDER, buildPage, waitForEnding, waitUntil } from "./browsers.mjs";
import { launchEngine } from "./engines.mjs";
import { startServer } from "./server.mjs";

const HOSTS = [
  { what: "Cache-Control: max-age=600", headers: { "Cache-Control": "max-age=600" } },
  { what: "only an old Last-Modified", headers: { "Last-Modified": "Mon, 01 Jan 2024 00:00:00 GMT" } },
];

// The version a page shows at its foot.
function versionShown(tab) {
  return tab.evaluate(() => document.querySelector("summary").textContent.match(/pokerhilfe (\S+):/)[1]);
}

// The caches the page's service worker keeps, once the worker that controls the page has kept
// one and no other: after an installation, and after the activation that drops the old one.
function cachesOnceSettled(tab, expected) {
  return waitUntil(() => tab.evaluate(async () => {
    await navigator.serviceWorker.ready;
    return navigator.serviceWorker.controller ? caches.keys() : [];
  }), (names) => names.length === 1 && names[0] === expected, `the caches are not ${expected}`,
  20_000);
}

function cacheOf(folder) {
  return readFileSync(join(folder, "sw.js"), "utf8").match(/"(pokerhilfe-[0-9a-f]{16})"/)[1];
}

describe("a new release reaches a browser that keeps the page", () => {
  let releaseB;
  before(() => {
    releaseB = mkdtempSync(join(tmpdir(), "pokerhilfe-release-b-"));
    buildPage(releaseB, "9.9.9");
  });
  after(() => {
    rmSync(releaseB, { recursive: true, force: true });
  });

  for (const engine of ["Chromium", "Firefox"]) {
    for (const host of HOSTS) {
      it(`${engine}: the new release from the second load on, where the host sends ${host.what}; ` +
        "offline the last one", async () => {
        const server = await startServer(PAGE_FOLDER, { headers: host.headers });
        const browser = await launchEngine(engine);
        const address = `${server.origin}/index.html`;
        try {
          const tab = await browser.open(address);
          await waitForEnding(tab, MENU);
          await cachesOnceSettled(tab, cacheOf(PAGE_FOLDER));
          const releaseA = await versionShown(tab);
          assert.notEqual(releaseA, "9.9.9");

          server.serve(releaseB);
          await tab.goto(address); // the first load after the upload: the kept page, a new worker
          await waitForEnding(tab, MENU);
          await cachesOnceSettled(tab, cacheOf(releaseB));
          await tab.goto(address);
          await waitForEnding(tab, MENU);
          assert.equal(await versionShown(tab), "9.9.9");

          await server.stop();
          await tab.goto(address);
          await waitForEnding(tab, MENU);
          assert.equal(await versionShown(tab), "9.9.9");
          assert.deepEqual(await tab.problems(), []);
          await tab.close();
        } finally {
          await browser.close();
          await server.stop();
        }
      });
    }
  }
});
