// The long division of BigUnsigned against GMP, a big-number arithmetic of its own: quotient and
// remainder must be GMP's for random operands, and for operands built so that each rare step of
// the division is needed. Random operands alone almost never need them: the add-back comes
// about once in 2^31 quotient limbs. Then the limit that BigUnsigned states: operands of 39 and
// 40 limbs, a division by every power of two up to 2^1279, and shifts and products to exactly
// 1280 bits, each against GMP.
//
// A quotient limb is estimated from the top limbs of the rest it is taken from (Knuth, The Art
// of Computer Programming, vol. 2, 4.3.1, with the divisor shifted so that its top bit is set):
// the top two limbs of the rest over the divisor's top limb give an estimate that is never too
// small and at most two too large, and can reach 2^32, beyond a limb; the check against the
// divisor's second limb, which brings in the rest's third limb, leaves it at most one too large,
// and a negative rest then calls for adding the divisor back. The test works out from the
// operands alone, in GMP, which of these each division needs, and makes sure that each is
// needed many times over.

#include <gmpxx.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "number/big_unsigned.hpp"

namespace pokerhilfe {
namespace {

constexpr std::uint64_t kBase = std::uint64_t{1} << 32;

mpz_class power(std::size_t limbs) {
  mpz_class result = 1;
  result <<= static_cast<mp_bitcnt_t>(32 * limbs);
  return result;
}

std::vector<std::uint32_t> limbsOf(const mpz_class& value) {
  std::vector<std::uint32_t> limbs(mpz_sizeinbase(value.get_mpz_t(), 2) / 32 + 1);
  std::size_t count = 0;
  // Least significant limb first, each in the machine's own byte order.
  mpz_export(limbs.data(), &count, -1, sizeof(std::uint32_t), 0, 0, value.get_mpz_t());
  limbs.resize(count);
  return limbs;
}

std::size_t limbCount(const mpz_class& value) {
  return limbsOf(value).size();
}

mpz_class fromUint64(std::uint64_t value) {
  mpz_class result = static_cast<unsigned long>(value >> 32);  // unsigned long: 32 bits or more
  result <<= 32;
  result += static_cast<unsigned long>(value & 0xFFFFFFFF);
  return result;
}

// The limb at `index`, counted from the least significant one.
std::uint64_t limbAt(const mpz_class& value, std::size_t index) {
  const mpz_class shifted = value >> static_cast<mp_bitcnt_t>(32 * index);
  return mpz_getlimbn(shifted.get_mpz_t(), 0) & 0xFFFFFFFF;
}

// ---------------------------------------------------------------------------------------------
// What a division needs, worked out in GMP from the operands alone.

struct Needs {
  int estimateBeyondALimb = 0;  // the two-limb estimate is 2^32 or more
  int oneCorrection = 0;        // the two-limb estimate is one too large
  int twoCorrections = 0;       // the two-limb estimate is two too large
  int thirdLimbDecides = 0;     // the check with the rest's third limb taken as 0 gives too little
  int addBackAtTheFirstStep = 0;  // the three-limb estimate is one too large, at the top limb
  int addBackAtTheLastStep = 0;   // the same at the lowest limb of the quotient, of two or more
  int addBackInBetween = 0;

