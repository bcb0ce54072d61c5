// Standard input and standard output on a POSIX system. A terminal stands in for the Windows
// console: it is shown the program's code page 850 texts in the character set that its locale
// names, with the line ends its driver expects (descriptor_streams.hpp). Anything else gets the
// program's bytes as they are.

#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include "console/posix/descriptor_streams.hpp"
#include "console/posix/terminal_charset.hpp"
#include "console/system.hpp"

namespace pokerhilfe {

namespace {

// The terminal that standard output is, if it is one.
std::optional<posix::Terminal> outputTerminal() {
  // tcgetattr: the settings of the terminal's driver; it fails for anything but a terminal.
  termios settings{};
  if (::tcgetattr(STDOUT_FILENO, &settings) != 0) return std::nullopt;
  posix::Terminal terminal;
  terminal.charset = posix::charsetOfLocale();
  // OPOST and ONLCR: the driver turns every line feed into a carriage return and line feed.
  terminal.driverAddsCarriageReturn =
      (settings.c_oflag & OPOST) != 0 && (settings.c_oflag & ONLCR) != 0;
  return terminal;
}

posix::DescriptorOutput openStandardOutput() {
  // Writing to a pipe whose reader has gone raises SIGPIPE, which would end the process.
  // Ignored, the write fails with EPIPE instead, and the output falls silent like a full disk.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  return {STDOUT_FILENO, posix::isCharacterDevice(STDOUT_FILENO), outputTerminal()};
}

}  // namespace

ByteInput& standardInput() {
  static posix::DescriptorInput input(STDIN_FILENO);
  return input;
}

ByteOutput& standardOutput() {
  static posix::DescriptorOutput output = openStandardOutput();
  return output;
}

}  // namespace pokerhilfe
