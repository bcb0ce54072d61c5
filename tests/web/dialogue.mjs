// The page's dialogue, the same tests in each engine (engines.mjs), as a person uses the page at
// a desk: from the file itself and from a plain local web server. Every session of the
// program's own tests that a person can type, with what the page must show; the end of the
// input and the restart; the keypad, found by the names a screen reader or voice control gives
// its keys; and in every test no error, no warning, no request to another origin and nothing
// that the page's security policy blocked.

import assert from "node:assert/strict";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { after, afterEach, before, beforeEach, describe, it } from "node:test";

import {
  BET,
  BIG_BLIND,
  CALLERS,
  EXPLANATION,
  LIMPERS,
  MENU,
  OUTPUT_FOLDER,
  PAGE_FOLDER,
  POT,
  betTo,
  raiseTo,
  send,
  transcriptOf,
  waitForEnding,
  waitUntil,
} from "./browsers.mjs";
import { launchEngine } from "./engines.mjs";
import { startServer } from "./server.mjs";

// The menu, the choice as typed and the line end the program writes after it: the start of
// every screen.
function chosen(choice) {
  return `${MENU}${choice}\n\n`;
}

const SESSIONS = [
  { what: "choice 1, a big blind of 2 and 3 players", lines: ["1", "2", "3"],
    shown: `${chosen(1)}${BIG_BLIND}2\n${LIMPERS}3\n${raiseTo("14")}` },
  { what: "choice 1, a negative big blind", lines: ["1", "-2", "1"],
    shown: `${chosen(1)}${BIG_BLIND}-2\n${LIMPERS}1\n${raiseTo("-10")}` },
  { what: "choice 1, a million and no player", lines: ["1", "1000000", "0"],
    shown: `${chosen(1)}${BIG_BLIND}1000000\n${LIMPERS}0\n${raiseTo("4e+06")}` },
  { what: "choice 2, 10 and 2 players", lines: ["2", "10", "2"],
    shown: `${chosen(2)}${BET}10\n${CALLERS}2\n${raiseTo("50")}` },
  { what: "choice 3, a pot of 30", lines: ["3", "30"],
    shown: `${chosen(3)}${POT}30\n${betTo("20")}` },
  { what: "choice 3, a pot of 100", lines: ["3", "100"],
    shown: `${chosen(3)}${POT}100\n${betTo("66.6667")}` },
  { what: "choice 3, an empty pot", lines: ["3", "0"],
    shown: `${chosen(3)}${POT}0\n${betTo("0")}` },
  { what: "a rejected amount, asked for again", lines: ["1", "x", "2", "3"],
    shown: `${chosen(1)}${BIG_BLIND}x\n${BIG_BLIND}2\n${LIMPERS}3\n${raiseTo("14")}` },
  { what: "the choice and both amounts on one line", lines: ["1 2 3"],
    shown: `${chosen("1 2 3")}${BIG_BLIND}${LIMPERS}${raiseTo("14")}` },
  { what: "a choice that selects nothing: the menu again below", lines: ["4"],
    shown: `${chosen(4)}${MENU}` },
];

// Whether the element of `selector` is on the screen.
function isShown(tab, selector) {
  return tab.evaluate((chosen) => {
    const element = document.querySelector(chosen);
    return element !== null && element.getClientRects().length > 0;
  }, selector);
}

