// The page's WASI host in Node, without a browser: the program's asyncified module waits for
// input without blocking, shows its output before each wait, and writes what it writes under
// Node's own WASI; the plain module runs on input given beforehand; a system call the host does
// not know is answered with an error number.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { it } from "node:test";

import { WasiHost } from "../../web/wasi_host.js";
import { MENU, MODULE_FOLDER, POT, betTo } from "./browsers.mjs";

const CLEAR = "\u001b[H\u001b[2J\u001b[3J";

async function compile(name) {
  return WebAssembly.compile(readFileSync(join(MODULE_FOLDER, name)));
}

// A host whose output is collected as text, CR LF as written, and which records the text at
// each pause.
function hostWithRecord() {
  const record = { output: "", pauses: [] };
  const decoder = new TextDecoder();
  const host = new WasiHost({
    environment: ["TERM=xterm"],
    onOutput: (bytes) => {
      record.output += decoder.decode(bytes, { stream: true });
    },
    onPause: () => record.pauses.push(record.output),
  });
  return { host, record };
}

const crlf = (text) => text.replaceAll("\n", "\r\n");
const line = (text) => new TextEncoder().encode(text);
const nextTurn = () => new Promise((resolve) => setImmediate(resolve));

it("waits for each line, with everything written shown first", async () => {
  const { host, record } = hostWithRecord();
  const finished = host.run(await compile("pokerhilfe-async.wasm"));
  await nextTurn();
  assert.deepEqual(record.pauses, [crlf(MENU)]);

  host.sendInput(line("3\n"));
  await nextTurn();
  assert.equal(record.pauses.at(-1), crlf(`${MENU}\n${POT}`));
  host.sendInput(line("30\n"));
  await nextTurn();
  assert.equal(record.pauses.at(-1), crlf(`${MENU}\n${POT}${betTo("20")}`));
  host.sendInput(line("\n"));
  await nextTurn();
  host.endInput();

  assert.equal(await finished, 0);
  // A terminal's program: UTF-8, the clearing after the screen, the last line ended at the end.
  assert.equal(record.output, crlf(`${MENU}\n${POT}${betTo("20")}${CLEAR}${MENU}\n`));
});

it("runs the plain module, which cannot wait, on input given beforehand", async () => {
  const { host, record } = hostWithRecord();
  host.sendInput(line("3\n30\n\n"));
  host.endInput();
  assert.equal(await host.run(await compile("pokerhilfe.wasm")), 0);
  assert.equal(record.output, crlf(`${MENU}\n${POT}${betTo("20")}${CLEAR}${MENU}\n`));
});

// (module
//   (import "wasi_snapshot_preview1" "sock_accept" (func $accept (param i32 i32 i32) (result i32)))
//   (import "wasi_snapshot_preview1" "proc_exit" (func $exit (param i32)))
//   (memory (export "memory") 1)
//   (func (export "_start") (call $exit (call $accept (i32.const 0) (i32.const 0) (i32.const 0)))))
const ASKS_FOR_AN_UNKNOWN_CALL = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 15, 3, 96, 3, 127, 127, 127, 1, 127, 96, 1, 127, 0, 96, 0, 0,
  2, 73, 2, 22, 119, 97, 115, 105, 95, 115, 110, 97, 112, 115, 104, 111, 116, 95, 112, 114,
  101, 118, 105, 101, 119, 49, 11, 115, 111, 99, 107, 95, 97, 99, 99, 101, 112, 116, 0, 0, 22,
  119, 97, 115, 105, 95, 115, 110, 97, 112, 115, 104, 111, 116, 95, 112, 114, 101, 118, 105,
  101, 119, 49, 9, 112, 114, 111, 99, 95, 101, 120, 105, 116, 0, 1, 3, 2, 1, 2, 5, 3, 1, 0, 1,
  7, 19, 2, 6, 109, 101, 109, 111, 114, 121, 2, 0, 6, 95, 115, 116, 97, 114, 116, 0, 2, 10, 14,
  1, 12, 0, 65, 0, 65, 0, 65, 0, 16, 0, 16, 1, 11,
]);

it("answers a system call it does not offer with ENOSYS", async () => {
  const { host } = hostWithRecord();
  const notImplemented = 52;
  assert.equal(await host.run(await WebAssembly.compile(ASKS_FOR_AN_UNKNOWN_CALL)),
    notImplemented);
});
