// The page's own keypad, for a touch screen: the digits, the point, the minus, delete and Enter,
// which is all the program reads. The phone's own keyboard would offer a comma, which the
// program does not read as a decimal point, so it is kept away while the keypad is shown
// (inputmode "none"); the keyboard key switches to it and back.
//
// Whether it shows at first is the style's decision (a touch screen), made before any script
// runs, so that nothing moves on the screen when the script comes; from then on the keypad's
// state stands in the attribute data-keypad of the element that holds it.

export class Keypad {
  #element;
  #entry;
  #form;

  constructor(element, entry, form) {
    this.#element = element;
    this.#entry = entry;
    this.#form = form;
    element.addEventListener("click", (event) => {
      const key = event.target.closest("button");
      if (key) this.#press(key.dataset.key);
    });
    // A key takes no focus: the input line keeps it, and with it its caret.
    element.addEventListener("pointerdown", (event) => event.preventDefault());
  }

  // Whether the style shows the keypad now.
  isShown() {
    return getComputedStyle(this.#element).display !== "none";
  }

  // Shows the keypad and keeps the phone's keyboard away, or the other way round.
  show(shown) {
    this.#element.parentElement.dataset.keypad = shown ? "shown" : "hidden";
    this.#entry.inputMode = shown ? "none" : "text";
  }

  #press(key) {
    const entry = this.#entry;
    if (key === "enter") {
      this.#form.requestSubmit();
    } else if (key === "delete") {
      const start = entry.selectionStart ?? entry.value.length;
      const end = entry.selectionEnd ?? start;
      if (start === end && start > 0) {
        entry.setRangeText("", start - 1, end, "end");
      } else {
        entry.setRangeText("", start, end, "end");
      }
    } else if (key === "keyboard") {
      // The keyboard opens for the input line when it gets the focus anew.
      this.show(false);
      entry.blur();
    } else {
      entry.setRangeText(key, entry.selectionStart ?? entry.value.length,
        entry.selectionEnd ?? entry.value.length, "end");
    }
    if (key !== "keyboard") entry.focus();
  }
}
