#pragma once
// Virtual standard input, standard output and console screen, for tests that run the console
// operations and the dialogue without the operating system.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "console/console.hpp"
#include "console/system.hpp"

namespace pokerhilfe::virtual_system {

// Standard input as a script of chunks: each read delivers the next chunk, or as much of it as
// fits, the rest staying for the next read. After the last chunk every read reports the end.
class ScriptedInput final : public ByteInput {
 public:
  ScriptedInput() = default;
  explicit ScriptedInput(std::vector<std::string> chunks) : chunks_(chunks.begin(), chunks.end()) {}

  void add(std::string chunk) { chunks_.push_back(std::move(chunk)); }

  std::size_t read(char* buffer, std::size_t capacity) override {
    ++reads_;
    if (chunks_.empty()) {
      ++readsAtEnd_;
      return 0;
    }
    std::string& chunk = chunks_.front();
    const std::size_t size = std::min(capacity, chunk.size());
    std::copy_n(chunk.data(), size, buffer);
    chunk.erase(0, size);
    if (chunk.empty()) chunks_.pop_front();
    return size;
  }

  // How often the system was asked, and how often of those after it had reported the end.
  int reads() const { return reads_; }
  int readsAtEnd() const { return readsAtEnd_; }
  bool exhausted() const { return chunks_.empty(); }

 private:
  std::deque<std::string> chunks_;
  int reads_ = 0;
  int readsAtEnd_ = 0;
};

// Standard output that records every write as it was asked for and the bytes the system took.
class RecordingOutput final : public ByteOutput {
 public:
  explicit RecordingOutput(bool characterDevice = false) : characterDevice_(characterDevice) {}

  bool isCharacterDevice() override { return characterDevice_; }

  std::size_t write(const char* data, std::size_t size) override {
    writes_.emplace_back(data, size);
    const std::size_t taken = std::min(size, capacityLeft_);
    capacityLeft_ -= taken;
    bytes_.append(data, taken);
    return taken;
  }

  // From now on the system takes only `bytes` more bytes, as a disk that is about to be full.
  void failAfter(std::size_t bytes) { capacityLeft_ = bytes; }

  // Everything the system took, in order.
  const std::string& bytes() const { return bytes_; }
  // Every write call, with the bytes it asked to write.
  const std::vector<std::string>& writes() const { return writes_; }
  // How often the program said that it had written its last byte, and how many writes it had
  // made then.
  int finishes() const { return finishes_; }
  std::size_t writesAtFinish() const { return writesAtFinish_; }

  void finish() override {
    ++finishes_;
    writesAtFinish_ = writes_.size();
  }

 private:
  bool characterDevice_;
  std::size_t capacityLeft_ = std::numeric_limits<std::size_t>::max();
  std::string bytes_;
  std::vector<std::string> writes_;
  int finishes_ = 0;
  std::size_t writesAtFinish_ = 0;
};

// A console screen that records how often it was opened and cleared. What the clearing does to
// a real console is the platform's, tested where the platform is: on a terminal (tmux, a
// pseudo-terminal) and on a Windows console (Wine).
class RecordingScreen final : public ScreenDevice {
 public:
  void open() override { ++opens_; }
  void clear() override { ++clears_; }

  int opens() const { return opens_; }
  int clears() const { return clears_; }

 private:
  int opens_ = 0;
  int clears_ = 0;
};

// A console over the three, as the program makes one over the real ones.
struct VirtualConsole {
  explicit VirtualConsole(std::vector<std::string> input = {}, bool characterDevice = false)
      : input(std::move(input)), output(characterDevice) {}

  ScriptedInput input;
  RecordingOutput output;
  RecordingScreen screen;
  Console console{input, output, screen};
};

}  // namespace pokerhilfe::virtual_system
