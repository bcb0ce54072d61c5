// The one packing of a rounded significand into a double: every border where the units carry
// into the exponent field, and the sign.

#include "number/binary64.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>

namespace pokerhilfe::binary64 {
namespace {

// The units at which a normal significand starts: 2^52 units at exponent -52 make exactly one, as
// the "one" case checks.
constexpr std::uint64_t kTwoTo52 = std::uint64_t{1} << 52;
// One past the largest significand; the cases show that packing it carries into the next exponent,
// or past the largest into infinity.
constexpr std::uint64_t kTwoTo53 = std::uint64_t{1} << 53;

TEST(Binary64, PackCarriesAcrossEveryBorder) {
  const struct {
    const char* name;
    bool negative;
    std::uint64_t units;
    std::int64_t exponent;
    // The expected IEEE 754 bit pattern of units × 2^exponent with the given sign: for example
    // (2^53 - 1) × 2^971 is the largest finite double, and 2^52 × 2^972 = 2^1024 is already
    // infinity.
    std::uint64_t bits;
  } cases[] = {
      {"zero", false, 0, -1074, 0},
      {"negative zero", true, 0, -1074, 0x8000000000000000},
      {"smallest subnormal", false, 1, -1074, 0x0000000000000001},
      {"negative smallest subnormal", true, 1, -1074, 0x8000000000000001},
      {"largest subnormal", false, kTwoTo52 - 1, -1074, 0x000FFFFFFFFFFFFF},
      {"largest subnormal carried into the smallest normal", false, kTwoTo52, -1074,
       0x0010000000000000},
      {"one", false, kTwoTo52, -52, 0x3FF0000000000000},
      {"below two", false, kTwoTo53 - 1, -52, 0x3FFFFFFFFFFFFFFF},
      {"carried into the next binade: two", false, kTwoTo53, -52, 0x4000000000000000},
      {"largest finite", false, kTwoTo53 - 1, 971, 0x7FEFFFFFFFFFFFFF},
      {"carried past the largest: infinity", false, kTwoTo53, 971, 0x7FF0000000000000},
      {"negative, carried past the largest", true, kTwoTo53, 971, 0xFFF0000000000000},
      {"beyond the largest exponent", false, kTwoTo52, 972, 0x7FF0000000000000},
      {"far beyond it", true, kTwoTo52, std::int64_t{1} << 40, 0xFFF0000000000000},
  };
  for (const auto& entry : cases) {
    // Comparing bit patterns instead of doubles tells negative zero from zero, which == would take
    // as equal.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(pack(entry.negative, entry.units, entry.exponent)),
              entry.bits)
        << entry.name;
  }
}

TEST(Binary64, UnitsOfAFiniteDoublePackBackToIt) {
  for (const double value :
       {1.0, 0.1, 2.5e-310, std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::min(), std::numeric_limits<double>::max(), -123.456}) {
    // The units and exponent, with the sign from isNegative, must pack back to exactly the same
    // bits, subnormals included.
    const Units units = unitsOf(value);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(pack(isNegative(value), units.units, units.exponent)),
              std::bit_cast<std::uint64_t>(value))
        << value;
  }
  // 1.0 is 2^52 × 2^-52, and the smallest subnormal is 1 × 2^-1074.
  EXPECT_EQ(unitsOf(1.0).units, kTwoTo52);
  EXPECT_EQ(unitsOf(1.0).exponent, -52);
  EXPECT_EQ(unitsOf(std::numeric_limits<double>::denorm_min()).units, 1u);
  EXPECT_EQ(unitsOf(std::numeric_limits<double>::denorm_min()).exponent, -1074);
}

}  // namespace
}  // namespace pokerhilfe::binary64
