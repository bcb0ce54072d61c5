// The amount writer's cost over the whole range of a double: formatAmount on amounts of every
// binary exponent from -1074 (the smallest subnormal) to 1023 (the largest double), against
// everyday amounts of 2 to 10,000 chips, as a ratio. Its big-number work grows with the
// exponent's distance from 0 (the powers of two and of ten it forms), and a coarser estimate of
// the decimal exponent would cost whole divisions more at the far ends: the goal is that no
// exponent costs more than 20 times an everyday amount.
//
//   amount_format_bench [--goal 20]
//
// It says whether the goal is met; its exit status is 0 either way, so that the benchmarks after
// it run too.
// Each figure is the median of several timings of a batch of 64 amounts, in nanoseconds per
// amount; the batches of an exponent alternate with everyday ones, so that the ratio holds on
// a machine whose speed wanders.

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "number/amount_format.hpp"

namespace {

using pokerhilfe::formatAmount;

constexpr int kBatch = 64;
constexpr int kTrials = 7;
constexpr int kSmallestExponent = -1074;
constexpr int kLargestExponent = 1023;

// A double of binary exponent e (2^e <= value < 2^(e+1)) with random lower bits: a normal one
// from its fields, a subnormal one (e below -1022) from its bits alone.
double withBinaryExponent(int e, std::mt19937_64& random) {
  const std::uint64_t lower = random();
  std::uint64_t bits = 0;
  if (e >= -1022) {
    bits = (static_cast<std::uint64_t>(e + 1023) << 52) | (lower & ((std::uint64_t{1} << 52) - 1));
  } else {
    const int top = e + 1074;  // the highest set bit of the significand field
    bits = (std::uint64_t{1} << top) | (lower & ((std::uint64_t{1} << top) - 1));
  }
  return std::bit_cast<double>(bits);
}

// Everyday amounts: what the formulas give for blinds, bets and pots of a table, 2 to 10,000
// chips, whole and with fractions.
std::vector<double> everydayAmounts(std::mt19937_64& random) {
  std::vector<double> amounts;
  std::uniform_int_distribution<int> chips(2, 10'000);
  while (amounts.size() < kBatch) {
    const int value = chips(random);
    amounts.push_back(amounts.size() % 2 == 0 ? value : value * 2.0 / 3.0);
  }
  return amounts;
}

// Nanoseconds per amount for one pass over `amounts`, repeated until it takes a millisecond.
double timePerAmount(const std::vector<double>& amounts) {
  using Clock = std::chrono::steady_clock;
  static volatile std::size_t sink = 0;
  for (int repeats = 1;; repeats *= 2) {
    const auto start = Clock::now();
    for (int r = 0; r < repeats; ++r) {
      for (const double amount : amounts) sink = sink + formatAmount(amount).size;
    }
    const std::chrono::duration<double, std::nano> elapsed = Clock::now() - start;
    if (elapsed.count() >= 1e6)
      return elapsed.count() / (repeats * static_cast<double>(amounts.size()));
  }
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Figure {
  int exponent;
  double nanoseconds;
  double ratio;
};

}  // namespace

int main(int argc, char** argv) {
  double goal = 20;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--goal") == 0) goal = std::atof(argv[i + 1]);
  }
  std::mt19937_64 random(20261213);
  const std::vector<double> everyday = everydayAmounts(random);

  std::vector<Figure> figures;
  std::vector<double> everydayTimes;
  for (int e = kSmallestExponent; e <= kLargestExponent; ++e) {
    std::vector<double> amounts(kBatch);
    for (double& amount : amounts) amount = withBinaryExponent(e, random);
    std::vector<double> times;
    std::vector<double> baselines;
    for (int trial = 0; trial < kTrials; ++trial) {
      baselines.push_back(timePerAmount(everyday));
      times.push_back(timePerAmount(amounts));
    }
    const double baseline = median(baselines);
    everydayTimes.push_back(baseline);
    figures.push_back({e, median(times), median(times) / baseline});
  }

  std::printf("the amount writer, nanoseconds per amount (median of %d batches of %d)\n", kTrials,
              kBatch);
  std::printf("  everyday amounts, 2 to 10,000 chips  %8.1f ns\n", median(everydayTimes));
  std::printf("  binary exponent   an amount      ns   ratio to everyday\n");
  for (const int e : {-1074, -1060, -1023, -1022, -997, -700, -400, -100, -20, 0, 1, 13, 20, 100,
                      400, 700, 997, 1023}) {
    const Figure& figure = figures[static_cast<std::size_t>(e - kSmallestExponent)];
    const std::string example(formatAmount(std::ldexp(1.0, e)).view());  // 2^e
    std::printf("  %6d            %-12s %7.1f  %6.2f\n", e, example.c_str(), figure.nanoseconds,
                figure.ratio);
  }
  const Figure& worst =
      *std::max_element(figures.begin(), figures.end(),
                        [](const Figure& a, const Figure& b) { return a.ratio < b.ratio; });
  std::printf(
      "  the costliest exponent: %d, %.1f ns, %.2f times an everyday amount "
      "(goal: at most %.0f: %s)\n",
      worst.exponent, worst.nanoseconds, worst.ratio, goal, worst.ratio <= goal ? "met" : "MISSED");
  return 0;
}
