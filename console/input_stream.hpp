#pragma once
// Standard input as the console operations see it: one stream of bytes with carriage returns
// removed and Ctrl+Z as its end, from which they take a whole number, a decimal number or a
// single byte. A number take takes exactly the bytes of its number and leaves the first byte
// that cannot continue it pending, and tells what it found.
//
// The input state's two flags: `ended` is the one piece of state kept here (hasEnded()), since
// once the input has ended, every later take finds it so. `failed` is no state: it is the
// outcome of a number take that found no valid number (NotANumber, or End when the input ended
// there), and of a byte take of the pause's second step that met the end (false). The console
// operations act on the outcome at once and never look at it again.

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/menu_choice.hpp"
#include "console/system.hpp"

namespace pokerhilfe {

class InputStream {
 public:
  static constexpr std::size_t kChunkSize = 4096;

  // What a number take found.
  enum class Outcome {
    Number,      // a valid number; the input may have ended right after it
    NotANumber,  // no valid number, and the input goes on
    End,         // no valid number, because the input ended before one was complete
  };

  explicit InputStream(ByteInput& source) : source_(source) {}

  // The input has no more bytes: a take met its end.
  bool hasEnded() const { return ended_; }

  // Skips blanks, then an optional sign and decimal digits. Above 4294967295 stores 4294967295
  // and is no number; otherwise stores the value, after a "-" taken modulo 2^32. Stores nothing
  // when no digit was taken.
  Outcome takeWholeNumber(MenuChoice& value);
  // Skips blanks, then an optional sign, digits, a fraction after ".", an exponent after "e".
  // Stores the value of what it took, even when that is no valid number (0 without a digit).
  Outcome takeDecimalNumber(double& value);
  // Takes the next byte, whatever it is; false at the end of the input.
  bool takeByte();
  // Takes every byte up to and including the next line feed; false when the input ends first.
  bool dropLine();

 private:
  static constexpr int kEnd = -1;

  int peek();  // the next byte, or kEnd; waits for the system when none is pending
  void take() { ++next_; }
  bool refill();
  bool skipBlanks();
  bool takeNegativeSign();
  template <typename DigitSink>
  bool takeDigits(DigitSink sink);
  Outcome failure() const { return ended_ ? Outcome::End : Outcome::NotANumber; }

  ByteInput& source_;
  std::array<char, kChunkSize> chunk_{};
  std::size_t next_ = 0;
  std::size_t size_ = 0;
  bool sourceExhausted_ = false;  // the system reported the end, or a Ctrl+Z arrived
  bool ended_ = false;
};

}  // namespace pokerhilfe
