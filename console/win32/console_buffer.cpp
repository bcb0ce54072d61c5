// The console's active screen buffer, reached by its own name, through the console operations
// of its screen buffer.

#include "console/win32/console_buffer.hpp"
#include "console/win32/windows_api.hpp"

namespace pokerhilfe {

namespace {

constexpr COORD kTopLeft{0, 0};
constexpr char kBlank = ' ';

class Win32ConsoleBuffer final : public ConsoleBuffer {
 public:
  std::optional<ScreenBufferInfo> open() override {
    // CreateFileA on "CONOUT$": the console's active screen buffer, whatever standard output is
    // connected to, so that a redirected standard output still leaves the console to be
    // cleared. Reading and writing are both needed to query and to fill it; sharing both lets
    // the console and standard output keep using the buffer. A process without a console gets
    // INVALID_HANDLE_VALUE, on which every call below fails without effect.
    handle_ = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    CONSOLE_SCREEN_BUFFER_INFO buffer;
    // GetConsoleScreenBufferInfo: the size of the whole buffer in cells (not of the visible
    // window) and the text attribute in force, for the clearing to cover and to paint with.
    if (!GetConsoleScreenBufferInfo(handle_, &buffer)) return std::nullopt;
    return ScreenBufferInfo{static_cast<std::uint16_t>(buffer.dwSize.X),
                            static_cast<std::uint16_t>(buffer.dwSize.Y), buffer.wAttributes};
  }

  // What the two calls report is not looked at: there is nothing to do about it.
  void blank(std::uint32_t cells, std::uint16_t attribute) override {
    DWORD cellsWritten = 0;
    // FillConsoleOutputCharacterA: sets `cells` cells from the top-left one on, row after row,
    // to the blank, and stops at the end of the buffer by itself. Neither the cursor nor
    // standard output is touched.
    FillConsoleOutputCharacterA(handle_, kBlank, cells, kTopLeft, &cellsWritten);
    // FillConsoleOutputAttribute: gives the same cells the colours recorded at start, so that
    // blanked cells look like a fresh console even where a program had painted them.
    FillConsoleOutputAttribute(handle_, attribute, cells, kTopLeft, &cellsWritten);
  }

  void putCursorHome() override {
    // SetConsoleCursorPosition: the next text written to the console starts in this cell, and
    // the console scrolls its window so that the cell can be seen.
    SetConsoleCursorPosition(handle_, kTopLeft);
  }

 private:
  // Opened once and never closed: the process ends only from outside.
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

}  // namespace

ConsoleBuffer& activeConsoleBuffer() {
  static Win32ConsoleBuffer buffer;
  return buffer;
}

}  // namespace pokerhilfe
