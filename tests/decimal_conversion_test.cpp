// The conversion of D × 10^P to the nearest double, on the numbers where it is hardest: ties,
// the borders of the normal and subnormal ranges and of infinity, and the largest numbers the
// conversion forms inside. The expected bits are those of a correctly rounding conversion.

#include "number/decimal_conversion.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ios>
#include <span>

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

// The long division's rare steps (number/big_unsigned.cpp): numbers whose division needs them,
// with the bits of Python's float() of the same decimal, which rounds correctly. The divisor
// 10^k has three limbs or more from k = 20 on. They were found by a search in Python's integers
// that follows the division step by step:
// - the add-back, and the estimate that the rest's third limb decides, at the first step:
//   decimals of 10 to 17 digits next to doubles whose last 32 bits are 0, where the rest of the
//   first step lies just below a multiple of the divisor;
// - the add-back at the last step: D × 10^-k with D solved from D × 2^s = -i (mod 5^k) for a
//   small i, so that the quotient lies just below a whole number;
// - the estimate of 2^32 or more, and its corrections by the second limb, among both.
const Case kRareStepsOfTheDivision[] = {
    {"add-back at the first step", false, 778928830896u, -58, 0x365C75CC00000000},
    {"add-back at the first step", false, 5783498612205u, -29, 0x3C90AB7800000000},
    {"add-back at the first step", false, 3757471192910919u, -99, 0x2E9D32B600000000},
    {"add-back at the first step, the third limb decides", false, 95870661805325455u, -32,
     0x3CD1454100000000},
    {"add-back at the last of three steps", false, 34634499227367u, -28, 0x3CEF322BFA913CF1},
    {"add-back at the last of three steps", false, 16224811533373319u, -28, 0x3D7C8B016999B9F7},
    {"add-back at the last of three steps, the third limb decides", false, 56368559591253345u, -28,
     0x3D98CA891D088CCE},
    {"add-back at the last step, the third limb decides", false, 3575320071397493u, -29,
     0x3D2420944969FA1B},
    {"add-back at the last step, the third limb decides", false, 10725960214192479u, -30,
     0x3D0827185818C5BA},
    {"add-back at the last step, the third limb decides", false, 53629801070962395u, -31,
     0x3CF827185818C5BA},
    {"the third limb decides the estimate", false, 9007207831948087u, -98, 0x2EE5DF5E00000000},
    {"the third limb decides the estimate, subnormal", false, 42439915822u, -324,
     0x0000000200000001},
    {"the third limb decides the estimate", false, 47051859179846266u, -138, 0x26BF1A9A00000000},
    {"an estimate of 2^32", false, 10059056880810278u, -256, 0x0E1AD45F00000000},
    {"an estimate of 2^32", false, 23656781422687345u, -24, 0x3E5966BA00000000},
    {"two corrections by the second limb", false, 7979318847u, -81, 0x312C324BFFFE02BE},
    {"corrections by the second limb at both steps", false, 4074065871400u, -98,
     0x2E3442E2FFFFFB75},
};

void expectNearestDoubles(std::span<const Case> cases) {
  for (const Case& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(decimalToDouble(row.negative, row.digits, row.power)),
              row.expectedBits)
        << std::hex << "0x" << row.expectedBits;
  }
}

TEST(DecimalToDouble, GivesTheNearestDoubleTiesToEven) {
  expectNearestDoubles(kCases);
}

TEST(DecimalToDouble, TheRareStepsOfTheDivisionGiveTheNearestDouble) {
  expectNearestDoubles(kRareStepsOfTheDivision);
}

}  // namespace
}  // namespace pokerhilfe
