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
  status.hidden = true;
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
  status.hidden = false;
  document.getElementById("restart").focus();
}

// Installed on a phone's home screen and opened without a network: a manifest and a service
// worker beside the page, which work only where the page came over http or https.
function offerInstallation() {
  if (location.protocol !== "http:" && location.protocol !== "https:") return;
  const manifest = document.createElement("link");
  manifest.rel = "manifest";
  manifest.href = "manifest.webmanifest";
  document.head.append(manifest);
  navigator.serviceWorker?.register("sw.js");
}

const module = await WebAssembly.compile(moduleBytes());
keypad.show(matchMedia("(pointer: coarse)").matches);
document.getElementById("restart").addEventListener("click", () => runProgram(module));
offerInstallation();
runProgram(module);