  void add(const Needs& other) {
    estimateBeyondALimb += other.estimateBeyondALimb;
    oneCorrection += other.oneCorrection;
    twoCorrections += other.twoCorrections;
    thirdLimbDecides += other.thirdLimbDecides;
    addBackAtTheFirstStep += other.addBackAtTheFirstStep;
    addBackAtTheLastStep += other.addBackAtTheLastStep;
    addBackInBetween += other.addBackInBetween;
  }
};

Needs needsOf(const mpz_class& dividend, const mpz_class& divisor) {
  Needs needs;
  const std::size_t n = limbCount(divisor);
  const std::size_t dividendLimbs = limbCount(dividend);
  if (n < 2 || dividendLimbs < n) return needs;  // a one-limb divisor's estimate is exact
  // Both shifted so that the divisor's top bit is set: the quotient stays, and so do the
  // estimates' bounds.
  const auto shift = static_cast<mp_bitcnt_t>(32 * n - mpz_sizeinbase(divisor.get_mpz_t(), 2));
  const mpz_class u = dividend << shift;
  const mpz_class v = divisor << shift;
  const std::uint64_t v1 = limbAt(v, n - 1);
  const mpz_class vTop2 = v >> static_cast<mp_bitcnt_t>(32 * (n - 2));

  const std::size_t steps = dividendLimbs - n + 1;
  for (std::size_t j = steps; j-- > 0;) {
    // The rest that the quotient limb at j is taken from: the dividend from limb j on, less
    // the quotient's limbs above j times the divisor.
    const mpz_class top = u >> static_cast<mp_bitcnt_t>(32 * j);
    const mpz_class vTimesBase = v << 32;
    const mpz_class rest = top % vTimesBase;
    const mpz_class digit = rest / v;

    const mpz_class restTop2 = rest >> static_cast<mp_bitcnt_t>(32 * (n - 1));
    const mpz_class restTop3 = rest >> static_cast<mp_bitcnt_t>(32 * (n - 2));
    const mpz_class twoLimbEstimate = restTop2 / v1;
    const mpz_class cappedEstimate = std::min<mpz_class>(twoLimbEstimate, mpz_class(kBase - 1));
    const mpz_class threeLimbEstimate = std::min<mpz_class>(restTop3 / vTop2, cappedEstimate);
    const mpz_class withoutThirdLimb = (restTop3 - limbAt(rest, n - 2)) / vTop2;

    if (twoLimbEstimate >= kBase) ++needs.estimateBeyondALimb;
    if (cappedEstimate - digit == 1) ++needs.oneCorrection;
    if (cappedEstimate - digit == 2) ++needs.twoCorrections;
    if (withoutThirdLimb < digit) ++needs.thirdLimbDecides;
    if (threeLimbEstimate - digit == 1) {
      if (j == steps - 1 && steps > 1) {
        ++needs.addBackAtTheFirstStep;
      } else if (j == 0 && steps > 1) {
        ++needs.addBackAtTheLastStep;
      } else {
        ++needs.addBackInBetween;
      }
    }
  }
  return needs;
}

// ---------------------------------------------------------------------------------------------
// Divisions, and the comparison with GMP.

struct Division {
  mpz_class dividend;
  mpz_class divisor;
};

// Divides with BigUnsigned and with GMP; true when quotient and remainder are the same.
::testing::AssertionResult dividesAsGmp(const Division& division) {
  BigUnsigned rest(limbsOf(division.dividend));
  const BigUnsigned divisor(limbsOf(division.divisor));
  const std::uint64_t quotient = rest.divideBy(divisor);

  mpz_class expectedQuotient;
  mpz_class expectedRest;
  mpz_tdiv_qr(expectedQuotient.get_mpz_t(), expectedRest.get_mpz_t(), division.dividend.get_mpz_t(),
              division.divisor.get_mpz_t());
  const std::vector<std::uint32_t> restLimbs(rest.limbs().begin(), rest.limbs().end());
  if (fromUint64(quotient) == expectedQuotient && restLimbs == limbsOf(expectedRest)) {
    return ::testing::AssertionSuccess();
  }
  mpz_class restValue;
  mpz_import(restValue.get_mpz_t(), restLimbs.size(), -1, sizeof(std::uint32_t), 0, 0,
             restLimbs.data());
  return ::testing::AssertionFailure()
         << "0x" << division.dividend.get_str(16) << " / 0x" << division.divisor.get_str(16)
         << ": quotient 0x" << fromUint64(quotient).get_str(16) << ", remainder 0x"
         << restValue.get_str(16) << "; GMP: 0x" << expectedQuotient.get_str(16) << ", 0x"
         << expectedRest.get_str(16);
}

// The operands stay within what the division is for: a dividend of at most BigUnsigned's
// limbs, and a quotient below 2^64.
bool withinLimits(const Division& division) {
  return division.divisor != 0 && limbCount(division.dividend) <= BigUnsigned::kLimbs &&
         division.dividend / division.divisor < power(2);
}

class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  std::uint64_t below(std::uint64_t bound) {
    return std::uniform_int_distribution<std::uint64_t>(0, bound - 1)(random_);
  }

