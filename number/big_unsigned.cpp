#include "number/big_unsigned.hpp"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>

namespace pokerhilfe {

namespace {

constexpr std::uint64_t kLimbMask = 0xFFFF'FFFF;

// The contract of the operations (big_unsigned.hpp): where it does not hold, the program stops
// at once with the reason, before anything is written past the limbs.
[[noreturn]] void stopBecause(const char* reason) {
  // Whether the reason could be written or not, the program stops.
  (void)std::fputs("pokerhilfe: BigUnsigned: ", stderr);
  (void)std::fputs(reason, stderr);
  (void)std::fputc('\n', stderr);
  std::abort();
}

void require(bool holds, const char* reason) {
  if (!holds) [[unlikely]] {
    stopBecause(reason);
  }
}

}  // namespace

BigUnsigned::BigUnsigned(std::uint64_t value) {
  limbs_[0] = static_cast<std::uint32_t>(value);
  limbs_[1] = static_cast<std::uint32_t>(value >> 32);
  used_ = 2;
  trim();
}

BigUnsigned::BigUnsigned(std::span<const std::uint32_t> limbs) {
  used_ = std::min(limbs.size(), kLimbs);
  require(std::all_of(limbs.begin() + static_cast<std::ptrdiff_t>(used_), limbs.end(),
                      [](std::uint32_t limb) { return limb == 0; }),
          "a number of more than 1280 bits");
  std::copy_n(limbs.begin(), used_, limbs_.begin());
  trim();  // leading zero limbs are not in use
}

int BigUnsigned::bitLength() const {
  if (used_ == 0) return 0;
  return static_cast<int>(used_ * 32) - std::countl_zero(limbs_[used_ - 1]);
}

void BigUnsigned::multiply(std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < used_; ++i) {
    const std::uint64_t product = std::uint64_t{limbs_[i]} * factor + carry;
    limbs_[i] = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) {
    require(used_ < kLimbs, "a product of more than 1280 bits");
    limbs_[used_++] = static_cast<std::uint32_t>(carry);
  }
  trim();  // a factor of 0
}

void BigUnsigned::multiplyByPowerOfTen(std::int64_t exponent) {
  require(exponent >= 0, "a negative power of ten");
  constexpr std::uint32_t kTenToTheNinth = 1'000'000'000;  // the largest power of ten below 2^32
  for (; exponent >= 9; exponent -= 9) multiply(kTenToTheNinth);
  std::uint32_t rest = 1;
  for (; exponent > 0; --exponent) rest *= 10;
  multiply(rest);
}

