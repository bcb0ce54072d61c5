// The page on the screens that players hold, in Chromium and Firefox (WebKit's window is never
// narrower than 447 px here): a phone upright and sideways, with its own keyboard open, zoomed
// to 200 %, and a desk zoomed to 400 %. In each, after a question and after a result, the
// question and the result stand inside the visible part of the transcript, nothing scrolls
// sideways, no word breaks across lines, no text is smaller than 16 px and every key is a
// fingertip's size at least, 44 x 44 CSS px; the same when the screen changes in the middle of
// a dialogue. The reader's own font size is the page's, and nothing moves when the script
// comes.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, before, describe, it } from "node:test";

import {
  BIG_BLIND,
  LIMPERS,
  MENU,
  OUTPUT_FOLDER,
  PAGE_FOLDER,
  PRESS_ENTER,
  raiseTo,
  send,
  waitForEnding,
} from "./browsers.mjs";
import { launchEngine } from "./engines.mjs";
import { startServer } from "./server.mjs";

const VIEWPORTS = [
  { what: "a phone held upright", width: 390, height: 844, touch: true, file: "phone" },
  { what: "a phone held sideways", width: 844, height: 390, touch: true, file: "phone-sideways" },
  { what: "a phone with its own keyboard open", width: 390, height: 450, touch: true,
    keyboard: true, file: "phone-keyboard" },
  { what: "a phone zoomed to 200 %", width: 195, height: 422, touch: true, file: "phone-zoomed" },
  { what: "a desk zoomed to 400 %", width: 320, height: 256, touch: false, file: "desk-zoomed" },
];
const SMALLEST_KEY = 44; // CSS pixels: the least a fingertip hits reliably (WCAG 2.5.5)
const SMALLEST_TEXT = 16;
const RESULT = "Erhöhe auf: 14 Chips.";
const QUESTION_AFTER_RESULT = PRESS_ENTER.trim();

// Waits until the page has drawn what changed: two frames.
function drawn(tab) {
  return tab.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
}

// For each text, the last place it stands in the transcript: whether all of it is inside the
// part of the transcript that the screen shows. (Only rectangles with a width count: an engine
// may give an empty one where a line starts.)
async function inSight(tab, texts) {
  await drawn(tab);
  return tab.evaluate((wanted) => {
    const transcript = document.getElementById("transcript");
    const box = transcript.getBoundingClientRect();
    const top = Math.max(box.top + transcript.clientTop, 0);
    const bottom = Math.min(box.top + transcript.clientTop + transcript.clientHeight, innerHeight);
    const nodes = [...transcript.childNodes].map((node) => node.firstChild ?? node).reverse();
    return Object.fromEntries(wanted.map((text) => {
      const node = nodes.find((candidate) => candidate.textContent.includes(text));
      if (!node) return [text, "not in the transcript"];
      const range = document.createRange();
      const start = node.textContent.lastIndexOf(text);
      range.setStart(node, start);
      range.setEnd(node, start + text.length);
      const rectangles = [...range.getClientRects()].filter((rectangle) => rectangle.width > 0);
      const shown = rectangles.length > 0 && rectangles.every((rectangle) =>
        rectangle.top >= top - 0.5 && rectangle.bottom <= bottom + 0.5);
      return [text, shown ? "in sight" : `out of sight: ${rectangles.map((rectangle) =>
        `${rectangle.top}..${rectangle.bottom}`)} of ${top}..${bottom}`];
    }));
  }, texts);
}

async function assertInSight(tab, texts) {
  assert.deepEqual(await inSight(tab, texts),
    Object.fromEntries(texts.map((text) => [text, "in sight"])));
}

// The page's layout as a person meets it: sideways scrolling, words broken in two, the
// smallest text and every key too small to hit.
function layoutOf(tab) {
  return tab.evaluate((smallestKey) => {
    const root = document.documentElement;
    const transcript = document.getElementById("transcript");
    const broken = [];
    for (const node of transcript.childNodes) {
      const text = node.firstChild ?? node;
      for (const match of text.textContent.matchAll(/\S+/g)) {
        const range = document.createRange();
        range.setStart(text, match.index);
        range.setEnd(text, match.index + match[0].length);
        const lines = new Set([...range.getClientRects()]
          .filter((rectangle) => rectangle.width > 0).map((rectangle) => Math.round(rectangle.top)));
        if (lines.size > 1) broken.push(match[0]);
      }
    }
    const shown = (element) => element.getClientRects().length > 0;
    const sizes = [...document.querySelectorAll("#transcript, #entry, button, summary")]
      .filter(shown).map((element) => parseFloat(getComputedStyle(element).fontSize));
    const small = [...document.querySelectorAll("main button, #entry")].filter(shown)
      .map((element) => ({ name: element.textContent || element.id,
        ...element.getBoundingClientRect().toJSON() }))
      .filter((box) => box.width < smallestKey || box.height < smallestKey)
      .map((box) => `${box.name}: ${box.width} x ${box.height}`);
    return {
      sideways: root.scrollWidth > root.clientWidth || transcript.scrollWidth > transcript.clientWidth,
      broken,
      smallestText: Math.min(...sizes),
      small,
    };
  }, SMALLEST_KEY);
}

// "abc", then a tap on the input line, which opens the phone's own keyboard.
async function switchToKeyboard(tab) {
  await tab.clickButton("abc Tastatur");
  await tab.click("#entry");
}

