#pragma once
// The program's texts are written in code page 850, the code page of a German Windows console,
// but kept readable in the source: each is a UTF-8 literal converted to code page 850 bytes at
// compile time. A character that code page 850 does not have does not compile.

#include <array>
#include <cstddef>
#include <string_view>

#include "console/cp850.hpp"

namespace pokerhilfe {

// Never defined, and not constexpr: a compile-time evaluation that reaches a call of one stops,
// and the compiler's error names it (see cp850::characterNotInCodePage850).
void textLongerThanCp850TextCapacity();
void characterOfMoreThanTwoUtf8Bytes();

// A text in code page 850 bytes, made from a UTF-8 literal. All texts have the one type, so
// that they can stand in arrays, in the order in which they are written.
class Cp850Text {
 public:
  // Room for the longest text of the program with some to spare; a longer one does not compile.
  static constexpr std::size_t kCapacity = 128;

  // Implicit, so that a literal can stand where a text is expected.
  template <std::size_t N>
  consteval Cp850Text(const char8_t (&utf8)[N]) {  // NOLINT(google-explicit-constructor)
    std::size_t in = 0;
    while (in + 1 < N) {  // the literal's terminating NUL is not part of the text
      if (size_ == kCapacity) textLongerThanCp850TextCapacity();
      const auto lead = static_cast<unsigned char>(utf8[in]);
      if (lead < 0x80) {
        bytes_[size_++] = static_cast<char>(lead);
        in += 1;
      } else if ((lead & 0xE0) == 0xC0) {
        const auto unicode = static_cast<char16_t>(
            ((lead & 0x1F) << 6) | (static_cast<unsigned char>(utf8[in + 1]) & 0x3F));
        bytes_[size_++] = static_cast<char>(cp850::byteOf(unicode));
        in += 2;
      } else {
        characterOfMoreThanTwoUtf8Bytes();
      }
    }
  }

  constexpr std::string_view view() const { return {bytes_.data(), size_}; }
  constexpr operator std::string_view() const { return view(); }  // NOLINT

 private:
  std::array<char, kCapacity> bytes_{};
  std::size_t size_ = 0;
};

}  // namespace pokerhilfe
