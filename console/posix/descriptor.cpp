#include "console/posix/descriptor.hpp"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace pokerhilfe::posix {

namespace {

// EAGAIN (or its other name EWOULDBLOCK): the descriptor is non-blocking, and a blocking one
// would have waited here.
bool wouldHaveWaited(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}

// Waits until the descriptor can be read (POLLIN) or written (POLLOUT), however long that takes.
// It also comes back when the descriptor has an error or its other end has gone, which the next
// read or write then reports. False when the wait itself fails.
bool waitUntilReady(int descriptor, short events) {
  pollfd entry{};
  entry.fd = descriptor;
  entry.events = events;
  for (;;) {
    // poll with no timeout: sleeps until the descriptor is ready, using no processor meanwhile.
    if (::poll(&entry, 1, -1) >= 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

std::size_t readSome(int descriptor, char* buffer, std::size_t capacity) {
  for (;;) {
    const ssize_t result = ::read(descriptor, buffer, capacity);
    if (result >= 0) return static_cast<std::size_t>(result);
    if (errno == EINTR) continue;
    if (!wouldHaveWaited(errno) || !waitUntilReady(descriptor, POLLIN)) return 0;
  }
}

std::size_t writeAll(int descriptor, const char* data, std::size_t size) {
  std::size_t written = 0;
  while (written < size) {
    // A write may take fewer bytes than asked without failing; the rest goes in the next turn.
    const ssize_t result = ::write(descriptor, data + written, size - written);
    if (result > 0) {
      written += static_cast<std::size_t>(result);
      continue;
    }
    const bool tryAgain =
        result < 0 &&
        (errno == EINTR || (wouldHaveWaited(errno) && waitUntilReady(descriptor, POLLOUT)));
    if (!tryAgain) break;
  }
  return written;
}

std::size_t writeAll(int descriptor, std::string_view bytes) {
  return writeAll(descriptor, bytes.data(), bytes.size());
}

}  // namespace pokerhilfe::posix
