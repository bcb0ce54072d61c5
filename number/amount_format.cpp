#include "number/amount_format.hpp"

#include <charconv>
#include <cstdint>
#include <system_error>

#include "number/binary64.hpp"

namespace pokerhilfe {

namespace {

constexpr int kSignificantDigits = 6;

AmountText textOf(std::string_view literal) {
  AmountText text;
  literal.copy(text.chars.data(), literal.size());
  text.size = literal.size();
  return text;
}

}  // namespace

// std::to_chars in general notation with a precision rounds the exact binary value to the
// nearest, ties to even, and writes what printf's "%.6g" writes. Three things are ours: a
// negative zero is written without its sign, and infinities and NaNs get fixed texts, with the
// sign bit of a NaN shown.
AmountText formatAmount(double amount) {
  // The kind of the amount, told by its bits alone: formatting leaves the floating-point unit as
  // it found it, and a comparison would raise flags ("invalid" for a signalling NaN).
  const std::uint64_t magnitude = binary64::magnitudeBits(amount);
  const bool negative = binary64::isNegative(amount);
  if (magnitude > binary64::kInfinityBits) return textOf(negative ? "-nan" : "nan");
  if (magnitude == binary64::kInfinityBits) return textOf(negative ? "-inf" : "inf");
  if (magnitude == 0) return textOf("0");

  AmountText text;
  char* const first = text.chars.data();
  const std::to_chars_result result = std::to_chars(first, first + text.chars.size(), amount,
                                                    std::chars_format::general, kSignificantDigits);
  // Cannot fail: no finite double needs more than 13 characters in this notation.
  text.size = result.ec == std::errc{} ? static_cast<std::size_t>(result.ptr - first) : 0;
  return text;
}

}  // namespace pokerhilfe
