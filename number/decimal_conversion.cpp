#include "number/decimal_conversion.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>

#include "number/binary64.hpp"

namespace pokerhilfe {

namespace {

using binary64::kSignificandBits;
using binary64::kSmallestUnitExponent;

// A number whose leading digit stands for 10^309 or more is above the largest double, about
// 1.8 × 10^308; one whose leading digit stands for 10^-325 or less is below 10^-324, less than
// half the smallest subnormal double, about 4.9 × 10^-324, and rounds to zero.
constexpr std::int64_t kLargestLeadingPower = 308;
constexpr std::int64_t kSmallestLeadingPower = -324;

// An unsigned whole number of up to 1280 bits, least significant 32 bits first; only the limbs
// up to the highest one that is not 0 are in use, so that the small numbers of everyday amounts
// cost a few steps. Within the leading powers above, the largest number formed is below
// 2^1194: 10^343, the divisor of 20 digits standing for 10^-324, shifted left by 53 places in
// the division. So nothing ever grows beyond the limbs there are.
class BigUnsigned {
 public:
  explicit BigUnsigned(std::uint64_t value) {
    limbs_[0] = static_cast<std::uint32_t>(value);
    limbs_[1] = static_cast<std::uint32_t>(value >> 32);
    used_ = 2;
    trim();
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < used_; ++i) {
      const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_[used_++] = static_cast<std::uint32_t>(carry);
  }

  void shiftLeft(int bits) {
    if (used_ == 0) return;
    const auto whole = static_cast<std::size_t>(bits / 32);
    const int part = bits % 32;
    used_ += whole + 1;
    for (std::size_t i = used_; i-- > 0;) {
      std::uint32_t limb = 0;
      if (i >= whole) {
        limb = limbs_[i - whole] << part;
        if (part != 0 && i > whole) limb |= limbs_[i - whole - 1] >> (32 - part);
      }
      limbs_[i] = limb;
    }
    trim();
  }

  // For this >= other.
  void subtract(const BigUnsigned& other) {
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < used_; ++i) {
      const std::uint64_t difference = std::uint64_t{limbs_[i]} - other.limbs_[i] - borrow;
      limbs_[i] = static_cast<std::uint32_t>(difference);
      borrow = (difference >> 32) & 1;  // the wrapped difference has its upper half set
    }
    trim();
  }

  // The number of bits up to the highest one set; 0 for 0.
  int bitLength() const {
    if (used_ == 0) return 0;
    return static_cast<int>(used_ * 32) - std::countl_zero(limbs_[used_ - 1]);
  }

  // -1, 0 or 1 as left is less than, equal to or greater than right.
  friend int compare(const BigUnsigned& left, const BigUnsigned& right) {
    if (left.used_ != right.used_) return left.used_ < right.used_ ? -1 : 1;
    for (std::size_t i = left.used_; i-- > 0;) {
      if (left.limbs_[i] != right.limbs_[i]) return left.limbs_[i] < right.limbs_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  void trim() {
    while (used_ > 0 && limbs_[used_ - 1] == 0) --used_;
  }

  // Every limb from used_ on is 0, which is what the operations above rely on.
  std::array<std::uint32_t, 40> limbs_{};
  std::size_t used_ = 0;
};

void multiplyByPowerOfTen(BigUnsigned& value, std::int64_t exponent) {
  constexpr std::uint32_t kTenToTheNinth = 1'000'000'000;
  for (; exponent >= 9; exponent -= 9) value.multiply(kTenToTheNinth);
  std::uint32_t rest = 1;
  for (; exponent > 0; --exponent) rest *= 10;
  value.multiply(rest);
}

int decimalDigitCount(std::uint64_t value) {
  int count = 1;
  for (; value >= 10; value /= 10) ++count;
  return count;
}

// The whole part of numerator / (denominator × 2^exponent), which must be below 2^54, and how
// the part left over compares with one half: -1 below, 0 exactly, 1 above.
struct ScaledQuotient {
  std::uint64_t whole = 0;
  int restAgainstHalf = 0;
};

ScaledQuotient divide(BigUnsigned numerator, BigUnsigned denominator, int exponent) {
  if (exponent >= 0) {
    denominator.shiftLeft(exponent);
  } else {
    numerator.shiftLeft(-exponent);
  }
  // Long division in binary, one bit of the quotient at a time; the numerator becomes the
  // remainder.
  ScaledQuotient quotient;
  for (int bit = kSignificandBits; bit >= 0; --bit) {
    BigUnsigned shifted = denominator;
    shifted.shiftLeft(bit);
    if (compare(numerator, shifted) >= 0) {
      numerator.subtract(shifted);
      quotient.whole |= std::uint64_t{1} << bit;
    }
  }
  numerator.shiftLeft(1);  // twice the remainder against the divisor: the rest against a half
  quotient.restAgainstHalf = compare(numerator, denominator);
  return quotient;
}

}  // namespace

double decimalToDouble(bool negative, std::uint64_t digits, std::int64_t power) {
  const double zero = binary64::pack(negative, 0, kSmallestUnitExponent);
  if (digits == 0) return zero;
  const std::int64_t leadingPower = power + decimalDigitCount(digits) - 1;
  if (leadingPower > kLargestLeadingPower) return binary64::infinity(negative);
  if (leadingPower < kSmallestLeadingPower) return zero;

  // The value as an exact fraction.
  BigUnsigned numerator(digits);
  BigUnsigned denominator(1);
  if (power >= 0) {
    multiplyByPowerOfTen(numerator, power);
  } else {
    multiplyByPowerOfTen(denominator, -power);
  }

  // The value is about quotient × 2^exponent, with a quotient of 53 bits: from 2^52 up to, but
  // not including, 2^54 for the exponent guessed from the lengths, one bit too many in half of
  // the cases, which the next exponent takes back. In the subnormal range the exponent stays
  // at its smallest and the quotient has fewer bits.
  int exponent = std::max(numerator.bitLength() - denominator.bitLength() - kSignificandBits,
                          kSmallestUnitExponent);
  ScaledQuotient quotient = divide(numerator, denominator, exponent);
  if (quotient.whole >> kSignificandBits != 0)
    quotient = divide(numerator, denominator, ++exponent);

  // To nearest, and a tie to the even quotient.
  const bool roundUp =
      quotient.restAgainstHalf > 0 || (quotient.restAgainstHalf == 0 && (quotient.whole & 1) != 0);
  const std::uint64_t significand = quotient.whole + (roundUp ? 1 : 0);

  return binary64::pack(negative, significand, exponent);
}

}  // namespace pokerhilfe
