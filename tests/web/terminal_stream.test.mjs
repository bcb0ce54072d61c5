// The view's reading of the program's output as a terminal reads it: UTF-8 decoded as a stream,
// CR LF as a line end, the clearing sequence as an empty screen; a letter, a line end or the
// sequence split across writes at any byte stays whole.

import assert from "node:assert/strict";
import { it } from "node:test";

import { TerminalStream } from "../../web/terminal_stream.js";

const CLEAR = "\u001b[H\u001b[2J\u001b[3J";
const bytes = (text) => new TextEncoder().encode(text);

// What the screen shows after all of `writes`, each a Uint8Array.
function screenAfter(writes) {
  const stream = new TerminalStream();
  let screen = "";
  for (const write of [...writes.map((one) => stream.write(one)), stream.end()]) {
    if (write.clear) screen = "";
    screen += write.text;
  }
  return screen;
}

// Every way of cutting `whole` into two writes.
function everySplit(whole) {
  const all = bytes(whole);
  return Array.from({ length: all.length + 1 }, (_, at) => [all.slice(0, at), all.slice(at)]);
}

it("keeps a letter whole when its two bytes come in two writes", () => {
  for (const writes of everySplit("erhöhen")) assert.equal(screenAfter(writes), "erhöhen");
});

it("reads CR LF as one line end, also split between writes", () => {
  for (const writes of everySplit("Auswahl: 3\r\n\r\nPot")) {
    assert.equal(screenAfter(writes), "Auswahl: 3\n\nPot");
  }
});

it("empties the screen at the clearing sequence, also split at any byte", () => {
  for (const writes of everySplit(`Setze den Wert auf: 20 Chips.\r\n${CLEAR}(0) Unt`)) {
    assert.equal(screenAfter(writes), "(0) Unt");
  }
});

it("reports the clearing once and the text after it, in one write", () => {
  const stream = new TerminalStream();
  assert.deepEqual(stream.write(bytes(`alt${CLEAR}neu`)), { clear: true, text: "neu" });
  assert.deepEqual(stream.write(bytes("er")), { clear: false, text: "er" });
});

it("drops other control sequences, as a terminal does with what it does not know", () => {
  assert.equal(screenAfter([bytes("a\u001b[1mb\u001b[0mc\u001b7d")]), "abcd");
});

it("shows at the end what was still pending", () => {
  assert.equal(screenAfter([bytes("Ende\r")]), "Ende");
  assert.equal(screenAfter([new Uint8Array([0x45, 0xc3])]), "E\ufffd");
});
