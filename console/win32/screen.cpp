#include "console/win32/screen.hpp"

namespace pokerhilfe {

void ConsoleScreen::open() {
  if (const auto info = buffer_.open()) {
    width_ = info->width;
    height_ = info->height;
    attribute_ = static_cast<std::uint8_t>(info->attributes & 0xFF);  // the colours only
  }
}

// A console that changed size since the start cuts the blanking off at its own end; a buffer
// without rows or columns gets no cell blanked, but its cursor is still put home.
void ConsoleScreen::clear() {
  if (width_ != 0 && height_ != 0) buffer_.blank(std::uint32_t{width_} * height_, attribute_);
  buffer_.putCursorHome();
}

ScreenDevice& consoleScreenDevice() {
  static ConsoleScreen screen(activeConsoleBuffer());
  return screen;
}

}  // namespace pokerhilfe
