#include "number/decimal_conversion.hpp"

#include <algorithm>

#include "number/big_unsigned.hpp"
#include "number/binary64.hpp"

namespace pokerhilfe {

namespace {

using binary64::kSignificandBits;
using binary64::kSmallestUnitExponent;

// A number whose leading digit stands for 10^309 or more is above the largest double, about
// 1.8 × 10^308; one whose leading digit stands for 10^-325 or less is below 10^-324, less than
// half the smallest subnormal double, about 4.9 × 10^-324, and rounds to zero.
//
// Within these powers, the largest whole number formed is below 2^1194: a numerator scaled to
// 53 bits more than its divisor of up to 10^343 (20 digits standing for 10^-324), which
// BigUnsigned holds.
constexpr std::int64_t kLargestLeadingPower = 308;
constexpr std::int64_t kSmallestLeadingPower = -324;

int decimalDigitCount(std::uint64_t value) {
  int count = 1;
  for (; value >= 10; value /= 10) ++count;
  return count;
}

}  // namespace

double decimalToDouble(bool negative, std::uint64_t digits, std::int64_t power) {
  const double zero = binary64::zero(negative);
  if (digits == 0) return zero;
  const std::int64_t leadingPower = power + decimalDigitCount(digits) - 1;
  if (leadingPower > kLargestLeadingPower) return binary64::infinity(negative);
  if (leadingPower < kSmallestLeadingPower) return zero;

  // The value as an exact fraction.
  BigUnsigned numerator(digits);
  BigUnsigned denominator(1);
  if (power >= 0) {
    numerator.multiplyByPowerOfTen(power);
  } else {
    denominator.multiplyByPowerOfTen(-power);
  }

  // The value is quotient × 2^exponent and a rest below one unit. With numbers of a and b bits,
  // their quotient lies between 2^(a-b-1) and 2^(a-b+1); so scaled by 2^exponent for the
  // exponent below, it lies from 2^52 up to, but not including, 2^54. In the subnormal range
  // the exponent stays at its smallest and the quotient has fewer bits.
  int exponent = std::max(numerator.bitLength() - denominator.bitLength() - kSignificandBits,
                          kSmallestUnitExponent);
  if (exponent >= 0) {
    denominator.shiftLeft(exponent);
  } else {
    numerator.shiftLeft(-exponent);
  }
  std::uint64_t quotient = numerator.divideBy(denominator);  // numerator: the remainder

  // The rest against one half of a unit: -1 below, 0 exactly, 1 above.
  int restAgainstHalf = 0;
  if (quotient >> kSignificandBits != 0) {
    // One bit too many: the unit doubles, and the bit dropped decides the rest. Without it the
    // rest is below a half; with it, exactly a half when nothing else remained, above otherwise.
    const bool remainderIsZero = numerator.bitLength() == 0;
    restAgainstHalf = (quotient & 1) == 0 ? -1 : (remainderIsZero ? 0 : 1);
    quotient >>= 1;
    ++exponent;
  } else {
    // Twice the remainder against the divisor.
    numerator.shiftLeft(1);
    restAgainstHalf = compare(numerator, denominator);
  }

  // To nearest, and a tie to the even quotient.
  const bool roundUp = restAgainstHalf > 0 || (restAgainstHalf == 0 && (quotient & 1) != 0);
  const std::uint64_t significand = quotient + (roundUp ? 1 : 0);

  return binary64::pack(negative, significand, exponent);
}

}  // namespace pokerhilfe
