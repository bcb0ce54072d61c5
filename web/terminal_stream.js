// What a terminal makes of the program's output, for the page: the bytes of its writes as one
// stream of UTF-8, CR LF as a line end, and the clearing sequence as "empty the screen". A
// character, a line end or a sequence split across two writes stays whole.
//
// The program writes nothing else: texts, CR LF, and ESC [ H ESC [ 2 J ESC [ 3 J after each
// screen (the cursor to the top-left cell, the screen blanked, the scrollback blanked). Any
// other control sequence is dropped, as a terminal drops what it does not know.

const ESCAPE = "\u001b";
// A control sequence: ESC [, parameter and intermediate bytes, and a final byte from @ to ~.
const FINAL_BYTE = /[@-~]/;
const BLANKING = new Set(["\u001b[2J", "\u001b[3J"]);

export class TerminalStream {
  #decoder = new TextDecoder("utf-8");
  #pending = ""; // a carriage return or the start of a sequence, waiting for the rest

  // What one write does to the screen: { clear, text }. When `clear` is true the screen is
  // emptied first; `text` then follows, with "\n" for each line end.
  write(bytes) {
    return this.#parse(this.#pending + this.#decoder.decode(bytes, { stream: true }));
  }

  // The program has ended: what was still pending is shown as it is.
  end() {
    const rest = this.#pending + this.#decoder.decode();
    this.#pending = "";
    return { clear: false, text: rest.replaceAll("\r", "").replaceAll(ESCAPE, "") };
  }

  #parse(input) {
    let clear = false;
    let text = "";
    let at = 0;
    this.#pending = "";
    while (at < input.length) {
      const character = input[at];
      if (character === "\r") {
        if (at + 1 === input.length) {
          this.#pending = character; // a line feed may come with the next write
          break;
        }
        at += 1; // CR LF is a line end; a carriage return alone moves nothing here
      } else if (character === ESCAPE) {
        const end = sequenceEnd(input, at);
        if (end === -1) {
          this.#pending = input.slice(at);
          break;
        }
        if (BLANKING.has(input.slice(at, end))) {
          clear = true;
          text = ""; // what came before is blanked with the screen
        }
        at = end;
      } else {
        text += character;
        at += 1;
      }
    }
    return { clear, text };
  }
}

// The index just past the control sequence that starts at `start`, or -1 when it is not
// complete yet. ESC followed by anything but "[" is a sequence of two characters.
function sequenceEnd(input, start) {
  if (start + 1 >= input.length) return -1;
  if (input[start + 1] !== "[") return start + 2;
  for (let at = start + 2; at < input.length; at += 1) {
    if (FINAL_BYTE.test(input[at])) return at + 1;
  }
  return -1;
}