async function assertLayout(tab) {
  const layout = await layoutOf(tab);
  assert.equal(layout.sideways, false, "sideways scrolling");
  assert.deepEqual(layout.broken, [], "words broken across lines");
  assert.ok(layout.smallestText >= SMALLEST_TEXT, `text of ${layout.smallestText} px`);
  assert.deepEqual(layout.small, [], `keys smaller than ${SMALLEST_KEY} x ${SMALLEST_KEY} px`);
}

for (const engine of ["Chromium", "Firefox"]) {
  describe(`${engine}: the page on a phone's and a zoomed screen`, () => {
    const browsers = {};
    let server;
    let address;

    before(async () => {
      browsers.touch = await launchEngine(engine, { touch: true });
      browsers.desk = await launchEngine(engine);
      browsers.largeFont = await launchEngine(engine, { touch: true, fontSize: 24 });
      server = await startServer(PAGE_FOLDER);
      address = `${server.origin}/index.html`;
    });
    after(async () => {
      for (const browser of Object.values(browsers)) await browser.close();
      await server.stop();
    });

    async function open(browser, size) {
      const tab = await browser.open(address, size);
      await waitForEnding(tab, MENU);
      return tab;
    }

    async function close(tab) {
      const problems = await tab.problems();
      await tab.close();
      assert.deepEqual(problems, [], "errors, warnings, blocked or foreign requests");
    }

    for (const viewport of VIEWPORTS) {
      it(`${engine}, ${viewport.what} (${viewport.width} x ${viewport.height}): the question ` +
        "and the result in sight, no sideways scrolling, keys of 44 px", async () => {
        const tab = await open(viewport.touch ? browsers.touch : browsers.desk, viewport);
        const keypad = await tab.evaluate(() =>
          getComputedStyle(document.getElementById("keypad")).display !== "none");
        assert.equal(keypad, viewport.touch, "the keypad on a touch screen only");
        if (viewport.keyboard) await switchToKeyboard(tab);
        await assertLayout(tab);
        await send(tab, "1");
        await waitForEnding(tab, BIG_BLIND);
        await assertInSight(tab, ["1", BIG_BLIND.trim()]);
        await send(tab, "2");
        await send(tab, "3");
        await waitForEnding(tab, raiseTo("14"));
        await assertInSight(tab, [RESULT, QUESTION_AFTER_RESULT]);
        await assertLayout(tab);
        if (engine === "Chromium") await tab.screenshot(join(OUTPUT_FOLDER, `${viewport.file}.png`));
        await close(tab);
      });
    }

    it(`${engine}: keeps the question and the result in sight when the phone turns and its ` +
      "keyboard opens in the middle of a dialogue", async () => {
      const tab = await open(browsers.touch, { width: 390, height: 844 });
      await send(tab, "1");
      await send(tab, "2");
      await waitForEnding(tab, LIMPERS);
      await tab.resize(844, 390);
      await assertInSight(tab, [LIMPERS.trim()]);
      await switchToKeyboard(tab);
      await tab.resize(390, 450);
      await assertInSight(tab, [LIMPERS.trim()]);
      await send(tab, "3");
      await waitForEnding(tab, raiseTo("14"));
      await tab.resize(844, 200);
      await assertInSight(tab, [QUESTION_AFTER_RESULT]);
      await tab.resize(195, 422);
      await assertInSight(tab, [RESULT, QUESTION_AFTER_RESULT]);
      await tab.resize(390, 844);
      await assertInSight(tab, [RESULT, QUESTION_AFTER_RESULT]);
      await close(tab);
    });

    it(`${engine}: writes the transcript in the reader's own font size, 24 px`, async () => {
      const tab = await open(browsers.largeFont, { width: 390, height: 844 });
      assert.equal(await tab.evaluate(() =>
        getComputedStyle(document.getElementById("transcript")).fontSize), "24px");
      await send(tab, "1");
      await send(tab, "2");
      await send(tab, "3");
      await waitForEnding(tab, raiseTo("14"));
      await assertInSight(tab, [RESULT, QUESTION_AFTER_RESULT]);
      await assertLayout(tab);
      await close(tab);
    });
  });
}

describe("Chromium: the page on a phone, by taps", () => {
  let browser;
  let server;
  before(async () => {
    browser = await launchEngine("Chromium", { touch: true });
    server = await startServer(PAGE_FOLDER);
  });
  after(async () => {
    await browser.close();
    await server.stop();
  });

  it("Chromium: shows the keypad from the start, nothing moves when the script comes, and " +
    "runs choice 1 by taps", async () => {
    const tab = await browser.open(`${server.origin}/index.html`, { width: 390, height: 844 });
    await waitForEnding(tab, MENU);
    assert.equal(await tab.evaluate(() => document.getElementById("entry").inputMode), "none");
    const shift = await tab.evaluate(() => new Promise((resolve) => {
      new PerformanceObserver((entries) => {
        resolve(entries.getEntries().reduce((sum, entry) => sum + entry.value, 0));
      }).observe({ type: "layout-shift", buffered: true });
      setTimeout(() => resolve(0), 500); // no entry at all: nothing moved
    }));
    assert.equal(shift, 0, "layout shift");
    const key = (name) => tab.page.getByRole("button", { name, exact: true });
    for (const line of ["1", "2", "3"]) {
      await key(line).tap();
      await key("Enter").tap();
    }
    assert.equal(await waitForEnding(tab, raiseTo("14")),
      `${MENU}1\n\n${BIG_BLIND}2\n${LIMPERS}3\n${raiseTo("14")}`);
    await tab.screenshot(join(OUTPUT_FOLDER, "phone.png"));
    await key("Enter").tap();
    assert.equal(await waitForEnding(tab, MENU), MENU);
    assert.deepEqual(await tab.problems(), []);
    await tab.close();
  });
});
