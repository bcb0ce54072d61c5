// BigUnsigned at the limit it states, on every target: a number made from limbs is the same
// number as any other way of making it, a shift reaches exactly 1280 bits, and an operation
// whose result would not fit stops the program with the reason instead of writing past the
// limbs. (Its arithmetic against GMP's, on many operands: big_unsigned_gmp_test.cpp.)

#include "number/big_unsigned.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace pokerhilfe {
namespace {

std::vector<std::uint32_t> limbsOf(const BigUnsigned& number) {
  return {number.limbs().begin(), number.limbs().end()};
}

// 2^bits, made by a shift.
BigUnsigned twoToThe(int bits) {
  BigUnsigned number(1);
  number.shiftLeft(bits);
  return number;
}

TEST(BigUnsigned, AProductWithZeroIsZero) {
  BigUnsigned number(0x1234'5678'9ABC'DEF0);
  number.multiply(0);
  EXPECT_EQ(compare(number, BigUnsigned(0)), 0);
  EXPECT_EQ(number.bitLength(), 0);
  EXPECT_TRUE(number.limbs().empty());
}

TEST(BigUnsigned, AnyWayOfMakingANumberGivesTheSameNumber) {
  struct Case {
    std::vector<std::uint32_t> limbs;
    std::uint64_t value;
  };
  const Case cases[] = {
      {{}, 0},
      {{0, 0, 0}, 0},
      {{1, 0}, 1},
      {{0, 1, 0, 0}, std::uint64_t{1} << 32},
      {{0xFFFF'FFFF, 0xFFFF'FFFF}, 0xFFFF'FFFF'FFFF'FFFF},
  };
  for (const Case& c : cases) {
    const BigUnsigned fromLimbs(c.limbs);
    const BigUnsigned fromValue(c.value);
    EXPECT_EQ(compare(fromLimbs, fromValue), 0) << c.value;
    EXPECT_EQ(fromLimbs.bitLength(), fromValue.bitLength()) << c.value;
    EXPECT_EQ(limbsOf(fromLimbs), limbsOf(fromValue)) << c.value;
  }
  // More limbs than there are, the ones beyond all 0: the number of the first 40.
  std::vector<std::uint32_t> limbs(BigUnsigned::kLimbs + 3, 0);
  limbs[BigUnsigned::kLimbs - 1] = 1;
  EXPECT_EQ(compare(BigUnsigned(limbs), twoToThe(BigUnsigned::kBits - 32)), 0);
}

TEST(BigUnsigned, ShiftsReachExactly1280Bits) {
  for (const int bits : {1216, 1247, 1248, 1249, 1279}) {
    const BigUnsigned number = twoToThe(bits);
    EXPECT_EQ(number.bitLength(), bits + 1) << bits;
    ASSERT_EQ(number.limbs().size(), static_cast<std::size_t>(bits / 32 + 1)) << bits;
    EXPECT_EQ(number.limbs().back(), std::uint32_t{1} << (bits % 32)) << bits;
  }
  // A number of 40 limbs shifted by nothing, and by what is left above its top bit.
  std::vector<std::uint32_t> full(BigUnsigned::kLimbs, 0x8000'0001);
  full.back() = 1;
  BigUnsigned number(full);
  number.shiftLeft(0);
  EXPECT_EQ(limbsOf(number), full);
  number.shiftLeft(31);
  EXPECT_EQ(number.bitLength(), BigUnsigned::kBits);
  EXPECT_EQ(number.limbs().back(), 0xC000'0000U);  // 1 and the top bit of 0x8000'0001
  EXPECT_EQ(number.limbs().front(), 0x8000'0000U);
}

TEST(BigUnsigned, DividesFortyLimbsByFortyLimbsAndByTheLargestPowerOfTwo) {
  // (2^1280 - 1) / (2^1279 + 1): quotient 1, remainder 2^1279 - 2.
  std::vector<std::uint32_t> allOnes(BigUnsigned::kLimbs, 0xFFFF'FFFF);
  BigUnsigned rest(allOnes);
  BigUnsigned divisor = twoToThe(BigUnsigned::kBits - 1);
  std::vector<std::uint32_t> divisorLimbs = limbsOf(divisor);
  divisorLimbs[0] = 1;
  EXPECT_EQ(rest.divideBy(BigUnsigned(divisorLimbs)), 1U);
  std::vector<std::uint32_t> expected(BigUnsigned::kLimbs, 0xFFFF'FFFF);
  expected[0] = 0xFFFF'FFFE;
  expected.back() = 0x7FFF'FFFF;
  EXPECT_EQ(limbsOf(rest), expected);

  // (2^1280 - 1) / 2^1279: quotient 1, remainder 2^1279 - 1.
  BigUnsigned again(allOnes);
  EXPECT_EQ(again.divideBy(divisor), 1U);
  expected[0] = 0xFFFF'FFFF;
  EXPECT_EQ(limbsOf(again), expected);
}

#if GTEST_HAS_DEATH_TEST

TEST(BigUnsignedPastTheLimit, StopsTheProgramWithTheReason) {
  EXPECT_DEATH(twoToThe(BigUnsigned::kBits), "BigUnsigned: a shift to more than 1280 bits");
  EXPECT_DEATH(
      {
        BigUnsigned number = twoToThe(BigUnsigned::kBits - 1);
        number.multiply(2);
      },
      "BigUnsigned: a product of more than 1280 bits");
  EXPECT_DEATH(
      {
        BigUnsigned number = twoToThe(BigUnsigned::kBits - 4);
        number.multiplyByPowerOfTen(2);
      },
      "BigUnsigned: a product of more than 1280 bits");
  EXPECT_DEATH(
      {
        std::vector<std::uint32_t> limbs(BigUnsigned::kLimbs + 1, 0);
        limbs.back() = 1;
        const BigUnsigned number(limbs);
      },
      "BigUnsigned: a number of more than 1280 bits");
  EXPECT_DEATH(
      {
        BigUnsigned number(7);
        number.divideBy(BigUnsigned(0));
      },
      "BigUnsigned: a division by 0");
  EXPECT_DEATH(
      {
        BigUnsigned number = twoToThe(100);
        number.divideBy(BigUnsigned(3));
      },
      "BigUnsigned: a quotient of 2\\^64 or more");
  EXPECT_DEATH(
      {
        BigUnsigned number = twoToThe(100);
        number.divideBy(twoToThe(36));
      },
      "BigUnsigned: a quotient of 2\\^64 or more");
  EXPECT_DEATH(BigUnsigned(1).shiftLeft(-1), "BigUnsigned: a shift to more than 1280 bits");
}

#endif

}  // namespace
}  // namespace pokerhilfe
