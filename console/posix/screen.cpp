// The console screen on a POSIX system: the process's terminal, cleared with escape sequences.

#include <fcntl.h>
#include <unistd.h>

#include "console/posix/descriptor.hpp"
#include "console/posix/terminal_screen.hpp"
#include "console/system.hpp"

namespace pokerhilfe {

namespace {

// The process's terminal, whatever standard output is connected to, as "CONOUT$" is the console
// on Windows; -1 without one.
int openTerminal() {
  // O_NOCTTY: never adopt it as the controlling terminal. O_CLOEXEC: no program started from
  // here would inherit it (none is).
  int terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal >= 0 && terminal <= STDERR_FILENO) {
    // A standard descriptor was closed when the program started, and the terminal got its
    // number: standard input or output would now be the terminal. F_DUPFD_CLOEXEC: a copy at
    // the lowest free number from 3 on; the standard number is closed again.
    const int moved = ::fcntl(terminal, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    ::close(terminal);
    terminal = moved;
  }
  return terminal;
}

class TerminalScreen final : public ScreenDevice {
 public:
  void open() override {
    if (!posix::isDumbTerminal()) terminal_ = openTerminal();
  }

  void clear() override {
    if (terminal_ < 0 || !inForeground()) return;
    posix::writeAll(terminal_, posix::kClearSequence);
  }

 private:
  // tcgetpgrp: the process group the terminal belongs to now. A job in the background leaves
  // the terminal to whatever runs in the foreground; writing to it would wipe the user's screen,
  // or, with `stty tostop`, stop the job for good.
  bool inForeground() const { return ::tcgetpgrp(terminal_) == ::getpgrp(); }

  int terminal_ = -1;
};

}  // namespace

ScreenDevice& consoleScreenDevice() {
  static TerminalScreen screen;
  return screen;
}

}  // namespace pokerhilfe