// Defines the tests of one engine. `more(context)` may add tests of its own to each origin's
// suite; context.tab() is the tab of the test that runs.
export function describeDialogue(engine, more = () => {}) {
  describe(`${engine}: the page's dialogue`, () => {
    let browser;
    let folder;
    before(async () => {
      browser = await launchEngine(engine);
      folder = browser.pageFolder(PAGE_FOLDER);
    });
    after(async () => {
      await browser?.close();
    });

    for (const origin of ["file", "server"]) {
      describe(`${engine}, the page from ${origin === "file" ? "its file" : "a local web server"}`, () => {
        let server;
        let tab;
        const name = (what) => `${engine}, ${origin}: ${what}`;

        before(async () => {
          if (origin === "server") server = await startServer(folder);
        });
        after(async () => {
          await server?.stop();
        });
        async function open() {
          tab = await browser.open(origin === "server" ? `${server.origin}/index.html`
            : pathToFileURL(join(folder, "index.html")).href);
          await waitForEnding(tab, MENU);
        }
        beforeEach(open);
        afterEach(async () => {
          const problems = await tab.problems();
          await tab.close();
          assert.deepEqual(problems, [], "errors, warnings, blocked or foreign requests");
        });

        it(name("shows the first menu with its umlauts, and the focus is in the input line"), async () => {
          assert.equal(await transcriptOf(tab), MENU);
          assert.equal(await tab.evaluate(() => document.activeElement.id), "entry");
          assert.equal(await tab.evaluate(() => document.documentElement.lang), "de");
        });

        for (const session of SESSIONS) {
          it(name(`shows ${session.what}`), async () => {
            for (const line of session.lines) await send(tab, line);
            assert.equal(await waitForEnding(tab, session.shown.slice(-30)), session.shown);
          });
        }

        it(name("explains betting and raising, and clears the screen after Enter"), async () => {
          await send(tab, "0");
          assert.equal(await waitForEnding(tab, EXPLANATION), `${chosen(0)}${EXPLANATION}`);
          await send(tab, "");
          assert.equal(await waitForEnding(tab, MENU), MENU);
        });

        it(name("clears the screen after a result: nothing of it is left"), async () => {
          await send(tab, "3");
          await send(tab, "30");
          await waitForEnding(tab, betTo("20"));
          if (origin === "server") {
            await tab.screenshot(join(OUTPUT_FOLDER, `desktop-${engine.toLowerCase()}.png`));
          }
          await send(tab, "");
          assert.equal(await waitForEnding(tab, MENU), MENU);
        });

        it(name("lets the keyboard reach the transcript and go back"), async () => {
          await tab.press("Shift+Tab");
          assert.equal(await tab.evaluate(() => document.activeElement.id), "transcript");
          await tab.press("Tab");
          assert.equal(await tab.evaluate(() => document.activeElement.id), "entry");
        });

        it(name("lets Backspace mend a line before Enter"), async () => {
          await send(tab, "3");
          await tab.type("35");
          await tab.press("Backspace");
          await tab.type("0");
          await tab.press("Enter");
          assert.equal(await waitForEnding(tab, betTo("20")), `${chosen(3)}${POT}30\n${betTo("20")}`);
        });

        it(name("ends with Ctrl+D on an empty line, says so, and starts again"), async () => {
          await tab.endInput();
          await waitForStatus(tab, "Das Programm ist beendet.");
          assert.equal(await tab.evaluate(() => document.getElementById("entry").disabled), true);
          assert.equal(await tab.evaluate(() => document.activeElement.id), "restart");
          await tab.clickButton("Neu starten");
          assert.equal(await waitForEnding(tab, MENU), MENU);
          assert.equal(await tab.evaluate(() => document.getElementById("status").textContent), "");
          assert.equal(await isShown(tab, "#restart"), false);
          assert.equal(await tab.evaluate(() => document.activeElement.id), "entry");
          await send(tab, "3");
          await send(tab, "30");
          await waitForEnding(tab, betTo("20"));
        });

        it(name("runs choice 3 on the keypad, its keys found by their names"), async () => {
          assert.equal(await isShown(tab, "#keypad"), false, "a keypad at a desk from the start");
          await tab.clickButton("123 Ziffernblock");
          assert.equal(await isShown(tab, "#keypad"), true);
          assert.equal(await tab.evaluate(() => document.getElementById("entry").inputMode), "none");
          for (const key of ["3", "Enter", "− Minus", "7", "9", "⌫ Löschen", ". Punkt", "5", "Enter"]) {
            await tab.clickButton(key);
          }
          assert.equal(await waitForEnding(tab, betTo("-5")), `${chosen(3)}${POT}-7.5\n${betTo("-5")}`);
          assert.equal(await tab.evaluate(() => document.activeElement.id), "entry");
          await tab.clickButton("abc Tastatur");
          assert.equal(await isShown(tab, "#keypad"), false);
          assert.equal(await tab.evaluate(() => document.getElementById("entry").inputMode), "text");
          await tab.clickButton("Enter");
          assert.equal(await waitForEnding(tab, MENU), MENU);
        });

        it(name("runs no script that its security policy does not name"), async () => {
          const ran = await tab.evaluate(async () => {
            const violation = new Promise((resolve) => {
              document.addEventListener("securitypolicyviolation",
                (event) => resolve(event.effectiveDirective), { once: true });
            });
            const script = document.createElement("script");
            script.textContent = "window.__injected = true;";
            document.body.append(script);
            const directive = await violation;
            return { injected: window.__injected === true, directive };
          });
          assert.deepEqual(ran, { injected: false, directive: "script-src-elem" });
          // The violation provoked here, and nothing else, is on record; a new page for the
          // check after the test.
          const problems = await tab.problems();
          assert.ok(problems.length > 0 && problems.every((problem) =>
            /script-src|Content Security Policy/.test(problem)), problems.join("\n"));
          await tab.close();
          await open();
        });

        more({ tab: () => tab, name });
      });
    }
  });
}

function waitForStatus(tab, text) {
  return waitUntil(() => tab.evaluate(() => document.getElementById("status").textContent),
    (shown) => shown === text, `the status does not say ${JSON.stringify(text)}`);
}
