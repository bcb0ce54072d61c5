// The page: the program's module run by the WASI host, its output in the transcript, the input
// line and, on a touch screen, the keypad. Ctrl+D in an empty line ends the input, as in a
// terminal; the program then ends, and the page offers to start it again.

import { Keypad } from "./keypad.js";
import { TranscriptView } from "./view.js";
import { WasiHost } from "./wasi_host.js";

// What the module finds in its environment: a terminal that understands the clearing sequence.
const ENVIRONMENT = ["TERM=xterm"];

const transcript = document.getElementById("transcript");
const form = document.getElementById("line");
const entry = document.getElementById("entry");
const status = document.getElementById("status");
const restart = document.getElementById("restart");
const view = new TranscriptView(transcript);
const keypad = new Keypad(document.getElementById("keypad"), entry, form);
const encoder = new TextEncoder();
let host = null;

// The module stands in the page as base64, so that the page needs no other file.
function moduleBytes() {
  const text = document.getElementById("program").textContent.trim();
  return Uint8Array.from(atob(text), (character) => character.charCodeAt(0));
}

function send(text) {
  view.echo(text);
  host?.sendInput(encoder.encode(text));
}

form.addEventListener("submit", (event) => {
  event.preventDefault();
  const line = entry.value;
  entry.value = "";
  send(`${line}\n`);
});

entry.addEventListener("keydown", (event) => {
  if (!event.ctrlKey || event.key.toLowerCase() !== "d") return;
  event.preventDefault();
  // As a terminal: on an empty line the end of the input, otherwise the line without a line end.
  if (entry.value === "") {
    host?.endInput();
  } else {
    send(entry.value);
    entry.value = "";
  }
});

document.getElementById("keypad-toggle").addEventListener("click", () => {
  keypad.show(true);
  entry.focus();
});

async function runProgram(module) {
  view.reset();
  status.textContent = "";
  restart.hidden = true;
  entry.disabled = false;
  entry.focus();
  host = new WasiHost({
    environment: ENVIRONMENT,
    onOutput: (bytes) => view.write(bytes),
    onPause: () => view.render(),
  });
  await host.run(module);
  host = null;
  view.end();
  entry.disabled = true;
  // A status region, in the page from the start, so that a screen reader says it.
  status.textContent = "Das Programm ist beendet.";
  restart.hidden = false;
  restart.focus();
}

// Installed on a phone's home screen and opened without a network: a manifest, an icon for an
// iPhone's home screen and a service worker beside the page, which work only where the page
// came over http or https (the worker only in a secure context: https, or the same machine).
// The browser asks for the worker anew at each visit, past its HTTP cache, so that a new
// release arrives.
function offerInstallation() {
  if (location.protocol !== "http:" && location.protocol !== "https:") return;
  for (const [rel, href] of [["manifest", "manifest.webmanifest"],
    ["apple-touch-icon", "apple-touch-icon.png"]]) {
    const link = document.createElement("link");
    link.rel = rel;
    link.href = href;
    document.head.append(link);
  }
  navigator.serviceWorker?.register("sw.js", { updateViaCache: "none" });
}

// The keypad as the style has already shown it, before the module is compiled.
keypad.show(keypad.isShown());
offerInstallation();
const module = await WebAssembly.compile(moduleBytes());
restart.addEventListener("click", () => runProgram(module));
runProgram(module);
