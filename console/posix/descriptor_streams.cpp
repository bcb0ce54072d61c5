/*
 * Adapts descriptors to the program's byte input and output. Reads go straight to readSome. Writes
 * go to writeAll unchanged, or, when a terminal was given, byte by byte re-encoded for its
 * character set. DescriptorOutput keeps the last byte it was handed so that finish knows whether a
 * line is still open.
 */
#include "console/posix/descriptor_streams.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "console/posix/descriptor.hpp"

namespace pokerhilfe::posix {

std::size_t DescriptorInput::read(char* buffer, std::size_t capacity) {
  return readSome(descriptor_, buffer, capacity);
}

bool isCharacterDevice(int descriptor) {
  struct stat status {};
  return ::fstat(descriptor, &status) == 0 && S_ISCHR(status.st_mode);
}

DescriptorOutput::DescriptorOutput(int descriptor, bool characterDevice,
                                   std::optional<Terminal> terminal)
    : descriptor_(descriptor), characterDevice_(characterDevice), terminal_(terminal) {}

std::size_t DescriptorOutput::write(const char* data, std::size_t size) {
  // Recorded before the write, so a failed write still sets it; an empty write leaves it
  // unchanged.
  if (size > 0) lastByte_ = data[size - 1];
  if (!terminal_) return writeAll(descriptor_, data, size);
  return writeToTerminal(*terminal_, data, size);
}

void DescriptorOutput::finish() {
  constexpr std::string_view kLineEnd = "\r\n";
  // Goes through write, so on a driver that adds carriage returns the "\r" is left out.
  if (terminal_ && lastByte_ != '\n') write(kLineEnd.data(), kLineEnd.size());
}

// Each byte goes out as the character it stands for in code page 850, in the terminal's
// character set, a few hundred bytes to a write. Returns how many of the bytes went out.
std::size_t DescriptorOutput::writeToTerminal(const Terminal& terminal, const char* data,
                                              std::size_t size) const {
  constexpr std::size_t kBytesAtATime = 256;
  constexpr std::size_t kLongestCharacter = 3;
  std::array<char, kBytesAtATime * kLongestCharacter> encoded{};
  std::size_t done = 0;
  while (done < size) {
    std::size_t length = 0;
    const std::size_t end = std::min(size, done + kBytesAtATime);
    for (std::size_t i = done; i < end; ++i) {
      // Looks past the batch's end, so a "\r" at index 255 followed by "\n" at 256 is still
      // dropped.
      const bool lineEndFollows = i + 1 < size && data[i + 1] == '\n';
      if (data[i] == '\r' && lineEndFollows && terminal.driverAddsCarriageReturn) continue;
      const std::string_view character =
          encodeForTerminal(terminal.charset, static_cast<unsigned char>(data[i]));
      character.copy(encoded.data() + length, character.size());
      length += character.size();
    }
    // Only whole batches count as written: 600 bytes whose second batch fails report 256.
    if (writeAll(descriptor_, encoded.data(), length) < length) return done;
    done = end;
  }
  return done;
}

}  // namespace pokerhilfe::posix
