#pragma once
// Doubles by their bits, for the tests of the amount notation: the NaNs of either sign, quiet
// and signalling, with and without a payload, and how to show an amount's bits in a message.

#include <bit>
#include <cstdint>
#include <limits>
#include <sstream>
#include <string>

namespace pokerhilfe::amount_bits {

inline double fromBits(std::uint64_t bits) {
  return std::bit_cast<double>(bits);
}

inline const double kQuietNan = fromBits(0x7FF8'0000'0000'0000);
inline const double kNegativeQuietNan = fromBits(0xFFF8'0000'0000'0000);
inline const double kNanWithPayload = fromBits(0x7FFC'0000'DEAD'BEEF);
inline const double kNegativeNanWithPayload = fromBits(0xFFF8'0000'0000'0001);
inline const double kSignalingNan = fromBits(0x7FF0'0000'0000'0001);
inline const double kNegativeSignalingNan = fromBits(0xFFF4'0000'0000'0000);
inline constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The bits in hexadecimal, for messages.
inline std::string bitsOf(double value) {
  std::ostringstream text;
  text << std::hex << std::bit_cast<std::uint64_t>(value);
  return text.str();
}

}  // namespace pokerhilfe::amount_bits
