// The web page: what a first visit loads, and how fast the page starts and answers, in headless
// Chromium against a floor page, and in the three engines side by side.
//
// Weight: the bytes of every file a first visit loads (the page, and what its service worker
// keeps: the manifest, the icons of the page and of an iPhone's home screen, and the worker
// itself), and each compressed with gzip -9, as a web server sends it; the manifest's PNG icons
// apart, which a browser fetches only when the page is put on a home screen. Start: from the start of the navigation to the first menu on the page (two
// frames after it changed), against a floor page with the same host and view whose module only
// writes the menu's bytes (minimal_menu.c). Answer: from the Enter key to the result on the
// screen (two frames after the page changed). The engines: the same start and answer in
// Chromium, Firefox and WebKit (engines.mjs), in one run, as ratios to Chromium.
//
// The times are taken in the page, by a script put into a copy of it before its own (WebKit's
// driver can run none before the page's: copyWithScriptFirst), so that every engine is timed
// alike.
//
//   node bench/run_web_bench.mjs --page build/web --floor build/bench-web/floor

import { execFileSync } from "node:child_process";
import { rmSync, statSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { parseArgs } from "node:util";

import { ENGINES, copyWithScriptFirst, launchEngine } from "../tests/web/engines.mjs";
import { startServer } from "../tests/web/server.mjs";

const FIRST_VISIT = ["index.html", "sw.js", "manifest.webmanifest", "icon.svg",
  "apple-touch-icon.png"];
const ICONS = ["icon-192.png", "icon-512.png", "icon-maskable-512.png"];

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

function weight(folder, files) {
  let bytes = 0;
  let compressed = 0;
  for (const file of files) {
    const path = join(folder, file);
    bytes += statSync(path).size;
    compressed += execFileSync("gzip", ["-9", "-n", "-c", path], { maxBuffer: 1 << 26 }).length;
  }
  return { bytes, compressed };
}

function kib(bytes) {
  return `${String(bytes).padStart(9)} (${(bytes / 1024).toFixed(1)} KiB)`;
}

// Runs in the page before its own scripts: the time, from the start of the navigation, two
// frames after the transcript first shows the menu's prompt.
function recordMenuShown() {
  window.__menuShown = new Promise((resolve) => {
    new MutationObserver((_, observer) => {
      const transcript = document.getElementById("transcript");
      if (!transcript?.textContent.includes("Auswahl: ")) return;
      observer.disconnect();
      requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
    }).observe(document, { subtree: true, childList: true, characterData: true });
  });
}

async function timeToMenu(tab, url) {
  await tab.goto(url);
  return tab.evaluate(() => window.__menuShown);
}

// From the submission of the line "30" at the pot's question to two frames after the result.
async function timeToResult(tab, url) {
  await tab.goto(url);
  await tab.evaluate(() => window.__menuShown);
  return tab.evaluate(async () => {
    const entry = document.getElementById("entry");
    const transcript = document.getElementById("transcript");
    entry.value = "3";
    entry.form.requestSubmit();
    while (!transcript.textContent.endsWith("Pot: ")) {
      await new Promise((resolve) => setTimeout(resolve, 1));
    }
    return new Promise((resolve) => {
      let pressed = 0;
      new MutationObserver((_, observer) => {
        if (!transcript.textContent.includes("Chips.\n")) return;
        observer.disconnect();
        requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - pressed)));
      }).observe(transcript, { subtree: true, childList: true, characterData: true });
      pressed = performance.now();
      entry.value = "30";
      entry.form.requestSubmit();
    });
  });
}

async function measureEngine(engine, url, runs) {
  const browser = await launchEngine(engine);
  try {
    const tab = await browser.open(url);
    await timeToMenu(tab, url); // the first start warms up
    const starts = [];
    const answers = [];
    for (let run = 0; run < runs; run += 1) {
      starts.push(await timeToMenu(tab, url));
      answers.push(await timeToResult(tab, url));
    }
    await tab.close();
    return { start: median(starts), answer: median(answers), slowest: Math.max(...answers) };
  } finally {
    await browser.close();
  }
}

async function main() {
  const { values } = parseArgs({
    options: { page: { type: "string" }, floor: { type: "string" },
      runs: { type: "string", default: "30" } },
  });
  const runs = Number(values.runs);
  const page = weight(values.page, FIRST_VISIT);
  const icons = weight(values.page, ICONS);
  console.log("the page, everything a first visit loads (index.html, sw.js, manifest, icons)");
  console.log(`  bytes                 ${kib(page.bytes)}`);
  console.log(`  gzip -9, file by file ${kib(page.compressed)}   goal: at most 50 KiB`);
  console.log(`the manifest's PNG icons, loaded to put the page on a home screen: ${icons.bytes} bytes`);

  const pageCopy = copyWithScriptFirst(values.page, recordMenuShown);
  const floorCopy = copyWithScriptFirst(values.floor, recordMenuShown);
  const server = await startServer(pageCopy);
  const floorServer = await startServer(floorCopy);
  try {
    // The page against the floor page, in Chromium, in turn.
    const browser = await launchEngine("Chromium");
    const tab = await browser.open(`${server.origin}/index.html`);
    const pageTimes = [];
    const floorTimes = [];
    for (let run = 0; run < runs; run += 1) {
      pageTimes.push(await timeToMenu(tab, `${server.origin}/index.html`));
      floorTimes.push(await timeToMenu(tab, `${floorServer.origin}/index.html`));
    }
    await tab.close();
    await browser.close();
    const pageStart = median(pageTimes);
    const floorStart = median(floorTimes);
    console.log(`navigation to the first menu, headless Chromium; median of ${runs} runs`);
    console.log(`  the page              ${pageStart.toFixed(1).padStart(9)} ms`);
    console.log(`  the floor page        ${floorStart.toFixed(1).padStart(9)} ms`);
    console.log(`  ratio                 ${(pageStart / floorStart).toFixed(2).padStart(9)}`);

    // The three engines, from the server and from the file.
    for (const [where, url] of [["a local web server", `${server.origin}/index.html`],
      ["its file", pathToFileURL(join(pageCopy, "index.html")).href]]) {
      const figures = {};
      for (const engine of ENGINES) figures[engine] = await measureEngine(engine, url, runs);
      console.log(`the three engines, the page from ${where}; median of ${runs} runs, ratio to Chromium`);
      console.log("  engine      to the first menu          Enter to the result (slowest)");
      for (const engine of ENGINES) {
        const { start, answer, slowest } = figures[engine];
        const base = figures.Chromium;
        console.log(`  ${engine.padEnd(10)} ${start.toFixed(1).padStart(7)} ms ` +
          `${(start / base.start).toFixed(2).padStart(5)}      ` +
          `${answer.toFixed(1).padStart(6)} ms ${(answer / base.answer).toFixed(2).padStart(5)} ` +
          `(${slowest.toFixed(1)} ms)`);
      }
    }
    console.log("  goal: Firefox and WebKit within 1.5 times Chromium");
  } finally {
    await server.stop();
    await floorServer.stop();
    rmSync(pageCopy, { recursive: true, force: true });
    rmSync(floorCopy, { recursive: true, force: true });
  }
}

await main();
