// The page on a phone held at a live table: 390 x 844 CSS pixels with a touch screen, in Debian's
// Chromium. The page's own keypad instead of the phone's keyboard, keys for a thumb, no sideways
// scrolling, no word broken across lines, text large enough, and the last result and the keypad
// on screen together.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, afterEach, before, beforeEach, it } from "node:test";

import { chromium } from "playwright-core";

import {
  BIG_BLIND,
  CHROMIUM_OPTIONS,
  LIMPERS,
  MENU,
  OUTPUT_FOLDER,
  PAGE_FOLDER,
  raiseTo,
  transcriptOf,
  waitForEnding,
  watch,
} from "./browsers.mjs";
import { startServer } from "./server.mjs";

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
  hasTouch: true };
const SMALLEST_KEY = 48; // CSS pixels, the least a thumb hits reliably
const SMALLEST_TEXT = 16;

let browser;
let server;
let context;
let page;
let problems;

before(async () => {
  browser = await chromium.launch(CHROMIUM_OPTIONS);
  server = await startServer(PAGE_FOLDER);
});
after(async () => {
  await browser.close();
  await server.stop();
});
beforeEach(async () => {
  context = await browser.newContext(PHONE);
  page = await context.newPage();
  problems = watch(page, server.origin);
  await page.goto(`${server.origin}/index.html`);
  await waitForEnding(page, MENU);
});
afterEach(async () => {
  await context.close();
  assert.deepEqual(problems, [], "requests to other origins, errors or warnings");
});

function key(label) {
  return page.locator(`#keypad button[data-key="${label}"]`);
}

async function tapLine(keys) {
  for (const label of keys) await key(label).tap();
  await key("enter").tap();
}

it("shows its own keypad and keeps the phone's keyboard away", async () => {
  assert.equal(await page.locator("#keypad").isVisible(), true);
  assert.equal(await page.locator("#entry").getAttribute("inputmode"), "none");
});

it("runs the whole of choice 1 by taps on the keypad", async () => {
  await tapLine(["1"]);
  await tapLine(["2"]);
  await tapLine(["3"]);
  const shown = `${MENU}1\n\n${BIG_BLIND}2\n${LIMPERS}3\n${raiseTo("14")}`;
  assert.equal(await waitForEnding(page, raiseTo("14")), shown);

  // The result and the keypad on screen together, with no scrolling of the page.
  const viewport = page.viewportSize();
  const result = await page.evaluate(() => {
    const transcript = document.getElementById("transcript");
    const range = document.createRange();
    const text = [...transcript.childNodes].at(-1);
    const start = text.textContent.indexOf("Erhöhe auf");
    range.setStart(text, start);
    range.setEnd(text, start + "Erhöhe auf: 14 Chips.".length);
    const box = range.getBoundingClientRect();
    return { top: box.top, bottom: box.bottom };
  });
  const keypad = await page.locator("#keypad").boundingBox();
  assert.ok(result.top >= 0 && result.bottom <= viewport.height, `the result at ${result.top}`);
  assert.ok(keypad.y >= 0 && keypad.y + keypad.height <= viewport.height, "the keypad");
  await page.screenshot({ path: join(OUTPUT_FOLDER, "phone.png") });

  await tapLine([]);
  assert.equal(await waitForEnding(page, MENU), MENU);
});

it("deletes with its delete key and writes a minus and a point", async () => {
  await tapLine(["3"]);
  for (const label of ["-", "7", "9", "delete", ".", "5"]) await key(label).tap();
  await key("enter").tap();
  await waitForEnding(page, "Setze den Wert auf: -5 Chips.\n\nEingabetaste (Enter) drücken um eine neue Eingabe zu machen.\n");
  assert.ok((await transcriptOf(page)).includes("Momentaner Wert vom Pot: -7.5\n"));
});

it("has keys of at least 48 CSS pixels", async () => {
  for (const box of await page.locator("#keypad button").evaluateAll((keys) =>
    keys.map((one) => ({ name: one.dataset.key, ...one.getBoundingClientRect().toJSON() })))) {
    assert.ok(box.width >= SMALLEST_KEY && box.height >= SMALLEST_KEY,
      `${box.name}: ${box.width} x ${box.height}`);
  }
});

it("switches to the phone's keyboard and back", async () => {
  await key("keyboard").tap();
  assert.equal(await page.locator("#keypad").isVisible(), false);
  assert.equal(await page.locator("#entry").getAttribute("inputmode"), "text");
  await page.getByRole("button", { name: "Ziffernblock zeigen" }).tap();
  assert.equal(await page.locator("#keypad").isVisible(), true);
  assert.equal(await page.locator("#entry").getAttribute("inputmode"), "none");
});

it("has no sideways scrolling, breaks no word across lines, and writes text of 16 px or more",
  async () => {
    for (const lines of [["0"], ["2", "10", "2"]]) {
      for (const line of lines) await tapLineOf(line);
      await page.waitForTimeout(100);
      const layout = await page.evaluate(() => {
        const root = document.documentElement;
        const transcript = document.getElementById("transcript");
        // Each word of the transcript in one line box: a word broken in two has two.
        const broken = [];
        for (const node of transcript.childNodes) {
          const text = node.firstChild ?? node;
          for (const match of text.textContent.matchAll(/\S+/g)) {
            const range = document.createRange();
            range.setStart(text, match.index);
            range.setEnd(text, match.index + match[0].length);
            if (range.getClientRects().length > 1) broken.push(match[0]);
          }
        }
        const sizes = [...document.querySelectorAll("#transcript, #entry, button, summary")]
          .filter((element) => element.getClientRects().length > 0)
          .map((element) => parseFloat(getComputedStyle(element).fontSize));
        return {
          pageWidth: root.scrollWidth, viewWidth: root.clientWidth,
          transcriptWidth: transcript.scrollWidth, transcriptView: transcript.clientWidth,
          broken, smallestText: Math.min(...sizes),
        };
      });
      assert.ok(layout.pageWidth <= layout.viewWidth, `the page is ${layout.pageWidth} px wide`);
      assert.ok(layout.transcriptWidth <= layout.transcriptView, "the transcript scrolls sideways");
      assert.deepEqual(layout.broken, []);
      assert.ok(layout.smallestText >= SMALLEST_TEXT, `text of ${layout.smallestText} px`);
      await tapLine([]);
      await waitForEnding(page, MENU);
    }
  });

async function tapLineOf(line) {
  await tapLine([...line]);
}
