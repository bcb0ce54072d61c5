// The page in Firefox: Debian's Firefox ESR, driven by puppeteer-core over WebDriver BiDi, the
// dialogue's tests of every engine (dialogue.mjs).

import { describeDialogue } from "./dialogue.mjs";

describeDialogue("Firefox");
