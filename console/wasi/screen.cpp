// The console screen under WASI: standard output itself, when the runtime shows it as a
// terminal, cleared with the escape sequences of a POSIX terminal. WASI has no /dev/tty to reach
// the terminal apart from standard output, and no job control: nothing else can own the screen.

#include <unistd.h>

#include "console/posix/descriptor.hpp"
#include "console/posix/terminal_screen.hpp"
#include "console/system.hpp"

namespace pokerhilfe {

namespace {

class StandardOutputScreen final : public ScreenDevice {
 public:
  // isatty: see standard_streams.cpp. TERM is what the runtime passes on; without it, or for a
  // dumb terminal, the screen is not cleared, as on POSIX.
  void open() override { isTerminal_ = ::isatty(STDOUT_FILENO) != 0 && !posix::isDumbTerminal(); }

  // Nothing of the dialogue is pending here: every screen waits for Enter before it clears, and
  // every wait first hands over what was written.
  void clear() override {
    if (isTerminal_) posix::writeAll(STDOUT_FILENO, posix::kClearSequence);
  }

 private:
  bool isTerminal_ = false;
};

}  // namespace

ScreenDevice& consoleScreenDevice() {
  static StandardOutputScreen screen;
  return screen;
}

}  // namespace pokerhilfe
