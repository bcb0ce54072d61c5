#pragma once
// Standard input and standard output on descriptors, for every system whose terminals work as
// POSIX terminals do: POSIX itself, and WASI, whose runtime hands the bytes to a terminal of its
// own. A terminal stands in for the Windows console: it is shown the program's code page 850
// bytes as the characters they stand for, in its own character set, with the line ends its
// driver expects. Anything else gets the program's bytes as they are.

#include <cstddef>
#include <optional>

#include "console/posix/terminal_charset.hpp"
#include "console/system.hpp"

namespace pokerhilfe::posix {

struct Terminal {
  TerminalCharset charset = TerminalCharset::Utf8;
  // The driver turns every line feed into a carriage return and line feed (OPOST and ONLCR):
  // the program's own carriage return before a line feed would arrive twice, and is left out.
  bool driverAddsCarriageReturn = false;
};

// A closed or unreadable descriptor fails to be read (EBADF) and so counts as an input that has
// ended.
class DescriptorInput final : public ByteInput {
 public:
  explicit DescriptorInput(int descriptor) : descriptor_(descriptor) {}
  std::size_t read(char* buffer, std::size_t capacity) override;

 private:
  int descriptor_;
};

// fstat: whether the descriptor is a character device (a terminal, the null device). A closed
// one is none, and its writes fail.
bool isCharacterDevice(int descriptor);

class DescriptorOutput final : public ByteOutput {
 public:
  // `terminal` when the descriptor is a terminal, and how it takes the bytes.
  DescriptorOutput(int descriptor, bool characterDevice, std::optional<Terminal> terminal);

  bool isCharacterDevice() override { return characterDevice_; }
  std::size_t write(const char* data, std::size_t size) override;
  // A shell writes its prompt where the cursor stands: on a terminal the program's last line is
  // ended, so that the prompt starts a line of its own.
  void finish() override;

 private:
  std::size_t writeToTerminal(const Terminal& terminal, const char* data, std::size_t size) const;

  int descriptor_;
  bool characterDevice_;
  std::optional<Terminal> terminal_;
  char lastByte_ = '\n';  // nothing written yet: no line to end
};

}  // namespace pokerhilfe::posix
