// Standard input and standard output on a POSIX system. A terminal stands in for the Windows
// console: it is shown the program's code page 850 texts in the character set that its locale
// names, with the line ends its driver expects. Anything else gets the program's bytes as they
// are.

#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <string_view>

#include "console/posix/descriptor.hpp"
#include "console/system.hpp"
#include "console/posix/terminal_charset.hpp"

namespace pokerhilfe {

namespace {

class PosixStandardInput final : public ByteInput {
 public:
  // A closed standard input fails to be read (EBADF) and so counts as an input that has ended.
  std::size_t read(char* buffer, std::size_t capacity) override {
    return posix::readSome(STDIN_FILENO, buffer, capacity);
  }
};

class PosixStandardOutput final : public ByteOutput {
 public:
  PosixStandardOutput() {
    // Writing to a pipe whose reader has gone raises SIGPIPE, which would end the process.
    // Ignored, the write fails with EPIPE instead, and the output falls silent like a full disk.
    static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
    // fstat: what standard output is. A closed one is no character device, and its writes fail.
    struct stat status {};
    characterDevice_ = ::fstat(STDOUT_FILENO, &status) == 0 && S_ISCHR(status.st_mode);
    // tcgetattr: the settings of the terminal's driver; it fails for anything but a terminal.
    termios settings{};
    terminal_ = ::tcgetattr(STDOUT_FILENO, &settings) == 0;
    // OPOST and ONLCR: the driver turns every line feed into a carriage return and line feed.
    driverAddsCarriageReturn_ =
        terminal_ && (settings.c_oflag & OPOST) != 0 && (settings.c_oflag & ONLCR) != 0;
    if (terminal_) charset_ = posix::charsetOfLocale();
  }

  bool isCharacterDevice() override { return characterDevice_; }

  std::size_t write(const char* data, std::size_t size) override {
    if (size > 0) lastByte_ = data[size - 1];
    if (!terminal_) return posix::writeAll(STDOUT_FILENO, data, size);
    return writeToTerminal(data, size);
  }

  // A shell writes its prompt where the cursor stands: on a terminal the program's last line is
  // ended, so that the prompt starts a line of its own.
  void finish() override {
    if (terminal_ && lastByte_ != '\n') write(kLineEnd.data(), kLineEnd.size());
  }

 private:
  static constexpr std::string_view kLineEnd = "\r\n";

  // Each byte goes out as the character it stands for in code page 850, in the terminal's
  // character set, and a carriage return right before a line feed is left out where the driver
  // adds one itself: it would arrive twice. Returns how many of the bytes went out.
  std::size_t writeToTerminal(const char* data, std::size_t size) const {
    constexpr std::size_t kBytesAtATime = 256;
    constexpr std::size_t kLongestCharacter = 3;
    std::array<char, kBytesAtATime * kLongestCharacter> encoded{};
    std::size_t done = 0;
    while (done < size) {
      std::size_t length = 0;
      const std::size_t end = std::min(size, done + kBytesAtATime);
      for (std::size_t i = done; i < end; ++i) {
        const bool lineEndFollows = i + 1 < size && data[i + 1] == '\n';
        if (data[i] == '\r' && lineEndFollows && driverAddsCarriageReturn_) continue;
        const std::string_view character =
            posix::encodeForTerminal(charset_, static_cast<unsigned char>(data[i]));
        character.copy(encoded.data() + length, character.size());
        length += character.size();
      }
      if (posix::writeAll(STDOUT_FILENO, encoded.data(), length) < length) return done;
      done = end;
    }
    return done;
  }

  bool characterDevice_ = false;
  bool terminal_ = false;
  bool driverAddsCarriageReturn_ = false;
  posix::TerminalCharset charset_ = posix::TerminalCharset::Utf8;
  char lastByte_ = '\n';  // nothing written yet: no line to end
};

}  // namespace

ByteInput& standardInput() {
  static PosixStandardInput input;
  return input;
}

ByteOutput& standardOutput() {
  static PosixStandardOutput output;
  return output;
}

}  // namespace pokerhilfe
