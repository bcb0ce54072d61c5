// The page as an app on a phone's home screen: served from a static host, it brings a manifest
// with icons of every size a home screen takes (PNGs of 192 and 512 px, a maskable one, and the
// SVG), an iPhone's icon of 180 px and a service worker; Chromium finds it installable, and once
// it has been opened it opens again with the network off. The icons come out of the build the
// same to the byte every time.

import assert from "node:assert/strict";
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";

import { chromium } from "playwright-core";

import { CHROMIUM_OPTIONS, MENU, PAGE_FOLDER, buildPage, waitForEnding, watch } from "./browsers.mjs";
import { startServer } from "./server.mjs";

// A PNG's width and height, from its header (IHDR, right after the 8-byte signature).
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString("latin1"), "PNG");
  assert.equal(bytes.subarray(12, 16).toString("latin1"), "IHDR");
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

describe("the page's icons", () => {
  it("lists in its manifest PNGs of 192 and 512 px, a maskable one and the SVG, each as it is", () => {
    const manifest = JSON.parse(readFileSync(join(PAGE_FOLDER, "manifest.webmanifest"), "utf8"));
    assert.deepEqual(manifest.icons.map(({ src, sizes, type, purpose }) => `${src} ${sizes} ${type} ${purpose}`), [
      "icon.svg any image/svg+xml any",
      "icon-192.png 192x192 image/png any",
      "icon-512.png 512x512 image/png any",
      "icon-maskable-512.png 512x512 image/png maskable",
    ]);
    for (const icon of manifest.icons.filter(({ type }) => type === "image/png")) {
      assert.equal(pngSize(readFileSync(join(PAGE_FOLDER, icon.src))), icon.sizes, icon.src);
    }
    assert.equal(pngSize(readFileSync(join(PAGE_FOLDER, "apple-touch-icon.png"))), "180x180");
  });

  it("come out of two builds the same to the byte, as every file of the page", () => {
    const folders = [0, 1].map(() => mkdtempSync(join(tmpdir(), "pokerhilfe-page-")));
    try {
      for (const folder of folders) buildPage(folder, "1.2.3");
      const files = readdirSync(folders[0]).sort();
      assert.deepEqual(readdirSync(folders[1]).sort(), files);
      assert.ok(files.includes("icon-maskable-512.png") && files.includes("apple-touch-icon.png"));
      for (const file of files) {
        assert.ok(readFileSync(join(folders[0], file)).equals(readFileSync(join(folders[1], file))), file);
      }
    } finally {
      for (const folder of folders) rmSync(folder, { recursive: true, force: true });
    }
  });
});

describe("Chromium: the page as an app on a phone's home screen", () => {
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

  it("Chromium: is installable, shows the chip on a home screen, and opens with the network off " +
    "after one visit", async () => {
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

    // The icons as a home screen takes them: each loads at its size; the iPhone's and the
    // maskable one fill their square to the corners, which the phone cuts into its own shape,
    // while the plain ones have the icon's round corners.
    // (The page's policy lets it fetch nothing; the manifest is read here, the images there.)
    const manifest = JSON.parse(readFileSync(join(PAGE_FOLDER, "manifest.webmanifest"), "utf8"));
    const pngs = manifest.icons.filter((icon) => icon.type === "image/png").map((icon) => icon.src);
    const icons = await page.evaluate(async (manifestIcons) => {
      const links = [...document.querySelectorAll('link[rel="apple-touch-icon"]')].map((link) => link.href);
      const sources = [...links, ...manifestIcons.map((icon) => new URL(icon, location.href).href)];
      return Promise.all(sources.map(async (source) => {
        const image = new Image();
        image.src = source;
        await image.decode();
        const canvas = new OffscreenCanvas(image.naturalWidth, image.naturalHeight);
        const drawing = canvas.getContext("2d");
        drawing.drawImage(image, 0, 0);
        const corner = drawing.getImageData(0, 0, 1, 1).data[3];
        return `${source.split("/").pop()} ${image.naturalWidth}x${image.naturalHeight} corner ${corner}`;
      }));
    }, pngs);
    assert.deepEqual(icons, [
      "apple-touch-icon.png 180x180 corner 255",
      "icon-192.png 192x192 corner 0",
      "icon-512.png 512x512 corner 0",
      "icon-maskable-512.png 512x512 corner 255",
    ]);

    await context.setOffline(true);
    await page.reload();
    await waitForEnding(page, MENU);
    assert.deepEqual(problems.filter((problem) => !problem.includes("ERR_INTERNET_DISCONNECTED")), []);
  });
});
