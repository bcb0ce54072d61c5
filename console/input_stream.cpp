#include "console/input_stream.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "number/decimal_number.hpp"

namespace pokerhilfe {

namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kEndOfFile = '\x1A';  // Ctrl+Z: the console's way to type the end of the input

bool isDigit(int byte) {
  return byte >= '0' && byte <= '9';
}

// Tab, line feed, vertical tab, form feed, carriage return and space; no byte above 0x7F.
bool isBlank(int byte) {
  return byte == ' ' || (byte >= '\t' && byte <= '\r');
}

}  // namespace

// Meeting the end of the input is what ends it for the console: from then on every take finds
// it at once.
int InputStream::peek() {
  if (next_ == size_ && !refill()) {
    ended_ = true;
    return kEnd;
  }
  return static_cast<unsigned char>(chunk_[next_]);
}

// Reads the next chunk: a Ctrl+Z and everything after it in the chunk are dropped, and
// so is every carriage return, so that a line end is the single line feed even when the
// carriage return and the line feed arrive in two reads. Once the system has reported the end,
// it is not asked again.
bool InputStream::refill() {
  while (!sourceExhausted_) {
    std::size_t size = source_.read(chunk_.data(), chunk_.size());
    if (size == 0) {
      sourceExhausted_ = true;
      break;
    }
    char* const first = chunk_.data();
    if (const void* endOfFile = std::memchr(first, kEndOfFile, size)) {
      size = static_cast<std::size_t>(static_cast<const char*>(endOfFile) - first);
      sourceExhausted_ = true;
    }
    // Most input has no carriage return at all; memchr finds that out fastest.
    if (std::memchr(first, kCarriageReturn, size) != nullptr) {
      size = static_cast<std::size_t>(std::remove(first, first + size, kCarriageReturn) - first);
    }
    size_ = size;
    next_ = 0;
    if (size_ > 0) return true;
  }
  return false;
}

bool InputStream::skipBlanks() {
  int byte = peek();
  while (isBlank(byte)) {
    take();
    byte = peek();
  }
  return byte != kEnd;
}

// A "+" or a "-" is taken where one stands next; true for a "-".
bool InputStream::takeNegativeSign() {
  const int byte = peek();
  if (byte != '+' && byte != '-') return false;
  take();
  return byte == '-';
}

// Takes every digit that stands next and hands each to `sink`; true when there was one.
template <typename DigitSink>
bool InputStream::takeDigits(DigitSink sink) {
  bool any = false;
  for (int byte = peek(); isDigit(byte); byte = peek()) {
    sink(static_cast<char>(byte));
    take();
    any = true;
  }
  return any;
}

InputStream::Outcome InputStream::takeWholeNumber(MenuChoice& value) {
  if (!skipBlanks()) return Outcome::End;
  constexpr std::uint64_t kLargest = std::numeric_limits<MenuChoice>::max();
  const bool negative = takeNegativeSign();
  std::uint64_t magnitude = 0;  // stops growing once above kLargest
  const bool anyDigit = takeDigits([&](char digit) {
    if (magnitude <= kLargest) magnitude = magnitude * 10 + static_cast<unsigned>(digit - '0');
  });
  if (!anyDigit) return failure();
  if (magnitude > kLargest) {
    value = static_cast<MenuChoice>(kLargest);
    return failure();
  }
  const auto whole = static_cast<MenuChoice>(magnitude);
  value = negative ? static_cast<MenuChoice>(0u - whole) : whole;
  return Outcome::Number;
}

InputStream::Outcome InputStream::takeDecimalNumber(double& value) {
  if (!skipBlanks()) return Outcome::End;
  DecimalNumber number;
  if (takeNegativeSign()) number.setNegative();
  bool anyDigit = takeDigits([&](char digit) { number.addIntegerDigit(digit); });
  if (peek() == '.') {
    take();
    anyDigit |= takeDigits([&](char digit) { number.addFractionDigit(digit); });
  }
  bool valid = anyDigit;
  if (anyDigit && (peek() == 'e' || peek() == 'E')) {
    take();
    if (takeNegativeSign()) number.setExponentNegative();
    // Without digits the exponent adds nothing to the value, but the number is not valid.
    valid = takeDigits([&](char digit) { number.addExponentDigit(digit); });
  }
  value = anyDigit ? number.value() : 0.0;
  return valid ? Outcome::Number : failure();
}

bool InputStream::takeByte() {
  if (peek() == kEnd) return false;
  take();
  return true;
}

bool InputStream::dropLine() {
  for (int byte = peek(); byte != kEnd; byte = peek()) {
    take();
    if (byte == '\n') return true;
  }
  return false;
}

}  // namespace pokerhilfe
