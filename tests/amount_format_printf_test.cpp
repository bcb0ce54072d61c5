// formatAmount against the C library's printf("%.6g"), which rounds the exact binary value to
// six digits as well: a million random bit patterns and the places where rounding is hardest.
// glibc's printf is exact, so this runs where the tests are built for this machine.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <string_view>

#include "number/amount_format.hpp"
#include "tests/amount_bits.hpp"

namespace pokerhilfe {
namespace {

using namespace amount_bits;

std::string printfText(double amount) {
  char text[64];
  const int size = std::snprintf(text, sizeof text, "%.6g", amount);
  return std::string(text, static_cast<std::size_t>(size));
}

// Collects the amounts on which the two disagree; a handful of them is enough to show a fault.
class Comparison {
 public:
  void check(double amount) {
    ++checked_;
    const std::string expected = expectedText(amount);
    const AmountText text = formatAmount(amount);
    const std::string_view actual = text.view();
    if (actual == expected) return;
    if (++mismatches_ <= 20) {
      examples_ << "\n  0x" << bitsOf(amount) << ": ours '" << actual << "', printf '" << expected
                << "'";
    }
  }

  void checkWithNeighbours(double amount) {
    check(std::nextafter(amount, -kInfinity));
    check(amount);
    check(std::nextafter(amount, kInfinity));
  }

  void expectNoMismatch() const {
    EXPECT_GT(checked_, 0);
    EXPECT_EQ(mismatches_, 0) << "of " << checked_ << " amounts, for example:" << examples_.str();
  }

 private:
  // Ours differs from printf in one place only: a negative zero has no sign.
  static std::string expectedText(double amount) {
    if (amount == 0) return "0";
    return printfText(amount);
  }

  long checked_ = 0;
  long mismatches_ = 0;
  std::ostringstream examples_;
};

// NaN texts are the C library's own choice; glibc writes "nan" and "-nan", as we do. Elsewhere
// the comparison keeps to the values with digits and the infinities.
bool printfAgreesOnNan() {
#if defined(__GLIBC__)
  return true;
#else
  return false;
#endif
}

TEST(AmountFormatAgainstPrintf, RandomBitPatterns) {
  std::mt19937_64 random(20240601);
  Comparison comparison;
  for (int i = 0; i < 1'000'000; ++i) {
    const double amount = fromBits(random());
    if (std::isnan(amount) && !printfAgreesOnNan()) continue;
    comparison.check(amount);
  }
  comparison.expectNoMismatch();
}

// k + 0.5 lies exactly half-way between two six-digit results; its neighbours lie one unit of the
// last binary place to either side and must round away from the tie.
TEST(AmountFormatAgainstPrintf, HalfWayPointsOfSixDigitIntegersAndTheirNeighbours) {
  Comparison comparison;
  for (int whole = 100000; whole <= 999999; ++whole) {
    comparison.checkWithNeighbours(whole + 0.5);
  }
  comparison.check(-100000.5);
  comparison.check(-100001.5);
  comparison.expectNoMismatch();
}

// The doubles nearest to d.ddddd5 × 10^e, over the whole exponent range: only rarely exactly a
// tie, but always within a few units of the last binary place of one.
TEST(AmountFormatAgainstPrintf, DecimalHalfWayPointsAcrossTheExponentRange) {
  std::mt19937_64 random(77);
  std::uniform_int_distribution<int> sixDigits(100000, 999999);
  Comparison comparison;
  for (int exponent = -324; exponent <= 308; ++exponent) {
    for (int i = 0; i < 200; ++i) {
      const int digits = sixDigits(random);
      char decimal[40];
      std::snprintf(decimal, sizeof decimal, "%d.%05d5e%d", digits / 100000, digits % 100000,
                    exponent);
      const double amount = std::strtod(decimal, nullptr);
      comparison.checkWithNeighbours(amount);
      comparison.check(-amount);
    }
  }
  comparison.expectNoMismatch();
}

// Where rounding carries into a seventh digit (9.999995 × 10^e) and where the notation changes
// (the powers of ten, among them 0.0001, 0.00001 and 1000000): a walk over the doubles close by.
TEST(AmountFormatAgainstPrintf, AroundCarriesAndPowersOfTen) {
  Comparison comparison;
  for (int exponent = -324; exponent <= 308; ++exponent) {
    for (const char* mantissa : {"9.999995", "1"}) {
      const std::string decimal = mantissa + std::string("e") + std::to_string(exponent);
      const double centre = std::strtod(decimal.c_str(), nullptr);
      double below = centre;
      double above = centre;
      for (int step = 0; step < 64; ++step) {
        comparison.check(below);
        comparison.check(above);
        comparison.check(-above);
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, kInfinity);
      }
    }
  }
  for (const double boundary : {999999.5, 9.999995, 99999.95, 0.0001, 0.00001, 0.000099999950,
                                0.0000099999950, 1e6, 1e21, 1e-5}) {
    comparison.checkWithNeighbours(boundary);
  }
  comparison.expectNoMismatch();
}

TEST(AmountFormatAgainstPrintf, ValuesWithoutDigits) {
  Comparison comparison;
  comparison.check(kInfinity);
  comparison.check(-kInfinity);
  comparison.check(std::numeric_limits<double>::max());
  comparison.check(std::numeric_limits<double>::denorm_min());
  comparison.expectNoMismatch();
#if defined(__GLIBC__)
  for (const double nan : {kQuietNan, kNanWithPayload, kSignalingNan, kNegativeQuietNan,
                           kNegativeNanWithPayload, kNegativeSignalingNan}) {
    SCOPED_TRACE("bits 0x" + bitsOf(nan));
    EXPECT_EQ(formatAmount(nan).view(), printfText(nan));
  }
  EXPECT_EQ(printfText(kNegativeQuietNan), "-nan");
#endif
}

TEST(AmountFormatAgainstPrintf, NegativeZeroIsTheOneDifference) {
  EXPECT_EQ(printfText(-0.0), "-0");
  EXPECT_EQ(formatAmount(-0.0).view(), "0");
}

}  // namespace
}  // namespace pokerhilfe
