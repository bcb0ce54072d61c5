#pragma once
// Unsigned 128-bit integers from two 64-bit halves, for the exact product of two significands.
// Portable: no compiler's own 128-bit type.

#include <cstdint>

namespace pokerhilfe::wide {

struct Wide {
  std::uint64_t high = 0;
  std::uint64_t low = 0;
};

inline constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

// The exact product of two 64-bit numbers, from their 32-bit halves: each partial product fits
// 64 bits, and the middle column collects the carries of the lower one.
inline Wide multiply(std::uint64_t left, std::uint64_t right) {
  constexpr std::uint64_t kLowHalf = 0xFFFFFFFF;
  const std::uint64_t lowLow = (left & kLowHalf) * (right & kLowHalf);
  const std::uint64_t lowHigh = (left & kLowHalf) * (right >> 32);
  const std::uint64_t highLow = (left >> 32) * (right & kLowHalf);
  const std::uint64_t highHigh = (left >> 32) * (right >> 32);
  const std::uint64_t middle = (lowLow >> 32) + (lowHigh & kLowHalf) + (highLow & kLowHalf);
  return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
          (middle << 32) | (lowLow & kLowHalf)};
}

}  // namespace pokerhilfe::wide
