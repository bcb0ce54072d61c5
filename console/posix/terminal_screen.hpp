#pragma once
// Clearing a terminal, on every system whose terminals understand the ANSI escape sequences:
// POSIX, and WASI, whose runtime hands the bytes to a terminal of its own.

#include <cstdlib>
#include <string_view>

namespace pokerhilfe::posix {

// ESC [ H: the cursor to the top-left cell. ESC [ 2 J: blank the whole screen. ESC [ 3 J: blank
// the scrollback too, as the Windows console blanks its whole buffer, history included. None
// of them needs the terminal's size.
inline constexpr std::string_view kClearSequence = "\x1b[H\x1b[2J\x1b[3J";

// A terminal without cursor control, by the POSIX convention: TERM unset, empty or "dumb" (an
// editor's shell buffer, a log, a serial line). Escape sequences would show there as junk.
inline bool isDumbTerminal() {
  const char* const name = std::getenv("TERM");  // NOLINT(concurrency-mt-unsafe): one thread
  return name == nullptr || std::string_view(name).empty() || std::string_view(name) == "dumb";
}

}  // namespace pokerhilfe::posix
