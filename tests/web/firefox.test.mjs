// The main session in Debian's Firefox ESR, driven by puppeteer-core over WebDriver BiDi: from the
// file itself and from a local web server, a result, the clearing and the end of the input.

import assert from "node:assert/strict";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, it } from "node:test";

import puppeteer from "puppeteer-core";

import {
  BIG_BLIND,
  FIREFOX,
  LIMPERS,
  MENU,
  PAGE_FILE_URL,
  PAGE_FOLDER,
  POT,
  betTo,
  raiseTo,
  send,
  transcriptOf,
  waitForEnding,
  watch,
} from "./browsers.mjs";
import { startServer } from "./server.mjs";

let browser;
let server;
let profile;

before(async () => {
  profile = mkdtempSync(join(tmpdir(), "pokerhilfe-firefox-"));
  browser = await puppeteer.launch({
    browser: "firefox",
    executablePath: FIREFOX,
    headless: true,
    userDataDir: profile,
    // No updates, no telemetry, no connection of its own to any host.
    extraPrefsFirefox: {
      "app.update.enabled": false,
      "network.connectivity-service.enabled": false,
      "network.captive-portal-service.enabled": false,
      "datareporting.policy.dataSubmissionEnabled": false,
      "toolkit.telemetry.enabled": false,
    },
  });
  server = await startServer(PAGE_FOLDER);
});
after(async () => {
  await browser.close();
  await server.stop();
  rmSync(profile, { recursive: true, force: true });
});

for (const [origin, address] of [["file:", () => PAGE_FILE_URL],
  ["server", () => `${server.origin}/index.html`]]) {
  it(`runs the main session from ${origin === "file:" ? "the file" : "a local web server"}`,
    async () => {
      const page = await browser.newPage();
      const problems = watch(page, origin === "file:" ? "file:" : server.origin);
      await page.goto(address());
      assert.equal(await waitForEnding(page, MENU), MENU);

      await send(page, "1");
      await send(page, "2");
      await send(page, "3");
      assert.equal(await waitForEnding(page, raiseTo("14")),
        `${MENU}1\n\n${BIG_BLIND}2\n${LIMPERS}3\n${raiseTo("14")}`);
      await send(page, "");
      assert.equal(await waitForEnding(page, MENU), MENU);

      await send(page, "3 100");
      assert.equal(await waitForEnding(page, betTo("66.6667")),
        `${MENU}3 100\n\n${POT}${betTo("66.6667")}`);
      await send(page, "");
      await waitForEnding(page, MENU);
      await page.keyboard.down("Control");
      await page.keyboard.press("d");
      await page.keyboard.up("Control");
      await page.waitForSelector("#status:not([hidden])");
      assert.ok((await transcriptOf(page)).startsWith(MENU));
      await page.close();
      assert.deepEqual(problems, []);
    });
}
