#include "number/extended_float.hpp"

#include <algorithm>
#include <bit>
#include <utility>

#include "number/binary64.hpp"
#include "number/wide_integer.hpp"

namespace pokerhilfe {

namespace {

using wide::kTopBit;
using wide::Wide;

// A double's 53-bit significand stands in the top bits of a 64-bit one.
constexpr int kDroppedBits = 64 - binary64::kSignificandBits;

// The bits of the x87's default NaN, the "real indefinite", as a double.
constexpr std::uint64_t kDefaultNaNBits = 0xFFF8000000000000;

// `value` shifted right, every bit shifted out ORed into the lowest bit. The lowest bit lies
// far below the 64 bits that are kept, so the rounding still sees that something was there.
Wide shiftRightSticky(Wide value, std::int64_t shift) {
  if (shift == 0) return value;
  if (shift >= 128) return {0, (value.high | value.low) != 0 ? 1u : 0u};
  Wide result{};
  std::uint64_t lost = 0;
  if (shift >= 64) {
    lost = value.low | (shift == 64 ? 0 : value.high << (128 - shift));
    result.low = shift == 64 ? value.high : value.high >> (shift - 64);
  } else {
    lost = value.low << (64 - shift);
    result.high = value.high >> shift;
    result.low = (value.low >> shift) | (value.high << (64 - shift));
  }
  if (lost != 0) result.low |= 1;
  return result;
}

// The upper 64 bits of `value` rounded to nearest, ties to even, by the lower 64 bits: above
// half of their range rounds up, exactly half rounds to the even result. Wraps to 0 when
// 2^64 - 1 rounds up.
std::uint64_t roundedUpperHalf(Wide value) {
  const bool roundUp = value.low > kTopBit || (value.low == kTopBit && (value.high & 1) != 0);
  return value.high + (roundUp ? 1 : 0);
}

}  // namespace

ExtendedFloat::ExtendedFloat(double value) : negative_(binary64::isNegative(value)) {
  const std::uint64_t magnitude = binary64::magnitudeBits(value);
  if (magnitude > binary64::kInfinityBits) {
    kind_ = Kind::NaN;
    significand_ = std::bit_cast<std::uint64_t>(value);
  } else if (magnitude == binary64::kInfinityBits) {
    kind_ = Kind::Infinity;
  } else if (magnitude == 0) {
    kind_ = Kind::Zero;
  } else {
    const binary64::Units units = binary64::unitsOf(value);
    const int shift = std::countl_zero(units.units);
    kind_ = Kind::Finite;
    significand_ = units.units << shift;
    exponent_ = units.exponent - shift;
  }
}

double ExtendedFloat::toDouble() const {
  switch (kind_) {
    case Kind::Zero:
      return binary64::zero(negative_);
    case Kind::Infinity:
      return binary64::infinity(negative_);
    case Kind::NaN:
      return std::bit_cast<double>(significand_ | binary64::kQuietBit);
    case Kind::Finite:
      break;
  }
  // The double's unit: 2^11 units of the significand for a normal result, so that 53 bits are
  // left, and never less than the smallest subnormal.
  const std::int64_t unitExponent = std::max(std::int64_t{exponent_} + kDroppedBits,
                                             std::int64_t{binary64::kSmallestUnitExponent});
  const std::uint64_t units =
      roundedUpperHalf(shiftRightSticky({significand_, 0}, unitExponent - exponent_));
  return binary64::pack(negative_, units, unitExponent);
}

ExtendedFloat ExtendedFloat::rounded(bool negative, std::int32_t exponent, std::uint64_t high,
                                     std::uint64_t low) {
  if (high == 0) {
    high = std::exchange(low, 0);
    exponent -= 64;
  }
  const int shift = std::countl_zero(high);
  if (shift != 0) {
    high = (high << shift) | (low >> (64 - shift));
    low <<= shift;
    exponent -= shift;
  }
  high = roundedUpperHalf({high, low});
  if (high == 0) {  // carried into a 65th bit
    high = kTopBit;
    ++exponent;
  }
  ExtendedFloat result(Kind::Finite, negative);
  result.significand_ = high;
  result.exponent_ = exponent;
  return result;
}

ExtendedFloat ExtendedFloat::invalidOperation() {
  ExtendedFloat result(Kind::NaN, true);
  result.significand_ = kDefaultNaNBits;
  return result;
}

ExtendedFloat ExtendedFloat::propagateNaN(ExtendedFloat left, ExtendedFloat right) {
  return left.kind_ == Kind::NaN ? left : right;
}

ExtendedFloat operator*(ExtendedFloat left, ExtendedFloat right) {
  using Kind = ExtendedFloat::Kind;
  const bool negative = left.negative_ != right.negative_;
  if (left.kind_ == Kind::NaN || right.kind_ == Kind::NaN) {
    return ExtendedFloat::propagateNaN(left, right);
  }
  if (left.kind_ == Kind::Infinity || right.kind_ == Kind::Infinity) {
    if (left.kind_ == Kind::Zero || right.kind_ == Kind::Zero) {
      return ExtendedFloat::invalidOperation();
    }
    return {Kind::Infinity, negative};
  }
  if (left.kind_ == Kind::Zero || right.kind_ == Kind::Zero) return {Kind::Zero, negative};

  const Wide product = wide::multiply(left.significand_, right.significand_);
  return ExtendedFloat::rounded(negative, left.exponent_ + right.exponent_ + 64, product.high,
                                product.low);
}

ExtendedFloat operator+(ExtendedFloat left, ExtendedFloat right) {
  using Kind = ExtendedFloat::Kind;
  if (left.kind_ == Kind::NaN || right.kind_ == Kind::NaN) {
    return ExtendedFloat::propagateNaN(left, right);
  }
  if (left.kind_ == Kind::Infinity || right.kind_ == Kind::Infinity) {
    if (left.kind_ == right.kind_ && left.negative_ != right.negative_) {
      return ExtendedFloat::invalidOperation();
    }
    return left.kind_ == Kind::Infinity ? left : right;
  }
  if (left.kind_ == Kind::Zero) {
    // +0 plus -0 is +0 when rounding to nearest; only two negative zeros give a negative zero.
    return right.kind_ == Kind::Zero ? ExtendedFloat(Kind::Zero, left.negative_ && right.negative_)
                                     : right;
  }
  if (right.kind_ == Kind::Zero) return left;

  // `larger` has the larger magnitude, so that a difference is never negative.
  ExtendedFloat larger = left;
  ExtendedFloat smaller = right;
  if (larger.exponent_ < smaller.exponent_ ||
      (larger.exponent_ == smaller.exponent_ && larger.significand_ < smaller.significand_)) {
    std::swap(larger, smaller);
  }
  // Both as 128-bit numbers in units of 2^(larger.exponent_ - 64).
  const Wide big{larger.significand_, 0};
  const Wide small = shiftRightSticky({smaller.significand_, 0},
                                      std::int64_t{larger.exponent_} - smaller.exponent_);
  std::int32_t exponent = larger.exponent_;

  if (larger.negative_ == smaller.negative_) {
    Wide sum{big.high + small.high, small.low};  // big.low is 0: no carry from the low half
    if (sum.high < big.high) {                   // carried out of 128 bits: keep the top 128 of 129
      sum = shiftRightSticky(sum, 1);
      sum.high |= kTopBit;
      ++exponent;
    }
    return ExtendedFloat::rounded(larger.negative_, exponent, sum.high, sum.low);
  }

  const Wide difference{big.high - small.high - (big.low < small.low ? 1 : 0), big.low - small.low};
  if (difference.high == 0 && difference.low == 0) {
    return {Kind::Zero, false};  // x - x is +0 when rounding to nearest
  }
  return ExtendedFloat::rounded(larger.negative_, exponent, difference.high, difference.low);
}

}  // namespace pokerhilfe
