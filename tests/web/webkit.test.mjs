// The page in WebKit, the engine of Safari and of every browser on an iPhone: Debian's WebKitGTK
// over WebDriver (webkit.mjs), the dialogue's tests of every engine (dialogue.mjs).

import { describeDialogue } from "./dialogue.mjs";

describeDialogue("WebKit");
