// The exact 128-bit product of two significands, on the products where every carry counts.

#include "number/wide_integer.hpp"

#include <gtest/gtest.h>

#include <cstdint>

namespace pokerhilfe::wide {
namespace {

// Each case gives both 64-bit halves of the expected product, so a carry lost between the halves
// shows in one of them.
TEST(WideInteger, ProductIsExact) {
  constexpr std::uint64_t kAllOnes = ~std::uint64_t{0};
  struct Case {
    std::uint64_t left;
    std::uint64_t right;
    std::uint64_t high;
    std::uint64_t low;
  };
  // 2^32 squared and 2^63 times 2 are both exactly 2^64, so high is 1 and low is 0; (2^32 - 1)^2 =
  // 2^64 - 2^33 + 1 still fits the low half.
  const Case cases[] = {
      {0, kAllOnes, 0, 0},
      {1, kAllOnes, 0, kAllOnes},
      {kAllOnes, kAllOnes, kAllOnes - 1, 1},  // (2^64 - 1)^2 = 2^128 - 2^65 + 1
      {std::uint64_t{1} << 32, std::uint64_t{1} << 32, 1, 0},
      {0xFFFFFFFF, 0xFFFFFFFF, 0, 0xFFFFFFFE00000001},
      {std::uint64_t{1} << 63, 2, 1, 0},
  };
  for (const Case& c : cases) {
    const Wide product = multiply(c.left, c.right);
    // The operands in the message name the failing case.
    EXPECT_EQ(product.high, c.high) << c.left << " * " << c.right;
    EXPECT_EQ(product.low, c.low) << c.left << " * " << c.right;
  }
}

}  // namespace
}  // namespace pokerhilfe::wide
