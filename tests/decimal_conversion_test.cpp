// The conversion of D × 10^P to the nearest double, on the numbers where it is hardest: ties,
// the borders of the normal and subnormal ranges and of infinity, and the largest numbers the
// conversion forms inside. The expected bits are those of a correctly rounding conversion.

#include "number/decimal_conversion.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ios>

namespace pokerhilfe {
namespace {

struct Case {
  const char* what;
  bool negative;
  std::uint64_t digits;
  std::int64_t power;
  std::uint64_t expectedBits;
};

constexpr std::int64_t kFarBeyond = std::int64_t{1} << 60;

const Case kCases[] = {
    {"one", false, 1u, 0, 0x3FF0000000000000},
    {"0.1", false, 1u, -1, 0x3FB999999999999A},
    {"2.5", false, 25u, -1, 0x4004000000000000},
    {"0.00123", false, 123u, -5, 0x3F5426FE718A86D7},
    {"10^22, the largest power of ten that is a double", false, 1u, 22, 0x4480F0CF064DD592},
    {"10^23, between two doubles", false, 1u, 23, 0x44B52D02C7E14AF6},
    {"2^53 + 1: a tie, to the even 2^53", false, 9007199254740993u, 0, 0x4340000000000000},
    {"2^53 + 3: a tie, to the even 2^53 + 4", false, 9007199254740995u, 0, 0x4340000000000002},
    {"2^64 - 1, twenty digits", false, 18446744073709551615u, 0, 0x43F0000000000000},
    {"25003625 × 10^19, which a rounding to 64 bits first puts one below", false, 25003625u, 19,
     0x4569DA6788B85F6B},

    // The border to infinity: the largest double, the half-way point to 2^1024 beyond it.
    {"the largest double", false, 17976931348623157u, 292, 0x7FEFFFFFFFFFFFFF},
    {"just below half-way to 2^1024: the largest double", false, 17976931348623158u, 292,
     0x7FEFFFFFFFFFFFFF},
    {"above half-way to 2^1024: infinity", false, 17976931348623159u, 292, 0x7FF0000000000000},
    {"10^308", false, 1u, 308, 0x7FE1CCF385EBC8A0},
    {"17 nines × 10^291", false, 99999999999999999u, 291, 0x7FE1CCF385EBC8A0},
    {"twenty digits × 10^288", false, 18446744073709551615u, 288, 0x7FBA44DF832B8D46},
    {"twenty digits × 10^289: beyond the largest double", false, 18446744073709551615u, 289,
     0x7FF0000000000000},
    {"10^309: beyond the largest double", false, 1u, 309, 0x7FF0000000000000},

    // The border between normal and subnormal doubles.
    {"the smallest normal double", false, 22250738585072014u, -324, 0x0010000000000000},
    {"just below it: the largest subnormal", false, 22250738585072011u, -324, 0x000FFFFFFFFFFFFF},
    {"between the two, nearer the smallest normal", false, 22250738585072012u, -324,
     0x0010000000000000},

    // The bottom of the subnormals: the smallest one is about 4.94 × 10^-324.
    {"the smallest subnormal", false, 49406564584124654u, -340, 0x0000000000000001},
    {"just above half the smallest subnormal: up to it", false, 24703282292062328u, -340,
     0x0000000000000001},
    {"just below half the smallest subnormal: zero", false, 24703282292062327u, -340,
     0x0000000000000000},
    {"3 × 10^-324: the smallest subnormal", false, 3u, -324, 0x0000000000000001},
    {"10^-324: zero", false, 1u, -324, 0x0000000000000000},
    {"17 nines × 10^-341, just below 10^-324: zero", false, 99999999999999999u, -341,
     0x0000000000000000},
    {"twenty digits × 10^-342: four units of the smallest subnormal", false, 18446744073709551615u,
     -342, 0x0000000000000004},
    {"twenty digits × 10^-343, the largest divisor: zero", false, 18446744073709551615u, -343,
     0x0000000000000000},
    {"10^-325: zero", false, 1u, -325, 0x0000000000000000},

    // Signs, zeros and powers far outside.
    {"a negative amount", true, 25u, -1, 0xC004000000000000},
    {"no digits, negative: a negative zero", true, 0u, 5, 0x8000000000000000},
    {"no digits with a huge power: zero", false, 0u, kFarBeyond, 0x0000000000000000},
    {"negative beyond the largest double", true, 1u, 309, 0xFFF0000000000000},
    {"negative below the smallest subnormal", true, 1u, -325, 0x8000000000000000},
    {"a power far beyond every double", false, 1u, kFarBeyond, 0x7FF0000000000000},
    {"a power far below every double", false, 1u, -kFarBeyond, 0x0000000000000000},
};

TEST(DecimalToDouble, GivesTheNearestDoubleTiesToEven) {
  for (const Case& row : kCases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(decimalToDouble(row.negative, row.digits, row.power)),
              row.expectedBits)
        << std::hex << "0x" << row.expectedBits;
  }
}

}  // namespace
}  // namespace pokerhilfe