  mpz_class below(const mpz_class& bound) {
    mpz_class value = 0;
    for (std::size_t i = 0; i < limbCount(bound) + 1; ++i) {
      value = (value << 32) + static_cast<unsigned long>(below(kBase));
    }
    return value % bound;
  }

  // A limb: random, or one of the values at the edges where estimates go wrong.
  std::uint64_t limb() {
    constexpr std::uint64_t kEdges[] = {0,          1,          2,          0x7FFFFFFF,
                                        0x80000000, 0x80000001, 0xFFFFFFFE, 0xFFFFFFFF};
    if (below(2) == 0) return below(kBase);
    return kEdges[below(std::size(kEdges))];
  }

  mpz_class number(std::size_t limbs) {
    mpz_class value = 0;
    for (std::size_t i = 0; i < limbs; ++i) {
      value = (value << 32) + static_cast<unsigned long>(limb());
    }
    return value;
  }

  // A divisor of `limbs` limbs with its top bit set, and the same divisor without it: the
  // division shifts it back.
  mpz_class divisor(std::size_t limbs) {
    mpz_class value = number(limbs);
    value |= power(limbs) >> 1;
    value %= power(limbs);
    return value;
  }

 private:
  std::mt19937_64 random_;
};

// The dividend whose division by `v` takes the quotient limb at place `j` (0 or 1, the last or
// the first of two) from `rest`, which must be below v × 2^32: any limbs below, and above it a
// quotient limb `above` (only for j = 0) with the rest it leaves.
mpz_class placeRest(const mpz_class& rest, const mpz_class& v, std::size_t j, std::uint64_t above,
                    Operands& operands) {
  const mpz_class upper = fromUint64(above) * (v << 32) + rest;
  return (upper << static_cast<mp_bitcnt_t>(32 * j)) + operands.below(power(j));
}

// A rest whose quotient limb by `v` is `digit` while the three-limb estimate is one more, so
// that the rest goes below zero and the divisor is added back. With v's lower n - 2 limbs
// vLow, not 0: rest = (digit + 1) × v - d for 0 < d <= (digit + 1) × vLow keeps the top three
// limbs of the rest at (digit + 1) × v's top two or above.
mpz_class restNeedingAddBack(const mpz_class& v, std::uint64_t digit, Operands& operands) {
  const std::size_t n = limbCount(v);
  const mpz_class vLow = v % power(n - 2);
  const mpz_class largest = std::min<mpz_class>(mpz_class(fromUint64(digit + 1) * vLow), v);
  const mpz_class d = operands.below(largest) + 1;
  return fromUint64(digit + 1) * v - d;
}

// A rest whose top limb equals v's: its two-limb estimate is 2^32 or more.
mpz_class restWithTheDivisorsTopLimb(const mpz_class& v, Operands& operands) {
  const std::size_t n = limbCount(v);
  const mpz_class below = v % power(n - 1);  // what may be taken from v, its top limb kept
  const mpz_class taken = operands.below(below + 1);
  return ((v - taken) << 32) + static_cast<unsigned long>(operands.below(kBase));
}

// Divides every division with both and adds up what they needed.
Needs expectAllAsGmp(const std::vector<Division>& divisions) {
  Needs needs;
  for (const Division& division : divisions) {
    EXPECT_TRUE(dividesAsGmp(division));
    needs.add(needsOf(division.dividend, division.divisor));
  }
  return needs;
}

// The divisor shifted right by up to 31 bits, the dividend with it where it can be: the
// division then shifts both back by as much.
Division unnormalised(Division division, Operands& operands) {
  const auto shift = static_cast<mp_bitcnt_t>(operands.below(32));
  if (mpz_scan1(division.divisor.get_mpz_t(), 0) >= shift &&
      mpz_scan1(division.dividend.get_mpz_t(), 0) >= shift) {
    division.dividend >>= shift;
    division.divisor >>= shift;
  }
  return division;
}

TEST(BigUnsignedDivision, RandomOperandsDivideAsGmp) {
  Operands operands(20261213);
  std::vector<Division> divisions;
  while (divisions.size() < 200'000) {
    const std::size_t n = 1 + operands.below(BigUnsigned::kLimbs - 2);
    const mpz_class divisor = operands.number(n);
    if (divisor == 0) continue;
    const mpz_class quotient = operands.number(operands.below(3));
    const mpz_class dividend = quotient * divisor + operands.below(divisor);
    divisions.push_back({dividend, divisor});
  }
  expectAllAsGmp(divisions);
}

TEST(BigUnsignedDivision, DivisorsThatArePowersOfTwoDivideAsGmp) {
  Operands operands(2);
  for (int i = 0; i < 20'000; ++i) {
    const auto bits = static_cast<mp_bitcnt_t>(operands.below(32 * (BigUnsigned::kLimbs - 3)));
    const mpz_class divisor = mpz_class(1) << bits;
    const mpz_class dividend = operands.below(divisor << 64);
    EXPECT_TRUE(dividesAsGmp({dividend, divisor}));
  }
}

TEST(BigUnsignedDivision, EveryCorrectionOfTheEstimateIsNeededAndDividesAsGmp) {
  Operands operands(31);
  std::vector<Division> divisions;
  while (divisions.size() < 300'000) {
    const std::size_t n = 2 + operands.below(8);
    const mpz_class v = operands.divisor(n);
    const std::size_t j = operands.below(2);
    const std::uint64_t above = j == 0 ? operands.limb() : 0;
    mpz_class rest;
    switch (operands.below(3)) {
      case 0:  // a quotient limb at the edges, and a rest at the edges
        rest = fromUint64(operands.limb()) * v + operands.below(v);
        break;
      case 1:
        rest = restWithTheDivisorsTopLimb(v, operands);
        break;
      default:
        // The add-back needs a divisor of three limbs or more, with a lower limb that is not 0.
        if (n < 3 || v % power(n - 2) == 0) continue;
        rest = restNeedingAddBack(v, operands.below(kBase - 1), operands);
        break;
    }
    const Division division{placeRest(rest, v, j, above, operands), v};
    if (!withinLimits(division)) continue;
    divisions.push_back(operands.below(4) == 0 ? unnormalised(division, operands) : division);
  }
  const Needs needs = expectAllAsGmp(divisions);

  // Each need met many times over, so that a fault in any of these steps shows.
  constexpr int kMany = 1000;
  EXPECT_GE(needs.estimateBeyondALimb, kMany);
  EXPECT_GE(needs.oneCorrection, kMany);
  EXPECT_GE(needs.twoCorrections, kMany);
  EXPECT_GE(needs.thirdLimbDecides, kMany);
  EXPECT_GE(needs.addBackAtTheFirstStep, kMany);
  EXPECT_GE(needs.addBackAtTheLastStep, kMany);
}

// ---------------------------------------------------------------------------------------------
// At the limit: every operation exact for numbers of up to 1280 bits.

::testing::AssertionResult isGmps(const BigUnsigned& number, const mpz_class& expected,
                                  const std::string& what) {
  const std::vector<std::uint32_t> limbs(number.limbs().begin(), number.limbs().end());
  if (limbs == limbsOf(expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << what << ": " << limbs.size() << " limbs, GMP: 0x" << expected.get_str(16);
}

TEST(BigUnsignedAtTheLimit, OperandsOfThirtyNineAndFortyLimbsDivideAsGmp) {
  Operands operands(1280);
  std::vector<Division> divisions;
  while (divisions.size() < 60'000) {
    const std::size_t n = BigUnsigned::kLimbs - operands.below(3);  // 38, 39 or 40 limbs
    mpz_class divisor = operands.below(2) == 0 ? operands.divisor(n) : operands.number(n);
    if (divisor == 0) continue;
    Division division;
    if (operands.below(4) == 0 && n >= 3 && divisor % power(n - 2) != 0) {
      // A rest that needs the add-back, as the only quotient limb of a 40-limb division.
      division = {restNeedingAddBack(divisor, operands.limb() % (kBase - 1), operands), divisor};
    } else {
      // A quotient of up to two limbs at their edges, as far as the dividend keeps to 40 limbs.
      const mpz_class quotient = operands.number(operands.below(3));
      division = {quotient * divisor + operands.below(divisor), divisor};
    }
    if (!withinLimits(division)) continue;
    divisions.push_back(operands.below(4) == 0 ? unnormalised(division, operands) : division);
  }
  std::size_t fullDividends = 0;
  std::size_t fullDivisors = 0;
  for (const Division& division : divisions) {
    EXPECT_TRUE(dividesAsGmp(division));
    fullDividends += limbCount(division.dividend) == BigUnsigned::kLimbs ? 1 : 0;
    fullDivisors += limbCount(division.divisor) == BigUnsigned::kLimbs ? 1 : 0;
  }
  EXPECT_GE(fullDividends, 10'000U);
  EXPECT_GE(fullDivisors, 5'000U);
}

TEST(BigUnsignedAtTheLimit, DivisionsByEveryPowerOfTwoUpTo1279DivideAsGmp) {
  Operands operands(1279);
  const mpz_class limit = power(BigUnsigned::kLimbs);
  for (int k = 0; k < BigUnsigned::kBits; ++k) {
    const mpz_class divisor = mpz_class(1) << static_cast<mp_bitcnt_t>(k);
    // Dividends whose quotient fits 64 bits, of up to 1280 bits: random ones, the largest, and
    // one with every limb at an edge.
    const mpz_class bound = std::min<mpz_class>(divisor << 64, limit);
    std::vector<mpz_class> dividends = {bound - 1, operands.number(BigUnsigned::kLimbs) % bound};
    for (int i = 0; i < 8; ++i) dividends.push_back(operands.below(bound));
    for (const mpz_class& dividend : dividends) {
      EXPECT_TRUE(dividesAsGmp({dividend, divisor})) << "2^" << k;
    }
  }
}

TEST(BigUnsignedAtTheLimit, ShiftsAndProductsUpToExactly1280BitsAreGmps) {
  Operands operands(2026);
  const mpz_class limit = power(BigUnsigned::kLimbs);
  for (int i = 0; i < 40'000; ++i) {
    const auto bits = static_cast<int>(1 + operands.below(BigUnsigned::kBits));
    const mpz_class value = (operands.number(BigUnsigned::kLimbs) % (mpz_class(1) << bits)) |
                            (mpz_class(1) << (bits - 1));  // exactly `bits` bits
    // A shift to exactly 1280 bits, and one to fewer.
    for (const int shift : {BigUnsigned::kBits - bits,
                            static_cast<int>(operands.below(BigUnsigned::kBits - bits + 1))}) {
      BigUnsigned shifted(limbsOf(value));
      shifted.shiftLeft(shift);
      EXPECT_TRUE(isGmps(shifted, value << static_cast<mp_bitcnt_t>(shift),
                         "a shift by " + std::to_string(shift)));
    }
    // A product with a factor, and with a power of ten, where they fit.
    const auto factor = static_cast<std::uint32_t>(operands.limb());
    if (value * static_cast<unsigned long>(factor) < limit) {
      BigUnsigned product(limbsOf(value));
      product.multiply(factor);
      EXPECT_TRUE(isGmps(product, value * static_cast<unsigned long>(factor), "a product"));
    }
    const auto exponent = static_cast<std::int64_t>(operands.below(40));
    mpz_class tenToThe;
    mpz_ui_pow_ui(tenToThe.get_mpz_t(), 10, static_cast<unsigned long>(exponent));
    if (value * tenToThe < limit) {
      BigUnsigned product(limbsOf(value));
      product.multiplyByPowerOfTen(exponent);
      EXPECT_TRUE(isGmps(product, value * tenToThe, "times 10^" + std::to_string(exponent)));
    }
  }
}

}  // namespace
}  // namespace pokerhilfe
