#include "advice/formulas.hpp"

#include <bit>
#include <cstdint>

#include "number/extended_float.hpp"

namespace pokerhilfe {

namespace {

constexpr double kOpeningRaiseFactor = 4;
constexpr double kReraiseFactor = 3;
// The double nearest to 2/3, 0.66666666666666662965923251249478198587894439697265625. The pot
// is multiplied by it; dividing by 1.5 would give another double for many pots.
constexpr std::uint64_t kTwoThirdsBits = 0x3FE5555555555555;

// factor × amount + amount × count, in that form: amount × (factor + count) rounds differently.
double sumOfProducts(double factor, double amount, double count) {
  const ExtendedFloat base = ExtendedFloat(factor) * ExtendedFloat(amount);
  const ExtendedFloat perPlayer = ExtendedFloat(amount) * ExtendedFloat(count);
  return (base + perPlayer).toDouble();
}

}  // namespace

double openingRaiseTarget(double bigBlind, double limpers) {
  return sumOfProducts(kOpeningRaiseFactor, bigBlind, limpers);
}

double reraiseTarget(double bet, double callers) {
  return sumOfProducts(kReraiseFactor, bet, callers);
}

double potBetTarget(double pot) {
  const ExtendedFloat twoThirds(std::bit_cast<double>(kTwoThirdsBits));
  return (twoThirds * ExtendedFloat(pot)).toDouble();
}

}  // namespace pokerhilfe
