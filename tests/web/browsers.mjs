// What the browser tests share: where the page and Debian's browsers are, the page's texts as a
// person reads them, and a watch on what a page asks the network, says in its console and
// reports of its errors and its security policy.

import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const ROOT = resolve(dirname(fileURLToPath(import.meta.url)), "..", "..");

// The built page (make web), and where the tests leave their screenshots.
export const PAGE_FOLDER = resolve(process.env.POKERHILFE_PAGE ?? join(ROOT, "build", "web"));
export const PAGE_FILE_URL = pathToFileURL(join(PAGE_FOLDER, "index.html")).href;
export const OUTPUT_FOLDER = resolve(process.env.POKERHILFE_WEB_TEST_OUTPUT ??
  join(ROOT, "build", "web-tests"));
mkdirSync(OUTPUT_FOLDER, { recursive: true });

// The program's modules, the plain one and the one the page runs (the web preset's build).
export const MODULE_FOLDER = resolve(process.env.POKERHILFE_MODULES ??
  join(ROOT, "build", "web-module"));
export const RSVG_CONVERT = process.env.RSVG_CONVERT ?? "/usr/bin/rsvg-convert";

// Builds the page as cmake/Web.cmake does, from the same module, into `folder`, with the
// version given: another release of the page.
export function buildPage(folder, version) {
  execFileSync(process.execPath, [join(ROOT, "web", "build.mjs"),
    "--module", join(MODULE_FOLDER, "pokerhilfe-async.wasm"), "--out", folder,
    "--version", version, "--license", join(ROOT, "LICENSE"),
    "--notices", join(ROOT, "dist", "web", "THIRD-PARTY-NOTICES.txt"),
    "--rsvg-convert", RSVG_CONVERT]);
}

export const CHROMIUM = process.env.CHROMIUM ?? "/usr/bin/chromium";
export const FIREFOX = process.env.FIREFOX ?? "/usr/bin/firefox-esr";

// Debian's Chromium, headless, as root, and with none of its own connections to Google's hosts,
// which a closed network refuses.
export const CHROMIUM_OPTIONS = {
  executablePath: CHROMIUM,
  args: [
    "--no-sandbox",
    "--disable-gpu",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-quic",
    "--no-first-run",
  ],
};

// The program's texts, as the page shows them (the same as tests/program_texts.py).
export const MENU =
  "(0) Untschied zwischen den Begriffen setzen und erhöhen.\n" +
  "(1) Niemand hat erhöht\n\n" +
  "(2) Jemand hat gesetzt oder erhöht (eine oder mehrere oder erhöhungen)\n" +
  "(3) Niemand hat gesetzt\n" +
  "\n" +
  "[ Deine Erhöhung würde mehr als die Hälfte deiner Chips kosten? \n" +
  "Dann geh direkt All-In ! ]\n" +
  "\n" +
  "Auswahl: ";
export const EXPLANATION =
  "Zu setzen heisst, einen bestimmten Betrag zu setzen,ein Gebot abzugeben.\n" +
  "Ein Spieler kann nur setzen, wenn vor ihm noch niemand etwas\n" +
  "gesetzt hat. Hat jemand anderes schon einen Einsatz gebracht, dann kann ein Spieler,\n" +
  "der das Gebot überbieten will, RAISEN.\n";
export const BIG_BLIND = "Big Blind: ";
export const LIMPERS = "Anzahl von neu eingestiegenen Spielern: ";
export const BET = "Wert eingeben um den gesetzt oder erhöht wurde: ";
export const CALLERS = "Anzahl von mitgegangenen Spielern: ";
export const POT = "Momentaner Wert vom Pot: ";
export const PRESS_ENTER = "Eingabetaste (Enter) drücken um eine neue Eingabe zu machen.\n";

export function raiseTo(amount) {
  return `Erhöhe auf: ${amount} Chips.\n\n${PRESS_ENTER}`;
}

export function betTo(amount) {
  return `Setze den Wert auf: ${amount} Chips.\n\n${PRESS_ENTER}`;
}

// The transcript's text in a page: all of it, or only what the program wrote (without the
// lines the user sent, which the page echoes).
export function transcriptOf(page, { withTyped = true } = {}) {
  return page.evaluate((typed) => {
    const nodes = [...document.getElementById("transcript").childNodes];
    return nodes
      .filter((node) => typed || !node.classList?.contains("typed"))
      .map((node) => node.textContent)
      .join("");
  }, withTyped);
}

// Calls `probe` until `accept` takes what it returns, and returns that; fails with `what` and
// the last value after `timeout` milliseconds. (Polled, as every driver can.)
export async function waitUntil(probe, accept, what, timeout = 10_000) {
  const deadline = Date.now() + timeout;
  for (;;) {
    const value = await probe();
    if (accept(value)) return value;
    if (Date.now() > deadline) throw new Error(`${what}: ${JSON.stringify(value)}`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

// Waits until the transcript ends with `text`: the program has written it and waits.
export function waitForEnding(page, text, timeout = 10_000) {
  return waitUntil(() => transcriptOf(page), (shown) => shown.endsWith(text),
    `the transcript does not end with ${JSON.stringify(text)}`, timeout);
}

// Types a line and presses Enter, as a person does (a tab of engines.mjs).
export async function send(tab, line) {
  await tab.type(line);
  await tab.press("Enter");
}

// Records, for one page, every request that leaves the page's own origin and everything the
// page reports as an error or a warning.
export function watch(page, origin) {
  const problems = [];
  page.on("request", (request) => {
    const url = request.url();
    const own = origin === "file:" ? url.startsWith("file:") : url.startsWith(`${origin}/`);
    if (!own && !url.startsWith("data:")) problems.push(`request to ${url}`);
  });
  page.on("console", (message) => {
    if (message.type() === "error" || message.type() === "warning") {
      problems.push(`console ${message.type()}: ${message.text()}`);
    }
  });
  page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
  return problems;
}

// Runs in the page before its own scripts, and records there what goes wrong: an error that
// nothing caught, a resource that did not load, a promise rejected without a handler, anything
// the Content Security Policy blocked, and what a script writes to the console as an error or a
// warning. (An engine without a console for its driver reports only these.)
export function recordProblems() {
  const problems = [];
  window.__pokerhilfeProblems = problems;
  addEventListener("error", (event) => {
    const source = event.target?.src ?? event.target?.href;
    problems.push(event.target === window ? `error: ${event.message}` : `not loaded: ${source}`);
  }, true);
  addEventListener("unhandledrejection", (event) => {
    problems.push(`unhandled rejection: ${event.reason}`);
  });
  document.addEventListener("securitypolicyviolation", (event) => {
    problems.push(`policy violation: ${event.effectiveDirective} ${event.blockedURI}`);
  });
  for (const level of ["error", "warn"]) {
    const original = console[level];
    console[level] = (...values) => {
      problems.push(`console.${level}: ${values.join(" ")}`);
      original.apply(console, values);
    };
  }
}

// What recordProblems found in the page that is open now.
export function readProblems() {
  return window.__pokerhilfeProblems ?? ["the page ran without the hook that records problems"];
}
