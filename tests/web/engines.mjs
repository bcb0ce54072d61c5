// The three engines of the browsers that players hold, behind one small interface, so that the
// same tests run in each: Chromium (Chrome, Edge, Android's browsers) by playwright-core,
// Firefox by puppeteer-core over WebDriver BiDi, WebKit (Safari, every browser on an iPhone) by
// WebDriver (webkit.mjs). All three are Debian's own builds.
//
//   const browser = await launchEngine("WebKit");
//   const folder = browser.pageFolder(PAGE_FOLDER);   // the page as this engine loads it
//   const tab = await browser.open(url);              // the page loaded, problems recorded
//   await tab.type("3"); await tab.press("Enter"); await tab.clickButton("Enter");
//   await tab.press("Shift+Tab"); await tab.endInput();   // Ctrl+D
//   assert.deepEqual(await tab.problems(), []); await tab.close();
//   await browser.close();
//
// As a phone: launchEngine(engine, { touch: true, fontSize: 24 }) gives a touch screen (a
// coarse pointer) and the reader's own default font size; open(url, { width, height }) and
// tab.resize(width, height) set the viewport in CSS pixels, tab.click(selector) taps.
// Chromium and Firefox only: WebKit's window is never narrower than 447 px and has no touch
// screen here.
//
// The problems of a tab: recordProblems (browsers.mjs) runs in the page before its own scripts,
// and where the driver passes the console and the network (Chromium, Firefox), watch adds
// every error and warning and every request to another origin. WebKit's driver can run no
// script before the page's own; there the hook stands in a copy of the page, as the first
// script of its head, before the security policy, which does not apply to what comes before it
// in the page (copyWithScriptFirst). The copy differs from the page by that script alone, and
// its service worker keeps the copy.

import { createHash } from "node:crypto";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { chromium } from "playwright-core";
import puppeteer from "puppeteer-core";

import { CHROMIUM_OPTIONS, FIREFOX, readProblems, recordProblems, watch } from "./browsers.mjs";
import { launchWebKit } from "./webkit.mjs";

export const ENGINES = ["Chromium", "Firefox", "WebKit"];

// Firefox as a person's, with none of its own connections to any host.
const FIREFOX_OPTIONS = {
  browser: "firefox",
  executablePath: FIREFOX,
  headless: true,
  extraPrefsFirefox: {
    "app.update.enabled": false,
    "network.connectivity-service.enabled": false,
    "network.captive-portal-service.enabled": false,
    "datareporting.policy.dataSubmissionEnabled": false,
    "toolkit.telemetry.enabled": false,
  },
};

function originOf(url) {
  return url.startsWith("file:") ? "file:" : new URL(url).origin;
}

export async function launchEngine(engine, { touch = false, fontSize } = {}) {
  switch (engine) {
    case "Chromium":
      return launchChromium({ touch, fontSize });
    case "Firefox":
      return launchFirefox({ touch, fontSize });
    case "WebKit":
      if (touch || fontSize) throw new Error("WebKit has no touch screen and no font size here");
      return launchWebKitEngine();
    default:
      throw new Error(`no engine ${engine}`);
  }
}

async function launchChromium({ touch, fontSize }) {
  const browser = await chromium.launch(CHROMIUM_OPTIONS);
  return {
    pageFolder: (folder) => folder,
    async open(url, { width = 1280, height = 720 } = {}) {
      const context = await browser.newContext({ viewport: { width, height }, hasTouch: touch,
        isMobile: touch, deviceScaleFactor: touch ? 3 : 1 });
      const page = await context.newPage();
      if (fontSize) {
        const devtools = await context.newCDPSession(page);
        await devtools.send("Page.setFontSizes", { fontSizes: { standard: fontSize, fixed: fontSize } });
      }
      await page.addInitScript(recordProblems);
      const found = watch(page, originOf(url));
      await page.goto(url);
      return {
        page,
        context,
        goto: (address) => page.goto(address),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        type: (text) => page.keyboard.type(text),
        press: (key) => page.keyboard.press(key),
        endInput: () => page.keyboard.press("Control+d"),
        clickButton: (name) => page.getByRole("button", { name, exact: true }).click(),
        click: (selector) => page.click(selector),
        screenshot: (path) => page.screenshot({ path }),
        resize: (newWidth, newHeight) => page.setViewportSize({ width: newWidth, height: newHeight }),
        problems: async () => [...found, ...await page.evaluate(readProblems)],
        close: () => context.close(),
      };
    },
    close: () => browser.close(),
  };
}

