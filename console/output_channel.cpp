#include "console/output_channel.hpp"

#include <algorithm>
#include <cstring>

namespace pokerhilfe {

namespace {
constexpr char kLineEnd[] = {'\r', '\n'};
}  // namespace

OutputChannel::OutputChannel(ByteOutput& sink)
    : sink_(sink), buffered_(!sink.isCharacterDevice()) {}

void OutputChannel::write(std::string_view bytes) {
  // An empty text may have no bytes behind it at all, not even for memchr and memcpy to look at.
  if (failed_ || bytes.empty()) return;
  if (buffered_) {
    writeBuffered(bytes);
  } else {
    writeUnbuffered(bytes);
  }
}

void OutputChannel::flush() {
  if (buffered_) handOver();
}

void OutputChannel::finish() {
  flush();
  sink_.finish();
}

// A console shows each byte before the program does anything else. What the system fails to
// write there is not looked at: the console has no better place to report it.
void OutputChannel::writeUnbuffered(std::string_view bytes) {
  for (const char byte : bytes) {
    if (byte == '\n') {
      sink_.write(kLineEnd, sizeof kLineEnd);
    } else {
      sink_.write(&byte, 1);
    }
  }
}

// The bytes between line feeds are copied a run at a time. The buffer is handed over only when
// a byte does not fit any more, never merely because it is full, so that the hand-overs come at
// the same bytes as if each byte were stored by itself. When a hand-over fails, the rest of the
// write is lost with the rest of the output.
void OutputChannel::writeBuffered(std::string_view bytes) {
  const char* next = bytes.data();
  const char* const end = next + bytes.size();
  for (;;) {
    // memchr: the next line feed, or none; either way the run before it is copied at once.
    const auto* const lineFeed = static_cast<const char*>(std::memchr(next, '\n', end - next));
    if (!storeRun(next, lineFeed == nullptr ? end : lineFeed) || lineFeed == nullptr) return;
    if (!storeLineEnd()) return;
    next = lineFeed + 1;
  }
}

bool OutputChannel::storeRun(const char* first, const char* last) {
  for (;;) {
    const std::size_t part =
        std::min(buffer_.size() - pending_, static_cast<std::size_t>(last - first));
    std::memcpy(buffer_.data() + pending_, first, part);
    pending_ += part;
    first += part;
    if (first == last) return true;
    if (!handOver()) return false;  // full, and bytes of the run still to come
  }
}

// The carriage return and the line feed are stored together, never split by a hand-over.
bool OutputChannel::storeLineEnd() {
  if (buffer_.size() - pending_ < sizeof kLineEnd && !handOver()) return false;
  buffer_[pending_++] = kLineEnd[0];
  buffer_[pending_++] = kLineEnd[1];
  return true;
}

// The buffer is empty afterwards whether or not the system took its bytes: a short write loses
// them and silences the channel for good, and the program goes on without a message. True when
// the channel is still good.
bool OutputChannel::handOver() {
  if (pending_ != 0 && !failed_) {
    const std::size_t written = sink_.write(buffer_.data(), pending_);
    if (written < pending_) failed_ = true;
    pending_ = 0;
  }
  return !failed_;
}

}  // namespace pokerhilfe
