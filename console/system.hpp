#pragma once
// The three things the console terminal needs from the operating system: the bytes of standard
// input, a place for the bytes of standard output, and the console's screen. Each is an
// abstract interface so that tests can put a virtual one in its place; the real ones are in the
// platform layers, console/posix/, console/win32/ and console/wasi/, and only those know which
// platform this is.

#include <cstddef>

namespace pokerhilfe {

// Standard input as a source of bytes.
class ByteInput {
 public:
  virtual ~ByteInput() = default;
  // Waits until bytes are available and stores at most `capacity` of them in `buffer`.
  // Returns how many were stored; 0 means that the input has ended or could not be read.
  virtual std::size_t read(char* buffer, std::size_t capacity) = 0;
};

// Standard output as a sink of bytes.
class ByteOutput {
 public:
  virtual ~ByteOutput() = default;
  // True when standard output is a character device: a console, a terminal, the null device.
  virtual bool isCharacterDevice() = 0;
  // Writes `size` bytes and returns how many the system took; fewer than `size` only on failure.
  virtual std::size_t write(const char* data, std::size_t size) = 0;
  // The program has written its last byte and is about to end.
  virtual void finish() = 0;
};

// The console's screen, reached directly and not through standard output. All the program does
// with it is to blank it whole and put the cursor in its top-left cell, at the end of every
// screen of the dialogue.
class ScreenDevice {
 public:
  virtual ~ScreenDevice() = default;
  // Once, at start, before anything is written: finds the console and records what clearing
  // needs. Writes nothing and changes no setting.
  virtual void open() = 0;
  // Blanks the whole console and puts the cursor in its top-left cell. Without a console, or
  // where clearing would disturb the user, nothing happens; nothing is reported either way.
  virtual void clear() = 0;
};

// The real ones, for the platform the program is built for. Each lives as long as the process.
ByteInput& standardInput();
ByteOutput& standardOutput();
ScreenDevice& consoleScreenDevice();

}  // namespace pokerhilfe
