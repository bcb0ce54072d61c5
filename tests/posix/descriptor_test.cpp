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

#ifdef F_GETPIPE_SZ
// A pipe that holds all but one byte of what it can: Linux fills its pages in turn, so the
// last page has room for one byte, and no page is free.
int pipeWithOneByteFree(int ends[2]) {
  if (::pipe(ends) != 0) return -1;
  // F_GETPIPE_SZ: the pipe's capacity in bytes, a whole number of pages (64 KiB unless the
  // system or the user has set another).
  const int capacity = ::fcntl(ends[1], F_GETPIPE_SZ);
  const std::string held(static_cast<std::size_t>(capacity) - 1, 'h');
  if (::write(ends[1], held.data(), held.size()) != static_cast<ssize_t>(held.size())) return -1;
  ::fcntl(ends[1], F_SETFL, ::fcntl(ends[1], F_GETFL) | O_NONBLOCK);
  return capacity - 1;
}

// Linux takes a write into a pipe in whole pages, and the part beyond whole pages into the
// last page when it fits there: of 4097 bytes, with one byte free, it takes exactly one. That
// write is a success as any other, and the rest must follow once the reader makes room.
TEST(PipeWithOneByteFree, AWriteTakenOneByteAtFirstArrivesWhole) {
  const std::string bytes = numberedBytes(4097);

  // The premise, on a pipe of its own: the system takes one byte of the write.
  int probe[2];
  ASSERT_GT(pipeWithOneByteFree(probe), 0);
  EXPECT_EQ(::write(probe[1], bytes.data(), bytes.size()), 1);
  ::close(probe[0]);
  ::close(probe[1]);

  int ends[2];
  const int held = pipeWithOneByteFree(ends);
  ASSERT_GT(held, 0);
  std::string received;
  std::thread reader([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the writer meets the pipe full
    char chunk[4096];
    for (;;) {
      const ssize_t size = ::read(ends[0], chunk, sizeof chunk);
      if (size <= 0) break;
      received.append(chunk, static_cast<std::size_t>(size));
    }
  });
  const std::size_t written = writeAll(ends[1], bytes);
  ::close(ends[1]);
  reader.join();
  ::close(ends[0]);

  EXPECT_EQ(written, bytes.size());
  ASSERT_EQ(received.size(), static_cast<std::size_t>(held) + bytes.size());
  EXPECT_EQ(received.substr(static_cast<std::size_t>(held)), bytes);
}
#endif

}  // namespace
}  // namespace pokerhilfe::posix
