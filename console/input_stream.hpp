#pragma once
// Standard input as the reads see it: one stream of bytes with carriage returns removed and
// Ctrl+Z as its end, the two flags `ended` and `failed`, and the three reads of the program: a
// whole number, a decimal number and the single byte of the pause. A read takes exactly the
// bytes of its number and leaves the first byte that cannot continue it pending.

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/menu_choice.hpp"
#include "console/system.hpp"

namespace pokerhilfe {

class InputStream {
 public:
  static constexpr std::size_t kChunkSize = 4096;

  explicit InputStream(ByteInput& source) : source_(source) {}

  // The input has no more bytes: a read met its end.
  bool hasEnded() const { return ended_; }
  // A read found no valid number, or needed a byte after the end.
  bool hasFailed() const { return failed_; }
  void clearFailure() { failed_ = false; }

  // Skips blanks, then an optional sign and decimal digits. Above 4294967295 stores 4294967295
  // and fails; otherwise stores the value, after a "-" taken modulo 2^32.
  void readChoice(MenuChoice& choice);
  // Skips blanks, then an optional sign, digits, a fraction after ".", an exponent after "e".
  // Stores the value of what it took even when it fails.
  void readAmount(double& amount);
  // The two steps of the pause. The first takes the byte that the last read left behind,
  // whatever it is, normally the line end after the number; at the end of the input it sets
  // `ended`. The second takes one more, normally the line end of the empty line the user types
  // by pressing Enter; as a byte that had to come, its end of the input sets `failed` as well.
  void takeLeftoverByte();
  void takeEnterByte();
  // Takes every byte up to and including the next line feed. False when the input ends first.
  bool discardLine();

 private:
  static constexpr int kEnd = -1;

  int peek();  // the next byte, or kEnd; waits for the system when none is pending
  void take() { ++next_; }
  bool takeAnyByte();  // false at the end of the input
  bool refill();
  bool skipBlanks();

  ByteInput& source_;
  std::array<char, kChunkSize> chunk_{};
  std::size_t next_ = 0;
  std::size_t size_ = 0;
  bool sourceExhausted_ = false;  // the system reported the end, or a Ctrl+Z arrived
  bool ended_ = false;
  bool failed_ = false;
};

}  // namespace pokerhilfe