// A phone's touch screen: the primary and every pointer coarse, without hover (Firefox's
// pointer capabilities: 1 coarse, 2 fine, 4 hover), with touch events, and scrollbars that lie
// over the page as a phone's do instead of taking its width.
const FIREFOX_TOUCH = {
  "ui.primaryPointerCapabilities": 1,
  "ui.allPointerCapabilities": 1,
  "dom.w3c_touch_events.enabled": 1,
  "ui.useOverlayScrollbars": 1,
};

async function launchFirefox({ touch, fontSize }) {
  const profile = mkdtempSync(join(tmpdir(), "pokerhilfe-firefox-"));
  const browser = await puppeteer.launch({
    ...FIREFOX_OPTIONS,
    userDataDir: profile,
    extraPrefsFirefox: {
      ...FIREFOX_OPTIONS.extraPrefsFirefox,
      ...(touch ? FIREFOX_TOUCH : {}),
      ...(fontSize ? { "font.size.variable.x-western": fontSize } : {}),
    },
  });
  return {
    pageFolder: (folder) => folder,
    async open(url, { width = 1280, height = 720 } = {}) {
      const page = await browser.newPage();
      await page.setViewport({ width, height });
      await page.evaluateOnNewDocument(recordProblems);
      const found = watch(page, originOf(url));
      await page.goto(url);
      return {
        page,
        goto: (address) => page.goto(address),
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        type: (text) => page.keyboard.type(text),
        press: (combination) => pressCombination(page.keyboard, combination),
        endInput: () => pressCombination(page.keyboard, "Control+d"),
        clickButton: (name) => page.locator(`::-p-aria([name="${name}"][role="button"])`).click(),
        click: (selector) => page.click(selector),
        screenshot: (path) => page.screenshot({ path }),
        resize: (newWidth, newHeight) => page.setViewport({ width: newWidth, height: newHeight }),
        problems: async () => [...found, ...await page.evaluate(readProblems)],
        close: () => page.close(),
      };
    },
    close: async () => {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

async function launchWebKitEngine() {
  const session = await launchWebKit();
  const copies = [];
  return {
    pageFolder(folder) {
      const copy = copyWithScriptFirst(folder, recordProblems);
      copies.push(copy);
      return copy;
    },
    // One window: a tab is the page loaded in it, closed by loading an empty page.
    async open(url) {
      await session.goto(url);
      return {
        goto: (address) => session.goto(address),
        evaluate: (fn, arg) => session.evaluate(fn, arg),
        type: (text) => session.type(text),
        press: (key) => session.press(key),
        endInput: () => session.press("Control+d"),
        clickButton: (name) => session.clickButton(name),
        screenshot: (path) => session.screenshot(path),
        problems: () => session.evaluate(readProblems),
        close: () => session.goto("about:blank"),
      };
    },
    close: async () => {
      await session.stop();
      for (const copy of copies) rmSync(copy, { recursive: true, force: true });
    },
  };
}

// Puppeteer presses one key at a time: the modifiers of "Shift+Tab" are held around the last.
async function pressCombination(keyboard, combination) {
  const keys = combination.split("+");
  const key = keys.pop();
  for (const modifier of keys) await keyboard.down(modifier);
  await keyboard.press(key);
  for (const modifier of keys.reverse()) await keyboard.up(modifier);
}

// A copy of the page's folder, in a new temporary folder, with `script` (a function) run as the
// first script of the page's head, and the page's new SHA-256 in its service worker's list, so
// that the worker keeps the copy.
export function copyWithScriptFirst(folder, script) {
  const copy = mkdtempSync(join(tmpdir(), "pokerhilfe-page-copy-"));
  cpSync(folder, copy, { recursive: true });
  const pagePath = join(copy, "index.html");
  const page = readFileSync(pagePath);
  const text = page.toString("utf8");
  const charset = '<meta charset="utf-8">\n';
  if (!text.includes(charset)) throw new Error("the page has no charset where the script goes");
  const changed = Buffer.from(text.replace(charset, `${charset}<script>(${script})();</script>\n`));
  writeFileSync(pagePath, changed);
  const workerPath = join(copy, "sw.js");
  const hash = (bytes) => createHash("sha256").update(bytes).digest("hex");
  writeFileSync(workerPath, readFileSync(workerPath, "utf8").replace(hash(page), hash(changed)));
  return copy;
}
