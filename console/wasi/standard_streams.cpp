// Standard input and standard output under WASI, the system interface of WebAssembly: the
// runtime (Node, a browser page, wasmtime) hands the bytes to its process's streams or to a
// screen of its own. As on POSIX, a terminal is shown the texts as characters and anything else
// gets the program's bytes as they are (descriptor_output.hpp). WASI knows one character set,
// UTF-8, and no terminal driver: its terminals get UTF-8 and the program's own CR LF.

#include <sys/stat.h>
#include <unistd.h>

#include <optional>

#include "console/posix/descriptor.hpp"
#include "console/posix/descriptor_output.hpp"
#include "console/system.hpp"

namespace pokerhilfe {

namespace {

class WasiStandardInput final : public ByteInput {
 public:
  // fd_read on standard input: a closed or unreadable one counts as an input that has ended.
  std::size_t read(char* buffer, std::size_t capacity) override {
    return posix::readSome(STDIN_FILENO, buffer, capacity);
  }
};

// fd_filestat_get, through fstat: what standard output is. WASI's file type "character device"
// covers a terminal and the null device.
bool outputIsCharacterDevice() {
  struct stat status {};
  return ::fstat(STDOUT_FILENO, &status) == 0 && S_ISCHR(status.st_mode);
}

// fd_fdstat_get, through isatty: a character device on which no position can be set or told,
// which is how a runtime shows a terminal.
std::optional<posix::Terminal> outputTerminal() {
  if (::isatty(STDOUT_FILENO) == 0) return std::nullopt;
  return posix::Terminal{posix::TerminalCharset::Utf8, false};
}

}  // namespace

ByteInput& standardInput() {
  static WasiStandardInput input;
  return input;
}

ByteOutput& standardOutput() {
  static posix::DescriptorOutput output(STDOUT_FILENO, outputIsCharacterDevice(), outputTerminal());
  return output;
}

}  // namespace pokerhilfe
