// The page as an app on a phone's home screen: served from a static host, it brings a manifest
// and a service worker, Chromium finds it installable, and once it has been opened it opens
// again with the network off.

import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, it } from "node:test";

import { chromium } from "playwright-core";

import { CHROMIUM_OPTIONS, MENU, PAGE_FOLDER, waitForEnding, watch } from "./browsers.mjs";
import { startServer } from "./server.mjs";

let profile;
let context;
let server;

// A browser profile of its own, as a person's: an incognito one installs nothing.
before(async () => {
  profile = mkdtempSync(join(tmpdir(), "pokerhilfe-profile-"));
  context = await chromium.launchPersistentContext(profile, CHROMIUM_OPTIONS);
  server = await startServer(PAGE_FOLDER);
});
after(async () => {
  await context.close();
  await server.stop();
  rmSync(profile, { recursive: true, force: true });
});

it("is installable and opens with the network off after one visit", async () => {
  const page = await context.newPage();
  const problems = watch(page, server.origin);
  await page.goto(`${server.origin}/index.html`);
  await waitForEnding(page, MENU);
  // The service worker has kept the page's files and controls the page.
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
    if (!navigator.serviceWorker.controller) {
      await new Promise((resolve) => {
        navigator.serviceWorker.addEventListener("controllerchange", resolve, { once: true });
      });
    }
  });

  const devtools = await context.newCDPSession(page);
  const { installabilityErrors } = await devtools.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, []);

  await context.setOffline(true);
  await page.reload();
  await waitForEnding(page, MENU);
  assert.deepEqual(problems.filter((problem) => !problem.includes("ERR_INTERNET_DISCONNECTED")), []);
});
