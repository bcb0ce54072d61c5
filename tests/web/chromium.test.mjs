// The page in Chromium: Debian's Chromium, driven by playwright-core, the dialogue's tests of
// every engine (dialogue.mjs), and a long session, which keeps the last of what was written as a
// terminal's scrollback does.

import assert from "node:assert/strict";
import { it } from "node:test";

import { betTo, send, waitForEnding } from "./browsers.mjs";
import { describeDialogue } from "./dialogue.mjs";

describeDialogue("Chromium", ({ tab, name }) => {
  it(name("keeps the last of a long session without a clearing, as a terminal's scrollback"), async () => {
    // Each line adds two pieces, the line echoed and the menu after it.
    for (let line = 0; line < 250; line += 1) await send(tab(), "4");
    await send(tab(), "3");
    await send(tab(), "30");
    await waitForEnding(tab(), betTo("20"));
    const pieces = await tab().evaluate(() =>
      document.getElementById("transcript").childNodes.length);
    assert.equal(pieces, 400);
  });
});
