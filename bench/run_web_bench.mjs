// The web page: what a first visit loads, and how fast the page answers, in headless Chromium.
//
// Weight: the bytes of every file a first visit loads (the page, and what its service worker
// keeps: the manifest, the icon and the worker itself), and each compressed with gzip -9, as a
// web server sends it. Start: from the start of the navigation to the first menu on the page,
// against a floor page with the same host and view whose module only writes the menu's bytes
// (minimal_menu.c). Answer: from the Enter key to the result on the screen (the next frame after
// the page changed).
//
//   node bench/run_web_bench.mjs --page build/web --floor build/bench-web/floor

import { execFileSync } from "node:child_process";
import { statSync } from "node:fs";
import { join } from "node:path";
import { parseArgs } from "node:util";

import { chromium } from "../tests/web/node_modules/playwright-core/index.mjs";
import { CHROMIUM_OPTIONS } from "../tests/web/browsers.mjs";
import { startServer } from "../tests/web/server.mjs";

const FILES = ["index.html", "sw.js", "manifest.webmanifest", "icon.svg"];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function weight(folder) {
  let bytes = 0;
  let compressed = 0;
  for (const file of FILES) {
    const path = join(folder, file);
    bytes += statSync(path).size;
    compressed += execFileSync("gzip", ["-9", "-n", "-c", path], { maxBuffer: 1 << 26 }).length;
  }
  return { bytes, compressed };
}

// Records, in the page, when the transcript first shows `text` and when the frame after that
// is drawn, in milliseconds since the navigation started.
function recordWhenShown(text) {
  window.__shown = new Promise((resolve) => {
    new MutationObserver((_, observer) => {
      const transcript = document.getElementById("transcript");
      if (!transcript?.textContent.includes(text)) return;
      observer.disconnect();
      requestAnimationFrame(() => resolve(performance.now()));
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
}

async function timeToMenu(context, url) {
  const page = await context.newPage();
  await page.addInitScript(recordWhenShown, "Auswahl: ");
  await page.goto(url);
  const shown = await page.evaluate(() => window.__shown);
  await page.close();
  return shown;
}

async function timeToResult(context, url) {
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById("transcript").textContent.endsWith("Auswahl: "));
  await page.keyboard.type("3");
  await page.keyboard.press("Enter");
  await page.keyboard.type("30");
  const elapsed = await page.evaluate(() => new Promise((resolve) => {
    const entry = document.getElementById("entry");
    const transcript = document.getElementById("transcript");
    let pressed = 0;
    new MutationObserver((_, observer) => {
      if (!transcript.textContent.includes("Chips.\n")) return;
      observer.disconnect();
      requestAnimationFrame(() => resolve(performance.now() - pressed));
    }).observe(transcript, { subtree: true, childList: true, characterData: true });
    pressed = performance.now();
    entry.form.requestSubmit();
  }));
  await page.close();
  return elapsed;
}

async function main() {
  const { values } = parseArgs({
    options: { page: { type: "string" }, floor: { type: "string" },
      runs: { type: "string", default: "30" } },
  });
  const runs = Number(values.runs);
  const page = weight(values.page);
  console.log("the page, everything a first visit loads (index.html, sw.js, manifest, icon)");
  console.log(`  bytes                 ${String(page.bytes).padStart(9)} (${(page.bytes / 1024).toFixed(1)} KiB)`);
  console.log(`  gzip -9, file by file ${String(page.compressed).padStart(9)} (${(page.compressed / 1024).toFixed(1)} KiB)`);

  const server = await startServer(values.page);
  const floorServer = await startServer(values.floor);
  const browser = await chromium.launch(CHROMIUM_OPTIONS);
  const context = await browser.newContext();
  try {
    const pageTimes = [];
    const floorTimes = [];
    await timeToMenu(context, `${server.origin}/index.html`); // the first start warms up
    for (let run = 0; run < runs; run += 1) {
      pageTimes.push(await timeToMenu(context, `${server.origin}/index.html`));
      floorTimes.push(await timeToMenu(context, `${floorServer.origin}/index.html`));
    }
    const pageStart = median(pageTimes);
    const floorStart = median(floorTimes);
    console.log(`navigation to the first menu, headless Chromium; median of ${runs} runs`);
    console.log(`  the page              ${pageStart.toFixed(1).padStart(9)} ms`);
    console.log(`  the floor page        ${floorStart.toFixed(1).padStart(9)} ms`);
    console.log(`  ratio                 ${(pageStart / floorStart).toFixed(2).padStart(9)}`);

    const answers = [];
    for (let run = 0; run < runs; run += 1) {
      answers.push(await timeToResult(context, `${server.origin}/index.html`));
    }
    console.log(`Enter to the result on the screen (the frame after it); median of ${runs} runs`);
    console.log(`  the page              ${median(answers).toFixed(1).padStart(9)} ms ` +
      `(slowest ${Math.max(...answers).toFixed(1)} ms)`);
  } finally {
    await browser.close();
    await server.stop();
    await floorServer.stop();
  }
}

await main();
