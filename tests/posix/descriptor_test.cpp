// Writing a POSIX descriptor that takes only part of what it is given: a non-blocking pipe that
// is almost full. The rest must follow, in order, nothing lost and nothing written twice.

#include "console/posix/descriptor.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>

namespace pokerhilfe::posix {
namespace {

class NonBlockingPipe : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(::pipe(ends_), 0);
    // O_NONBLOCK on the writing end: a write takes what fits and returns, or fails with EAGAIN.
    ASSERT_EQ(::fcntl(ends_[1], F_SETFL, ::fcntl(ends_[1], F_GETFL) | O_NONBLOCK), 0);
  }
  void TearDown() override {
    closeWritingEnd();
    ::close(ends_[0]);
  }

  // Fills the pipe to the last byte, then reads `room` bytes back, so that the next write is
  // taken in part. Returns the bytes left in the pipe.
  std::string fillLeaving(std::size_t room) {
    std::string held;
    const std::string block(512, 'f');
    for (;;) {
      const ssize_t written = ::write(ends_[1], block.data(), block.size());
      if (written <= 0) break;
      held.append(block, 0, static_cast<std::size_t>(written));
    }
    EXPECT_EQ(errno, EAGAIN);
    for (std::size_t single = 0; single < block.size(); ++single) {  // the last bytes that fit
      if (::write(ends_[1], "f", 1) != 1) break;
      held += 'f';
    }
    std::string taken(room, '\0');
    EXPECT_EQ(::read(ends_[0], taken.data(), room), static_cast<ssize_t>(room));
    return held.substr(room);
  }

  // Everything the pipe delivers until its writing end is closed, read slowly at first, so that
  // the writer meets a full pipe again and again.
  std::string readAllSlowly() {
    std::string received;
    char chunk[1000];
    for (int round = 0;; ++round) {
      if (round < 20) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      const ssize_t size = ::read(ends_[0], chunk, sizeof chunk);
      if (size <= 0) break;
      received.append(chunk, static_cast<std::size_t>(size));
    }
    return received;
  }

  void closeWritingEnd() {
    if (ends_[1] >= 0) ::close(ends_[1]);
    ends_[1] = -1;
  }

  int ends_[2] = {-1, -1};
};

// Bytes that differ from their neighbours, so that a piece lost, doubled or moved shows.
std::string numberedBytes(std::size_t size) {
  std::string bytes;
  for (std::size_t index = 0; bytes.size() < size; ++index) bytes += std::to_string(index) + ',';
  bytes.resize(size);
  return bytes;
}

TEST_F(NonBlockingPipe, AWriteTakenInPartsArrivesWholeAndInOrder) {
  for (const std::size_t room : {std::size_t{1}, std::size_t{100}, std::size_t{4097}}) {
    SCOPED_TRACE(room);
    TearDown();
    SetUp();
    const std::string held = fillLeaving(room);
    const std::string bytes = numberedBytes(300'000);

    std::string received;
    std::thread reader([&] { received = readAllSlowly(); });
    const std::size_t written = writeAll(ends_[1], bytes);
    closeWritingEnd();
    reader.join();

    EXPECT_EQ(written, bytes.size());
    ASSERT_EQ(received.size(), held.size() + bytes.size());
    EXPECT_TRUE(received.starts_with(held));
    EXPECT_TRUE(received.ends_with(bytes));
  }
}

}  // namespace
}  // namespace pokerhilfe::posix
