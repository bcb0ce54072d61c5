// The page open to every player (WCAG 2.2 AA), in Chromium: axe-core at a desk and on a phone,
// at the menu, in the middle of a dialogue, after a result and after the end, finds no
// violation; and what axe leaves to a person is checked here by assertions of its own: each
// key's accessible name begins with what it shows (for voice control), the edge of every
// control stands out from the background (3:1), the transcript can be reached and scrolled with
// the keyboard, the end is said in a status region that is there from the start, and the
// transcript's live region gets the new text only after each Enter.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { after, before, describe, it } from "node:test";

import {
  BIG_BLIND,
  LIMPERS,
  MENU,
  PAGE_FOLDER,
  raiseTo,
  send,
  waitForEnding,
  waitUntil,
} from "./browsers.mjs";
import { launchEngine } from "./engines.mjs";
import { startServer } from "./server.mjs";

const AXE = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");
const STANDARDS = ["wcag2a", "wcag2aa", "wcag21a", "wcag21aa", "wcag22aa", "best-practice"];

// What axe leaves to a person, and where this file judges it.
const JUDGED_HERE = {
  // A key that shows a symbol (⌫, −): axe measures no contrast of non-text characters;
  // "controls stand out" below measures every key's text against its background.
  "color-contrast": ['button[data-key="delete"]', 'button[data-key="-"]'],
  // A key whose name adds words to what it shows: "keys are named by what they show" below
  // checks that each name begins with the key's text.
  "label-content-name-mismatch": ['button[data-key="delete"]', 'button[data-key="-"]',
    'button[data-key="."]', 'button[data-key="keyboard"]'],
};

const SCREENS = [
  { what: "a desk", touch: false, size: { width: 1280, height: 800 } },
  { what: "a phone", touch: true, size: { width: 390, height: 844 } },
];

