#pragma once
// The IEEE 754 binary64 format, the double, defined once: its fields, and the one packing of a
// rounded significand and its exponent into the bits of a double.
//
// A finite double is a whole number of units of 2^exponent, its "unit exponent": a normal one
// has 53 bits of units, from 2^52 up to 2^53 - 1, and a unit exponent from -1074 to 971 (so it
// lies below 2^1024); a subnormal one has fewer than 53 bits at the smallest unit exponent,
// -1074. The bits hold a sign bit, an 11-bit exponent field (0 for a subnormal or zero, 0x7FF
// for an infinity or a NaN) and the 52 bits of the units below 2^52, the fraction field.

#include <bit>
#include <cstdint>

namespace pokerhilfe::binary64 {

inline constexpr int kFractionBits = 52;
inline constexpr int kSignificandBits = kFractionBits + 1;
inline constexpr int kExponentBias = 1023;
inline constexpr int kSmallestUnitExponent = 1 - kExponentBias - kFractionBits;  // -1074
inline constexpr int kLargestUnitExponent = kExponentBias - kFractionBits;       // 971

inline constexpr std::uint64_t kSignBit = std::uint64_t{1} << 63;
inline constexpr std::uint64_t kImplicitBit = std::uint64_t{1} << kFractionBits;
inline constexpr std::uint64_t kFractionMask = kImplicitBit - 1;
inline constexpr std::uint64_t kInfinityBits = std::uint64_t{0x7FF} << kFractionBits;
// The highest fraction bit: set in a quiet NaN, clear in a signalling one.
inline constexpr std::uint64_t kQuietBit = kImplicitBit >> 1;

constexpr std::uint64_t signBits(bool negative) {
  return negative ? kSignBit : 0;
}

constexpr bool isNegative(double value) {
  return (std::bit_cast<std::uint64_t>(value) & kSignBit) != 0;
}

// The bits without the sign: 0 for a zero, kInfinityBits for an infinity, more for a NaN. Told
// by the bits alone, without a floating-point comparison, which would raise flags of its own.
constexpr std::uint64_t magnitudeBits(double value) {
  return std::bit_cast<std::uint64_t>(value) & ~kSignBit;
}

constexpr double zero(bool negative) {
  return std::bit_cast<double>(signBits(negative));
}

constexpr double infinity(bool negative) {
  return std::bit_cast<double>(signBits(negative) | kInfinityBits);
}

// A finite double's magnitude as units × 2^exponent.
struct Units {
  std::uint64_t units = 0;
  int exponent = 0;
};

constexpr Units unitsOf(double finite) {
  const std::uint64_t magnitude = magnitudeBits(finite);
  const auto field = static_cast<int>(magnitude >> kFractionBits);
  const std::uint64_t fraction = magnitude & kFractionMask;
  if (field == 0) return {fraction, kSmallestUnitExponent};
  return {fraction | kImplicitBit, field - kExponentBias - kFractionBits};
}

// The double `units` × 2^`exponent` with the sign, from a significand already rounded to fit:
// `units` at most 2^53, and at least 2^52 unless `exponent` is the smallest, -1074. An exponent
// above the largest gives an infinity.
//
// A normal double's exponent field is exponent + 1075 and its fraction field units - 2^52: the
// sum below holds both. A subnormal one, at the smallest exponent, has the field 0 and the units
// as its fraction: the same sum. So units rounded up to 2^53 carry into the next exponent by
// themselves, subnormal units rounded up to 2^52 into the smallest normal double, and units of
// 2^53 at the largest exponent into the bits of infinity.
constexpr double pack(bool negative, std::uint64_t units, std::int64_t exponent) {
  if (exponent > kLargestUnitExponent) return infinity(negative);
  const auto field = static_cast<std::uint64_t>(exponent - kSmallestUnitExponent);
  return std::bit_cast<double>(signBits(negative) | ((field << kFractionBits) + units));
}

}  // namespace pokerhilfe::binary64
