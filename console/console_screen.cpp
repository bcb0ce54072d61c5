#include "console/console_screen.hpp"

namespace pokerhilfe {

namespace {
constexpr ScreenCell kTopLeft{0, 0};
constexpr char kBlank = ' ';
constexpr std::uint16_t kAttributeBits = 0xFF;
}  // namespace

ConsoleScreen recordConsoleScreen(ConsoleBuffer& buffer) {
  ConsoleScreen screen;
  screen.output = buffer.openActiveScreenBuffer();
  ScreenBufferInfo info;
  if (buffer.getScreenBufferInfo(screen.output, info)) {
    screen.width = info.width;
    screen.height = info.height;
    screen.attribute = static_cast<std::uint8_t>(info.attributes & kAttributeBits);
  }
  return screen;
}

// The results of the console calls are not looked at: a console that changed size since the
// start cuts the filling off at its own end, and there is nothing better to do when it fails.
void blankConsoleScreen(ConsoleBuffer& buffer, const ConsoleScreen& screen) {
  if (screen.width != 0 && screen.height != 0) {
    const std::uint32_t cells = std::uint32_t{screen.width} * screen.height;
    buffer.fillWithCharacter(screen.output, kBlank, cells, kTopLeft);
    buffer.fillWithAttribute(screen.output, screen.attribute, cells, kTopLeft);
  }
  buffer.setCursorPosition(screen.output, kTopLeft);
}

}  // namespace pokerhilfe
