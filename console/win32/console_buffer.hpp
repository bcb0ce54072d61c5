#pragma once
// The Windows console's screen buffer, as far as clearing needs it: opened once with its size
// and colours read, filled with blanks, and its cursor put home. Abstract, so that the tests of
// the clearing can record what it asks for; the real one, on the console's operations, is
// activeConsoleBuffer().

#include <cstdint>
#include <optional>

namespace pokerhilfe {

// What a query of the screen buffer tells.
struct ScreenBufferInfo {
  std::uint16_t width = 0;       // columns
  std::uint16_t height = 0;      // rows
  std::uint16_t attributes = 0;  // the text attribute in force: colours and intensity
};

class ConsoleBuffer {
 public:
  virtual ~ConsoleBuffer() = default;
  // Opens the console's active screen buffer, whatever standard output is connected to, and
  // reads its size and text attribute. Empty without a console, or when the query fails.
  virtual std::optional<ScreenBufferInfo> open() = 0;
  // Sets `cells` cells, from the top-left cell (0, 0) of the whole buffer on in reading order,
  // to blanks with `attribute`; the console stops at the end of its buffer.
  virtual void blank(std::uint32_t cells, std::uint16_t attribute) = 0;
  // Puts the cursor in the top-left cell; the console scrolls its window so that it shows.
  virtual void putCursorHome() = 0;
};

// The console of the process, through its operations. Lives as long as the process.
ConsoleBuffer& activeConsoleBuffer();

}  // namespace pokerhilfe
