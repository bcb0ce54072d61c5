// The page in Debian's Chromium, driven by playwright-core, as a person uses it at a desk: from
// the file itself and from a plain local web server. Every session of the program's own tests
// that a person can type, with what the page must show, and nothing asked of another origin and
// no error in the console.

import assert from "node:assert/strict";
import { join } from "node:path";
import { after, afterEach, before, beforeEach, describe, it } from "node:test";

import { chromium } from "playwright-core";

import {
  BET,
  BIG_BLIND,
  CALLERS,
  CHROMIUM_OPTIONS,
  EXPLANATION,
  LIMPERS,
  MENU,
  OUTPUT_FOLDER,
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

let browser;
before(async () => {
  browser = await chromium.launch(CHROMIUM_OPTIONS);
});
after(async () => {
  await browser.close();
});

for (const origin of ["file", "server"]) {
  describe(`the page from ${origin === "file" ? "its file" : "a local web server"}`, () => {
    let server;
    let address;
    let page;
    let problems;

    before(async () => {
      if (origin === "server") {
        server = await startServer(PAGE_FOLDER);
        address = `${server.origin}/index.html`;
      } else {
        address = PAGE_FILE_URL;
      }
    });
    after(async () => {
      await server?.stop();
    });
    beforeEach(async () => {
      page = await browser.newPage();
      problems = watch(page, origin === "file" ? "file:" : server.origin);
      await page.goto(address);
      await waitForEnding(page, MENU);
    });
    afterEach(async () => {
      await page.close();
      assert.deepEqual(problems, [], "requests to other origins, errors or warnings");
    });

    it("shows the first menu with its umlauts, and the focus is in the input line", async () => {
      assert.equal(await transcriptOf(page), MENU);
      assert.equal(await page.evaluate(() => document.activeElement.id), "entry");
      assert.equal(await page.evaluate(() => document.documentElement.lang), "de");
    });

    for (const session of SESSIONS) {
      it(`shows ${session.what}`, async () => {
        for (const line of session.lines) await send(page, line);
        assert.equal(await waitForEnding(page, session.shown.slice(-30)), session.shown);
      });
    }

    it("explains betting and raising, and clears the screen after Enter", async () => {
      await send(page, "0");
      assert.equal(await waitForEnding(page, EXPLANATION), `${chosen(0)}${EXPLANATION}`);
      await send(page, "");
      assert.equal(await waitForEnding(page, MENU), MENU);
    });

    it("clears the screen after a result: nothing of it is left", async () => {
      await send(page, "3");
      await send(page, "30");
      await waitForEnding(page, betTo("20"));
      if (origin === "server") await page.screenshot({ path: join(OUTPUT_FOLDER, "desktop.png") });
      await send(page, "");
      assert.equal(await waitForEnding(page, MENU), MENU);
    });

    it("lets Backspace mend a line before Enter", async () => {
      await send(page, "3");
      await page.keyboard.type("35");
      await page.keyboard.press("Backspace");
      await page.keyboard.type("0");
      await page.keyboard.press("Enter");
      assert.equal(await waitForEnding(page, betTo("20")), `${chosen(3)}${POT}30\n${betTo("20")}`);
    });

    it("keeps the last of a long session without a clearing, as a terminal's scrollback", async () => {
      // Each line adds two pieces, the line echoed and the menu after it.
      for (let line = 0; line < 250; line += 1) await send(page, "4");
      await send(page, "3");
      await send(page, "30");
      await waitForEnding(page, betTo("20"));
      const pieces = await page.evaluate(() =>
        document.getElementById("transcript").childNodes.length);
      assert.equal(pieces, 400);
    });

    it("ends with Ctrl+D on an empty line, says so, and starts again", async () => {
      await page.keyboard.press("Control+D");
      const status = page.getByText("Das Programm ist beendet.");
      await status.waitFor();
      assert.equal(await page.locator("#entry").isDisabled(), true);
      await page.getByRole("button", { name: "Neu starten" }).click();
      assert.equal(await waitForEnding(page, MENU), MENU);
      assert.equal(await status.isVisible(), false);
      assert.equal(await page.evaluate(() => document.activeElement.id), "entry");
      await send(page, "3");
      await send(page, "30");
      await waitForEnding(page, betTo("20"));
    });
  });
}
