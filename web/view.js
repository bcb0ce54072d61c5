// The dialogue as the page's own text: the program's output, as a terminal shows it, in a
// transcript element, and what the user sends echoed into it as a terminal echoes a typed line.
//
// Output is gathered as it comes and put on the page at once when the program stops to wait
// (render): the program writes a byte at a time to a terminal, and the page changes once per
// screen instead of hundreds of times.

import { TerminalStream } from "./terminal_stream.js";

// Like a terminal's scrollback, the transcript keeps the last of what was written, so that a
// long session without a clearing (choices that select nothing) cannot grow it without end.
const KEPT_PIECES = 400;

export class TranscriptView {
  #element;
  #stream = new TerminalStream();
  #clear = false;
  #text = "";

  constructor(element) {
    this.#element = element;
    // The newest line stays in sight when the transcript's box changes size: the phone turned,
    // its keyboard opened or closed, the page zoomed.
    new ResizeObserver(() => this.#showNewest()).observe(element);
  }

  // Bytes the program wrote.
  write(bytes) {
    this.#add(this.#stream.write(bytes));
  }

  // A line the user sent, shown as typed.
  echo(text) {
    this.render();
    const typed = this.#element.ownerDocument.createElement("span");
    typed.className = "typed";
    typed.textContent = text;
    this.#append(typed);
  }

  // The program has ended: what it still had pending is shown.
  end() {
    this.#add(this.#stream.end());
    this.render();
  }

  // Puts what was written since the last time on the page.
  render() {
    if (this.#clear) this.#element.replaceChildren();
    if (this.#text !== "") this.#append(this.#element.ownerDocument.createTextNode(this.#text));
    this.#clear = false;
    this.#text = "";
  }

  // An empty transcript for a new run of the program.
  reset() {
    this.#stream = new TerminalStream();
    this.#clear = false;
    this.#text = "";
    this.#element.replaceChildren();
  }

  #add({ clear, text }) {
    if (clear) {
      this.#clear = true;
      this.#text = "";
    }
    this.#text += text;
  }

  #append(node) {
    this.#element.append(node);
    while (this.#element.childNodes.length > KEPT_PIECES) this.#element.firstChild.remove();
    this.#showNewest();
  }

  // The newest line in sight, as on a terminal.
  #showNewest() {
    this.#element.scrollTop = this.#element.scrollHeight;
  }
}
