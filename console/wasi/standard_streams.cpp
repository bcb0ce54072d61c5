// Standard input and standard output under WASI, the system interface of WebAssembly: the
// runtime (Node, a browser page, wasmtime) hands the bytes to its process's streams or to a
// screen of its own. As on POSIX, a terminal is shown the texts as characters and anything else
// gets the program's bytes as they are (descriptor_streams.hpp). WASI knows one character set,
// UTF-8, and no terminal driver: its terminals get UTF-8 and the program's own CR LF. Its file
// type "character device" covers a terminal and the null device.

#include <unistd.h>

#include <optional>

#include "console/posix/descriptor_streams.hpp"
#include "console/system.hpp"

namespace pokerhilfe {

namespace {

// fd_fdstat_get, through isatty: a character device on which no position can be set or told,
// which is how a runtime shows a terminal.
std::optional<posix::Terminal> outputTerminal() {
  if (::isatty(STDOUT_FILENO) == 0) return std::nullopt;
  return posix::Terminal{posix::TerminalCharset::Utf8, false};
}

}  // namespace

ByteInput& standardInput() {
  static posix::DescriptorInput input(STDIN_FILENO);
  return input;
}

ByteOutput& standardOutput() {
  static posix::DescriptorOutput output(STDOUT_FILENO, posix::isCharacterDevice(STDOUT_FILENO),
                                        outputTerminal());
  return output;
}

}  // namespace pokerhilfe
