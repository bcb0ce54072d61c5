#pragma once
// The console's screen on Windows: cleared through the operations of its screen buffer, never
// through standard output. What is cleared, and in which colours, is taken once at start from
// the buffer: the whole buffer as large as it was then, with the text attribute in force then.

#include <cstdint>

#include "console/system.hpp"
#include "console/win32/console_buffer.hpp"

namespace pokerhilfe {

class ConsoleScreen final : public ScreenDevice {
 public:
  explicit ConsoleScreen(ConsoleBuffer& buffer) : buffer_(buffer) {}

  // Opens the buffer and records its size and text attribute. Writes nothing and changes no
  // console setting.
  void open() override;
  // Blanks the recorded area with the recorded attribute and puts the cursor in the top-left
  // cell. Without a console nothing happens, and nothing is reported.
  void clear() override;

 private:
  ConsoleBuffer& buffer_;
  std::uint16_t width_ = 0;  // 0 when the buffer could not be queried
  std::uint16_t height_ = 0;
  std::uint8_t attribute_ = 0;  // foreground and background colours with their intensity bits
};

}  // namespace pokerhilfe