void BigUnsigned::shiftLeft(int bits) {
  require(bits >= 0 && bits <= kBits - bitLength(), "a shift to more than 1280 bits");
  if (used_ == 0) return;
  const auto whole = static_cast<std::size_t>(bits / 32);
  const int part = bits % 32;
  // One limb more for the bits shifted out of the top limb, where there is one: the result
  // has kBits bits or fewer, so a limb beyond the last would be 0.
  used_ = std::min(used_ + whole + 1, kLimbs);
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

// Long division a 32-bit limb of the quotient at a time: Knuth's Algorithm D (The Art of
// Computer Programming, vol. 2, 4.3.1). Each limb is estimated from the top two limbs of the
// rest and the top limb of the divisor; with the divisor shifted so that its top bit is set,
// the estimate corrected by the second limb is exact or one too large, and one too large shows
// as a negative rest, which adding the divisor back mends.
std::uint64_t BigUnsigned::divideBy(const BigUnsigned& divisor) {
  const std::size_t n = divisor.used_;
  require(n != 0, "a division by 0");
  if (used_ < n) return 0;  // fewer limbs than the divisor: the quotient is 0
  if (divisor.isPowerOfTwo()) return shiftOut(static_cast<std::size_t>(divisor.bitLength() - 1));
  const int shift = std::countl_zero(divisor.limbs_[n - 1]);
  const Limbs v = divisor.shiftedLimbs(shift);
  Limbs u = shiftedLimbs(shift);  // one limb more than this: u[used_] takes what shifts out
  std::uint64_t quotient = 0;
  for (std::size_t j = used_ - n + 1; j-- > 0;) {
    std::uint64_t digit = estimateQuotientLimb(u, v, j, n);
    if (subtractMultiple(u, v, j, n, digit)) {
      --digit;
      addBack(u, v, j, n);
    }
    require((quotient >> 32) == 0, "a quotient of 2^64 or more");
    quotient = (quotient << 32) | digit;
  }
  // The remainder is what is left of u, shifted back.
  for (std::size_t i = 0; i < n; ++i) {
    limbs_[i] = (u[i] >> shift) | (shift == 0 ? 0 : u[i + 1] << (32 - shift));
  }
  std::fill(limbs_.begin() + static_cast<std::ptrdiff_t>(n),
            limbs_.begin() + static_cast<std::ptrdiff_t>(used_), 0);
  used_ = n;
  trim();
  return quotient;
}

int compare(const BigUnsigned& left, const BigUnsigned& right) {
  if (left.used_ != right.used_) return left.used_ < right.used_ ? -1 : 1;
  for (std::size_t i = left.used_; i-- > 0;) {
    if (left.limbs_[i] != right.limbs_[i]) return left.limbs_[i] < right.limbs_[i] ? -1 : 1;
  }
  return 0;
}

bool BigUnsigned::isPowerOfTwo() const {
  for (std::size_t i = 0; i + 1 < used_; ++i) {
    if (limbs_[i] != 0) return false;
  }
  return used_ != 0 && std::has_single_bit(limbs_[used_ - 1]);
}

// Division by 2^k, the divisor of every whole number: a shift. The quotient is the bits from k
// on, at most 64 of them, and the remainder the bits below k.
std::uint64_t BigUnsigned::shiftOut(std::size_t k) {
  require(bitLength() <= static_cast<int>(k) + 64, "a quotient of 2^64 or more");
  const std::size_t whole = k / 32;
  const auto part = static_cast<int>(k % 32);
  const std::uint64_t low = limbAt(whole) | (std::uint64_t{limbAt(whole + 1)} << 32);
  const std::uint64_t high = limbAt(whole + 2);
  const std::uint64_t quotient = (low >> part) | (part == 0 ? 0 : high << (64 - part));
  for (std::size_t i = whole + 1; i < used_; ++i) limbs_[i] = 0;
  if (whole < used_) limbs_[whole] &= (std::uint32_t{1} << part) - 1;
  trim();
  return quotient;
}

void BigUnsigned::trim() {
  while (used_ > 0 && limbs_[used_ - 1] == 0) --used_;
}

// The limbs in use shifted left by `shift` (below 32) bits, with the limb that takes the bits
// shifted out on top.
BigUnsigned::Limbs BigUnsigned::shiftedLimbs(int shift) const {
  Limbs shifted{};
  for (std::size_t i = 0; i < used_; ++i) {
    const std::uint64_t wide = std::uint64_t{limbs_[i]} << shift;
    shifted[i] |= static_cast<std::uint32_t>(wide);
    shifted[i + 1] = static_cast<std::uint32_t>(wide >> 32);
  }
  return shifted;
}

// The quotient limb at place j: u[j + n] u[j + n - 1] divided by v[n - 1], made smaller while
// v[n - 2] shows it too large. At most one too large after that.
std::uint64_t BigUnsigned::estimateQuotientLimb(const Limbs& u, const Limbs& v, std::size_t j,
                                                std::size_t n) {
  const std::uint64_t top = (std::uint64_t{u[j + n]} << 32) | u[j + n - 1];
  std::uint64_t digit = top / v[n - 1];
  std::uint64_t rest = top % v[n - 1];
  while (digit > kLimbMask || (n > 1 && digit * v[n - 2] > ((rest << 32) | u[j + n - 2]))) {
    --digit;
    rest += v[n - 1];
    if (rest > kLimbMask) break;
  }
  return digit;
}

// u[j ..] -= digit × v; true when that went below zero (the digit was one too large).
bool BigUnsigned::subtractMultiple(Limbs& u, const Limbs& v, std::size_t j, std::size_t n,
                                   std::uint64_t digit) {
  std::uint64_t carry = 0;   // the upper half of the products, still to subtract
  std::uint64_t borrow = 0;  // 1 when the last limb went below zero
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t product = digit * v[i] + carry;
    carry = product >> 32;
    const std::uint64_t difference = u[i + j] - (product & kLimbMask) - borrow;
    u[i + j] = static_cast<std::uint32_t>(difference);
    borrow = difference >> 63;  // a wrapped difference has its top bit set
  }
  const std::uint64_t difference = u[j + n] - carry - borrow;
  u[j + n] = static_cast<std::uint32_t>(difference);
  return (difference >> 63) != 0;
}

// u[j ..] += v, the carry out of the top limb dropped: it cancels the borrow of the
// subtraction.
void BigUnsigned::addBack(Limbs& u, const Limbs& v, std::size_t j, std::size_t n) {
  std::uint64_t carry = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t sum = std::uint64_t{u[i + j]} + v[i] + carry;
    u[i + j] = static_cast<std::uint32_t>(sum);
    carry = sum >> 32;
  }
  u[j + n] = static_cast<std::uint32_t>(u[j + n] + carry);
}

}  // namespace pokerhilfe
