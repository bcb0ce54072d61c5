#pragma once
// Clearing a Windows console through the operations of its screen buffer. What is cleared, and
// in which colours, is taken once at start from the buffer: the whole buffer as large as it was
// then, with the text attribute in force then. Clearing goes to the console directly, never
// through standard output.
//
// The buffer's operations are an abstract interface, so that tests can run the clearing on a
// virtual buffer; the real one is in system_win32.cpp.

#include <cstdint>

#include "console/system.hpp"

namespace pokerhilfe {

// A console handle, opaque to everything but the platform layer that made it.
using ConsoleHandle = std::intptr_t;
inline constexpr ConsoleHandle kInvalidConsoleHandle = -1;

// A cell of the screen buffer; (0, 0) is the top-left cell of the whole buffer.
struct ScreenCell {
  std::uint16_t column = 0;
  std::uint16_t row = 0;
};

// What a query of the screen buffer tells.
struct ScreenBufferInfo {
  std::uint16_t width = 0;       // columns
  std::uint16_t height = 0;      // rows
  std::uint16_t attributes = 0;  // the text attribute in force: colours and intensity
};

// The Windows console's operations on its screen buffer, as far as clearing needs them.
class ConsoleBuffer {
 public:
  virtual ~ConsoleBuffer() = default;
  // Opens the console's active screen buffer, whatever standard output is connected to.
  // Returns kInvalidConsoleHandle when the process has no console.
  virtual ConsoleHandle openActiveScreenBuffer() = 0;
  // Fills `info` and returns true, or returns false when the buffer cannot be queried.
  virtual bool getScreenBufferInfo(ConsoleHandle console, ScreenBufferInfo& info) = 0;
  // Sets `count` cells from `first` on, in reading order, to `character`; stops at the end.
  virtual void fillWithCharacter(ConsoleHandle console, char character, std::uint32_t count,
                                 ScreenCell first) = 0;
  // Gives the same cells the text attribute `attribute`.
  virtual void fillWithAttribute(ConsoleHandle console, std::uint16_t attribute,
                                 std::uint32_t count, ScreenCell first) = 0;
  // Puts the cursor in `cell`, scrolling the window so that the cell is visible.
  virtual void setCursorPosition(ConsoleHandle console, ScreenCell cell) = 0;
};

struct ConsoleScreen {
  ConsoleHandle output = kInvalidConsoleHandle;  // the console's active screen buffer
  std::uint16_t width = 0;                       // 0 when the buffer could not be queried
  std::uint16_t height = 0;
  std::uint8_t attribute = 0;  // foreground and background colours with their intensity bits
};

// Opens the console's screen buffer and records its size and text attribute. Writes nothing and
// changes no console setting.
ConsoleScreen recordConsoleScreen(ConsoleBuffer& buffer);

// Blanks the recorded area with the recorded attribute and puts the cursor in the top-left cell.
// Without a console nothing happens, and nothing is reported.
void blankConsoleScreen(ConsoleBuffer& buffer, const ConsoleScreen& screen);

// The console's screen as the program uses it, on a console screen buffer.
class ConsoleBufferScreen final : public ScreenDevice {
 public:
  explicit ConsoleBufferScreen(ConsoleBuffer& buffer) : buffer_(buffer) {}

  void open() override { screen_ = recordConsoleScreen(buffer_); }
  void clear() override { blankConsoleScreen(buffer_, screen_); }

 private:
  ConsoleBuffer& buffer_;
  ConsoleScreen screen_;
};

}  // namespace pokerhilfe
