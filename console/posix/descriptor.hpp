#pragma once
// Reading and writing a POSIX file descriptor as the program needs it: a read or write that is
// interrupted by a signal is made again, and one on a descriptor that another program left
// non-blocking waits until the descriptor is ready instead of giving up. Only a real end or a
// real error ends them.

#include <cstddef>
#include <string_view>

namespace pokerhilfe::posix {

// Waits until bytes are there and stores at most `capacity` of them; 0 at the end of the input
// and on an error.
std::size_t readSome(int descriptor, char* buffer, std::size_t capacity);

// Writes all bytes unless the system fails; returns how many it took.
std::size_t writeAll(int descriptor, const char* data, std::size_t size);
std::size_t writeAll(int descriptor, std::string_view bytes);

}  // namespace pokerhilfe::posix
