#pragma once
// Unsigned whole numbers of up to 1280 bits, with just what the exact conversions between
// decimal and binary numbers need: a product with a small factor or a power of ten, a shift to
// the left, a comparison, and a long division whose quotient fits 64 bits.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace pokerhilfe {

// Least significant 32 bits first; only the limbs up to the highest one that is not 0 are in
// use, so that the small numbers of everyday amounts cost a few steps.
//
// Every operation is exact for every number of up to kBits bits: products and shifts whose
// result has kBits bits or fewer, a division whose dividend and divisor have up to kLimbs limbs.
// The long division shifts both of its operands by fewer than 32 bits more, into one limb more
// than a number has (Limbs), so nothing it forms grows beyond its limbs. The conversions need
// far less: the largest number they form is below 2^1194 (decimal_conversion.cpp and
// amount_format.cpp say why).
//
// The operations check what they promise, in every build, at the cost of a comparison: the
// constructor from limbs (limbs beyond kLimbs that are not 0), multiply and
// multiplyByPowerOfTen (a product beyond kBits bits, a negative exponent), shiftLeft (a result
// beyond kBits bits, a negative shift) and divideBy (a divisor of 0, a quotient of 2^64 or
// more). Where a check fails, the operation writes why to standard error and stops the program
// (std::abort) at once, instead of writing past its limbs or giving a wrong number: a caller
// that asks for it has a fault to mend.
class BigUnsigned {
 public:
  static constexpr std::size_t kLimbs = 40;
  static constexpr int kBits = 32 * static_cast<int>(kLimbs);

  explicit BigUnsigned(std::uint64_t value);
  // From limbs, least significant first: the same number as any other way of making it. Limbs
  // beyond kLimbs must be 0.
  explicit BigUnsigned(std::span<const std::uint32_t> limbs);

  // The limbs in use, least significant first; none for 0.
  std::span<const std::uint32_t> limbs() const { return {limbs_.data(), used_}; }

  // The number of bits up to the highest one set; 0 for 0.
  int bitLength() const;

  void multiply(std::uint32_t factor);
  // Times 10^exponent, for an exponent of 0 or more.
  void multiplyByPowerOfTen(std::int64_t exponent);
  // Times 2^bits, for bits of 0 or more.
  void shiftLeft(int bits);

  // Divides this by `divisor`, which is not 0, and leaves the remainder here; returns the
  // quotient, which must be below 2^64.
  std::uint64_t divideBy(const BigUnsigned& divisor);

  // -1, 0 or 1 as left is less than, equal to or greater than right.
  friend int compare(const BigUnsigned& left, const BigUnsigned& right);

 private:
  // The limbs of a long division: one more than a number has, for the bits its divisor's
  // normalising shift moves out of the top.
  using Limbs = std::array<std::uint32_t, kLimbs + 1>;

  bool isPowerOfTwo() const;
  std::uint64_t shiftOut(std::size_t k);
  std::uint32_t limbAt(std::size_t index) const { return index < kLimbs ? limbs_[index] : 0; }
  void trim();
  Limbs shiftedLimbs(int shift) const;

  static std::uint64_t estimateQuotientLimb(const Limbs& u, const Limbs& v, std::size_t j,
                                            std::size_t n);
  static bool subtractMultiple(Limbs& u, const Limbs& v, std::size_t j, std::size_t n,
                               std::uint64_t digit);
  static void addBack(Limbs& u, const Limbs& v, std::size_t j, std::size_t n);

  // Every limb from used_ on is 0, which is what the operations rely on.
  std::array<std::uint32_t, kLimbs> limbs_{};
  std::size_t used_ = 0;
};

}  // namespace pokerhilfe
