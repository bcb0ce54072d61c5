// Standard input and standard output on Windows: the standard handles, read as files, and
// written as files or, on a console, as characters.
// The program installs no console control handler: Ctrl+C, Ctrl+Break and closing the window
// end the process through the system's default handling.

#include <algorithm>
#include <array>
#include <cstddef>
#include <limits>

#include "console/cp850.hpp"
#include "console/system.hpp"
#include "console/win32/windows_api.hpp"

namespace pokerhilfe {

namespace {

// ReadFile and WriteFile count in DWORD; a larger request is split by the callers' loops.
DWORD clampToDword(std::size_t size) {
  return static_cast<DWORD>(std::min<std::size_t>(size, std::numeric_limits<DWORD>::max()));
}

class Win32StandardInput final : public ByteInput {
 public:
  // GetStdHandle: the handle the process was given as standard input (a console, a pipe or a
  // file), taken once: the program never swaps its standard handles.
  Win32StandardInput() : handle_(GetStdHandle(STD_INPUT_HANDLE)) {}

  std::size_t read(char* buffer, std::size_t capacity) override {
    DWORD received = 0;
    // ReadFile: waits for bytes and takes what is there. On a console it returns the line that
    // the user typed once Enter is pressed, with its carriage return and line feed. A pipe whose
    // writer has gone, a missing handle or any other failure is the end of the input.
    if (!ReadFile(handle_, buffer, clampToDword(capacity), &received, nullptr)) return 0;
    return received;
  }

 private:
  HANDLE handle_;
};

// The character that a code page 850 byte stands for, as the console's wide characters hold it.
wchar_t wideCharacterOf(char byte) {
  return static_cast<wchar_t>(cp850::characterOf(static_cast<unsigned char>(byte)));
}

// GetConsoleMode: succeeds for a console handle only; a file, a pipe and the NUL device, which is
// a character device too, are no console.
bool isConsole(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

class Win32StandardOutput final : public ByteOutput {
 public:
  // GetStdHandle: the handle the process was given as standard output, taken once.
  // GetFileType, once as well: a console and the NUL device are character devices and get every
  // byte at once; a disk file or a pipe is written in blocks. Whether it is a console decides
  // how the bytes are written. What the handle is at start decides both for the whole run.
  Win32StandardOutput()
      : handle_(GetStdHandle(STD_OUTPUT_HANDLE)),
        characterDevice_(GetFileType(handle_) == FILE_TYPE_CHAR),
        console_(isConsole(handle_)) {}

  bool isCharacterDevice() override { return characterDevice_; }

  // A console leaves its cursor where the last text ended; nothing is added at the end.
  void finish() override {}

  std::size_t write(const char* data, std::size_t size) override {
    return console_ ? writeToConsole(data, size) : writeToFile(data, size);
  }

 private:
  // A console shows characters, not bytes: each byte goes to it as the character it stands for
  // in code page 850, so that the console shows the same letters in whatever code page it uses
  // (437, 866, 932 or UTF-8's 65001 alike). Returns how many of the bytes went out.
  std::size_t writeToConsole(const char* data, std::size_t size) const {
    constexpr std::size_t kCharactersAtATime = 256;
    std::array<wchar_t, kCharactersAtATime> characters{};
    std::size_t written = 0;
    while (written < size) {
      const std::size_t count = std::min(size - written, characters.size());
      std::transform(data + written, data + written + count, characters.begin(), wideCharacterOf);
      DWORD taken = 0;
      // WriteConsoleW: puts the characters on the console as they are, whatever its code page;
      // every character of code page 850 is one UTF-16 unit. It changes no console setting.
      if (!WriteConsoleW(handle_, characters.data(), static_cast<DWORD>(count), &taken, nullptr) ||
          taken == 0) {
        break;
      }
      written += taken;
    }
    return written;
  }

  std::size_t writeToFile(const char* data, std::size_t size) const {
    std::size_t written = 0;
    while (written < size) {
      DWORD taken = 0;
      // WriteFile: hands the bytes to the file, pipe or NUL device unchanged: no code page
      // conversion, so that they get the program's code page 850 bytes. A pipe may take fewer
      // bytes than asked; the rest is written by the next turn. A failure, such as a full disk
      // or a pipe whose reader has gone, stops here and tells how many bytes got through.
      if (!WriteFile(handle_, data + written, clampToDword(size - written), &taken, nullptr) ||
          taken == 0) {
        break;
      }
      written += taken;
    }
    return written;
  }

  HANDLE handle_;
  bool characterDevice_;
  bool console_;
};

}  // namespace

ByteInput& standardInput() {
  static Win32StandardInput input;
  return input;
}

ByteOutput& standardOutput() {
  static Win32StandardOutput output;
  return output;
}

}  // namespace pokerhilfe
