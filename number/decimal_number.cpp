#include "number/decimal_number.hpp"

#include "number/decimal_conversion.hpp"

namespace pokerhilfe {

namespace {

// Even a stream of digits as long as any input can be moves the decimal point by less.
constexpr std::int64_t kPowerLimit = std::int64_t{1} << 60;

void movePower(std::int64_t& power, int step) {
  if (step > 0 && power < kPowerLimit) ++power;
  if (step < 0 && power > -kPowerLimit) --power;
}

}  // namespace

void DecimalNumber::keepDigit(char digit) {
  kept_ = kept_ * 10 + static_cast<std::uint64_t>(digit - '0');
  ++keptCount_;
}

void DecimalNumber::addIntegerDigit(char digit) {
  if (keptCount_ == 0 && digit == '0') return;
  if (keptCount_ < kKeptDigits) {
    keepDigit(digit);
  } else {
    movePower(power_, +1);  // a dropped digit before the point
  }
}

void DecimalNumber::addFractionDigit(char digit) {
  if (keptCount_ == kKeptDigits) return;  // a dropped digit after the point
  movePower(power_, -1);
  if (keptCount_ == 0 && digit == '0') return;
  keepDigit(digit);
}

void DecimalNumber::addExponentDigit(char digit) {
  if (exponent_ <= kExponentLimit) exponent_ = exponent_ * 10 + (digit - '0');
}

double DecimalNumber::value() const {
  if (exponent_ > kExponentLimit) {
    // The exponent decides the value by itself, as any power of ten far beyond the doubles
    // does: infinity upwards, zero downwards.
    return decimalToDouble(negative_, kept_, exponentNegative_ ? -kPowerLimit : kPowerLimit);
  }
  return decimalToDouble(negative_, kept_, power_ + (exponentNegative_ ? -exponent_ : exponent_));
}

}  // namespace pokerhilfe
