#include "number/amount_format.hpp"

#include <bit>
#include <cstdint>

#include "number/big_unsigned.hpp"
#include "number/binary64.hpp"

namespace pokerhilfe {

namespace {

constexpr int kSignificantDigits = 6;
constexpr std::uint64_t kSmallestOfSixDigits = 100'000;
constexpr std::uint64_t kSmallestOfSevenDigits = 1'000'000;

// An amount's magnitude rounded to six significant digits: digits × 10^(exponent - 5), the
// digits from 10^5 to 10^6 - 1, so that `exponent` is the decimal exponent of the first one.
struct SixDigits {
  std::uint64_t digits = 0;
  int exponent = 0;
};

// value × 10^(5 - exponent) as its whole part and the rest against one half: -1 below, 0
// exactly, 1 above. Exact, in whole numbers: value is units × 2^k, so the product is a
// fraction whose numerator and denominator take a power of two and a power of ten each.
//
// The largest numbers formed: for the smallest subnormal, 10^329 (an exponent of -324) times up
// to 2^52 units, below 2^1146; for the largest double, 2^1024 over 10^303. Both fit BigUnsigned.
struct Scaled {
  std::uint64_t whole = 0;
  int restAgainstHalf = 0;
  bool restIsZero = false;
};

Scaled scaled(binary64::Units value, int exponent) {
  BigUnsigned numerator(value.units);
  BigUnsigned denominator(1);
  if (value.exponent >= 0) {
    numerator.shiftLeft(value.exponent);
  } else {
    denominator.shiftLeft(-value.exponent);
  }
  const int power = kSignificantDigits - 1 - exponent;
  if (power >= 0) {
    numerator.multiplyByPowerOfTen(power);
  } else {
    denominator.multiplyByPowerOfTen(-power);
  }
  const std::uint64_t whole = numerator.divideBy(denominator);  // numerator: the rest
  const bool restIsZero = numerator.bitLength() == 0;
  numerator.shiftLeft(1);
  return {whole, compare(numerator, denominator), restIsZero};
}

// The same value scaled by one power of ten less, a tenth of it: the last digit of the whole
// part goes into the rest, in front of the old rest r (0 <= r < 1). The new rest is
// (digit + r) / 10, which against one half is digit + r against 5: below for a digit below 5,
// above for one above 5, and for a 5 exactly half where r is 0 and above otherwise. No
// big-number work: a second scaling by a power of ten would cost as much as the first.
Scaled tenthOf(Scaled six) {
  const auto digit = static_cast<int>(six.whole % 10);
  int restAgainstHalf = digit < 5 ? -1 : 1;
  if (digit == 5 && six.restIsZero) restAgainstHalf = 0;
  return {six.whole / 10, restAgainstHalf, digit == 0 && six.restIsZero};
}

// The decimal exponent of the value's first digit, estimated from its binary one: with
// 2^b <= value < 2^(b+1), the exponent is floor(b × log10(2)) or one more. 78913 / 2^18 lies
// within 10^-6 of log10(2), so for |b| below 1100 the product is off by less than 0.001, and
// the estimate by at most one more: the search below starts at most two places away. (The
// shift of a negative number rounds towards minus infinity.)
int estimatedExponent(binary64::Units value) {
  const int b = static_cast<int>(std::bit_width(value.units)) - 1 + value.exponent;
  constexpr int kLog10Of2Times2To18 = 78913;
  return (b * kLog10Of2Times2To18) >> 18;
}

SixDigits roundedToSixDigits(binary64::Units value) {
  int exponent = estimatedExponent(value);
  Scaled six = scaled(value, exponent);
  // Fewer than six digits before the point: the first digit stands lower. More: higher, and
  // the estimate was low, which it is for about half of all values.
  while (six.whole < kSmallestOfSixDigits) six = scaled(value, --exponent);
  for (; six.whole >= kSmallestOfSevenDigits; ++exponent) six = tenthOf(six);
  // To nearest, and a tie to the even last digit.
  const bool roundUp = six.restAgainstHalf > 0 || (six.restAgainstHalf == 0 && six.whole % 2 != 0);
  std::uint64_t digits = six.whole + (roundUp ? 1 : 0);
  if (digits == kSmallestOfSevenDigits) {  // 999999.5 rounds to 1000000: one place up
    digits = kSmallestOfSixDigits;
    ++exponent;
  }
  return {digits, exponent};
}

class TextBuilder {
 public:
  void put(char c) { text_.chars[text_.size++] = c; }
  void put(const char* first, const char* last) {
    for (; first != last; ++first) put(*first);
  }
  void putZeros(int count) {
    for (; count > 0; --count) put('0');
  }
  const AmountText& text() const { return text_; }

 private:
  AmountText text_;
};

// The notation of six digits: exponent notation below 10^-4 and from 10^6 on, plain otherwise;
// no trailing zero after a decimal point, and no point at the end.
AmountText textOf(bool negative, SixDigits six) {
  char digits[kSignificantDigits];
  for (int i = kSignificantDigits; i-- > 0; six.digits /= 10) {
    digits[i] = static_cast<char>('0' + six.digits % 10);
  }
  int count = kSignificantDigits;
  while (count > 1 && digits[count - 1] == '0') --count;
  const char* const end = digits + count;

  TextBuilder text;
  if (negative) text.put('-');
  const int exponent = six.exponent;
  if (exponent < -4 || exponent >= kSignificantDigits) {
    // d1, then "." and the other digits, then "e", the sign and at least two exponent digits.
    text.put(digits[0]);
    if (count > 1) {
      text.put('.');
      text.put(digits + 1, end);
    }
    text.put('e');
    text.put(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude >= 100) text.put(static_cast<char>('0' + magnitude / 100));
    text.put(static_cast<char>('0' + magnitude / 10 % 10));
    text.put(static_cast<char>('0' + magnitude % 10));
  } else if (exponent >= 0) {
    // The first exponent + 1 digits, zeros where there are fewer, then the rest after a ".".
    const int whole = exponent + 1;
    text.put(digits, digits + (count < whole ? count : whole));
    text.putZeros(whole - count);
    if (count > whole) {
      text.put('.');
      text.put(digits + whole, end);
    }
  } else {
    text.put('0');
    text.put('.');
    text.putZeros(-exponent - 1);
    text.put(digits, end);
  }
  return text.text();
}

AmountText fixedText(std::string_view literal) {
  TextBuilder text;
  text.put(literal.data(), literal.data() + literal.size());
  return text.text();
}

}  // namespace

// The digits are worked out in whole numbers from the exact binary value, rounded to the
// nearest, ties to even: what printf's "%.6g" writes on an exact C library, and on every
// compiler, processor and library alike. Three things printf does otherwise: a negative zero is
// written without its sign, and infinities and NaNs get fixed texts, with the sign bit of a NaN
// shown.
AmountText formatAmount(double amount) {
  // The kind of the amount, told by its bits alone: formatting leaves the floating-point unit as
  // it found it, and a comparison would raise flags ("invalid" for a signalling NaN).
  const std::uint64_t magnitude = binary64::magnitudeBits(amount);
  const bool negative = binary64::isNegative(amount);
  if (magnitude > binary64::kInfinityBits) return fixedText(negative ? "-nan" : "nan");
  if (magnitude == binary64::kInfinityBits) return fixedText(negative ? "-inf" : "inf");
  if (magnitude == 0) return fixedText("0");
  return textOf(negative, roundedToSixDigits(binary64::unitsOf(amount)));
}

}  // namespace pokerhilfe