// The contrast ratio of two colours (WCAG 2.2, relative luminance).
function contrast(first, second) {
  const luminance = (color) => {
    const [red, green, blue] = color.match(/[\d.]+/g).slice(0, 3).map((value) => {
      const channel = Number(value) / 255;
      return channel <= 0.04045 ? channel / 12.92 : ((channel + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
  };
  const [light, dark] = [luminance(first), luminance(second)].sort((a, b) => b - a);
  return (light + 0.05) / (dark + 0.05);
}

async function axeFindings(tab) {
  await tab.page.evaluate(AXE);
  const results = await tab.page.evaluate((tags) =>
    window.axe.run(document, { runOnly: { type: "tag", values: tags } }), STANDARDS);
  const unjudged = results.incomplete.flatMap((rule) => rule.nodes
    .map((node) => node.target.join(" "))
    .filter((target) => !(JUDGED_HERE[rule.id] ?? []).includes(target))
    .map((target) => `${rule.id}: ${target}`));
  const violations = results.violations.flatMap((rule) =>
    rule.nodes.map((node) => `${rule.id}: ${node.target.join(" ")}: ${rule.help}`));
  return { violations, unjudged };
}

for (const screen of SCREENS) {
  describe(`Chromium: the page open to every player, on ${screen.what}`, () => {
    let browser;
    let server;
    let tab;

    before(async () => {
      browser = await launchEngine("Chromium", { touch: screen.touch });
      server = await startServer(PAGE_FOLDER);
      tab = await browser.open(`${server.origin}/index.html`, screen.size);
      await waitForEnding(tab, MENU);
    });
    after(async () => {
      const problems = await tab.problems();
      await tab.close();
      await browser.close();
      await server.stop();
      assert.deepEqual(problems, []);
    });

    // The keypad hidden again at a desk, and the focus back in the input line.
    async function backToTheKeyboard() {
      await tab.clickButton("abc Tastatur");
      await tab.click("#entry");
    }

    async function assertNoFinding() {
      const { violations, unjudged } = await axeFindings(tab);
      assert.deepEqual(violations, [], "axe's violations");
      assert.deepEqual(unjudged, [], "what axe leaves to a person, judged nowhere");
    }

    it(`Chromium, ${screen.what}: axe finds nothing at the menu, in a dialogue, after a ` +
      "result and after the end", async () => {
      await assertNoFinding();
      await send(tab, "1");
      await waitForEnding(tab, BIG_BLIND);
      await assertNoFinding();
      await send(tab, "2");
      await send(tab, "3");
      await waitForEnding(tab, raiseTo("14"));
      await assertNoFinding();
      await send(tab, "");
      await waitForEnding(tab, MENU);
      await tab.endInput();
      await tab.page.getByRole("status").getByText("Das Programm ist beendet.").waitFor();
      await assertNoFinding();
      await tab.clickButton("Neu starten");
      await waitForEnding(tab, MENU);
    });

    it(`Chromium, ${screen.what}: keys are named by what they show`, async () => {
      if (!screen.touch) await tab.clickButton("123 Ziffernblock");
      // Playwright's accessibility tree of the page: "- button "⌫ Löschen"" for each shown key.
      const names = [...(await tab.page.locator("main").ariaSnapshot())
        .matchAll(/- button "([^"]*)"/g)].map((match) => match[1]);
      const shown = await tab.page.locator("main button:visible").allTextContents();
      assert.equal(names.length, shown.length);
      assert.ok(names.length >= 15, names.join(", "));
      for (const [index, name] of names.entries()) {
        assert.ok(name.startsWith(shown[index]), `"${name}" shows "${shown[index]}"`);
      }
      if (!screen.touch) await backToTheKeyboard();
    });

    it(`Chromium, ${screen.what}: controls stand out from the background`, async () => {
      if (!screen.touch) await tab.clickButton("123 Ziffernblock");
      const controls = await tab.page.evaluate(() => {
        const background = getComputedStyle(document.body).backgroundColor;
        return [...document.querySelectorAll("input, button")]
          .filter((element) => element.getClientRects().length > 0)
          .map((element) => {
            const style = getComputedStyle(element);
            return { name: element.textContent || element.id, background, edge: style.borderTopColor,
              face: style.backgroundColor, text: style.color };
          });
      });
      for (const control of controls) {
        assert.ok(contrast(control.edge, control.background) >= 3,
          `the edge of ${control.name}: ${contrast(control.edge, control.background).toFixed(2)}:1`);
        assert.ok(contrast(control.text, control.face) >= 4.5,
          `the text of ${control.name}: ${contrast(control.text, control.face).toFixed(2)}:1`);
      }
      if (!screen.touch) await backToTheKeyboard();
    });

    it(`Chromium, ${screen.what}: has a heading, the licence in English, and a status region ` +
      "from the start", async () => {
      assert.equal(await tab.page.getByRole("heading", { level: 1, name: "pokerhilfe" }).count(), 1);
      assert.deepEqual(await tab.page.locator("footer pre").evaluateAll((texts) =>
        texts.map((text) => text.lang)), ["en", "en"]);
      assert.equal(await tab.page.getByRole("status").count(), 1);
      assert.equal(await tab.page.getByRole("status").textContent(), "");
    });

    it(`Chromium, ${screen.what}: the transcript can be reached and scrolled with the keyboard`,
      async () => {
        for (let line = 0; line < 6; line += 1) await send(tab, "4");
        await waitForEnding(tab, `4\n\n${MENU}`);
        const scrolled = () => tab.evaluate(() => {
          const transcript = document.getElementById("transcript");
          return { focused: document.activeElement === transcript, top: transcript.scrollTop,
            bottom: transcript.scrollHeight - transcript.clientHeight };
        });
        // A key scrolls smoothly, over a few frames.
        const scrolledUntil = (arrived, where) =>
          waitUntil(scrolled, arrived, `the transcript does not scroll to ${where}`);
        await tab.page.keyboard.press("Shift+Tab");
        const atEnd = await scrolled();
        assert.equal(atEnd.focused, true, "Shift+Tab from the input line");
        assert.ok(atEnd.bottom > 0 && Math.abs(atEnd.top - atEnd.bottom) <= 1, "the newest line");
        // A phone scrolls by touch; the keys that scroll are a desk's.
        if (!screen.touch) {
          await tab.page.keyboard.press("Home");
          assert.equal((await scrolledUntil((now) => now.top === 0, "its start")).top, 0);
          await tab.page.keyboard.press("End");
          const back = await scrolledUntil((now) => Math.abs(now.top - now.bottom) <= 1, "its end");
          assert.ok(Math.abs(back.top - back.bottom) <= 1, `${back.top} of ${back.bottom}`);
        }
        await tab.page.keyboard.press("Tab");
        assert.equal(await tab.evaluate(() => document.activeElement.id), "entry");
      });

    it(`Chromium, ${screen.what}: the transcript's live region gets the new text only after each ` +
      "Enter", async () => {
      // What is added to the region after each line: a screen reader says that, and only that.
      const additions = async (line) => tab.evaluate(async ([typed, awaited]) => {
        const transcript = document.getElementById("transcript");
        const added = [];
        const observer = new MutationObserver((records) => {
          for (const record of records) {
            for (const node of record.addedNodes) added.push(node.textContent);
          }
        });
        observer.observe(transcript, { childList: true, subtree: true, characterData: true });
        const entry = document.getElementById("entry");
        entry.value = typed;
        entry.form.requestSubmit();
        while (!transcript.textContent.endsWith(awaited)) {
          await new Promise((resolve) => setTimeout(resolve, 10));
        }
        observer.disconnect();
        return added;
      }, [line.typed, line.awaited]);
      assert.deepEqual(await additions({ typed: "1", awaited: BIG_BLIND }),
        ["1\n", `\n${BIG_BLIND}`]);
      assert.deepEqual(await additions({ typed: "2", awaited: LIMPERS }), ["2\n", LIMPERS]);
      assert.deepEqual(await additions({ typed: "3", awaited: raiseTo("14") }),
        ["3\n", raiseTo("14")]);
      // The clearing: the old screen goes, and only the new menu is added.
      assert.deepEqual(await additions({ typed: "", awaited: MENU }), ["\n", MENU]);
    });
  });
}
