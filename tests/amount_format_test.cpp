#include "number/amount_format.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "tests/amount_bits.hpp"

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace pokerhilfe {
namespace {

using namespace amount_bits;

struct AmountCase {
  double amount;
  const char* text;
};

// Each amount is the double nearest to the number written.
const AmountCase kAmountCases[] = {
    {600, "600"},
    {800.0 / 3, "266.667"},
    {66.66666666666666, "66.6667"},
    {2.5, "2.5"},
    {87.5, "87.5"},
    {12.3456789, "12.3457"},
    {9.9999996, "10"},
    {123456, "123456"},
    {999999.4, "999999"},
    {999999.5, "1e+06"},
    {1000000, "1e+06"},
    {1234567, "1.23457e+06"},
    {1500000, "1.5e+06"},
    // Half-way between two six-digit results: the even last digit wins.
    {100000.5, "100000"},
    {100001.5, "100002"},
    {1234565, "1.23456e+06"},
    {1234575, "1.23458e+06"},
    {0.5, "0.5"},
    {0.1, "0.1"},
    {0.0001, "0.0001"},
    {0.000123456789, "0.000123457"},
    {0.00001, "1e-05"},
    {0.00000015, "1.5e-07"},
    {1e21, "1e+21"},
    {1e100, "1e+100"},
    {1e-100, "1e-100"},
    {std::numeric_limits<double>::max(), "1.79769e+308"},
    {std::numeric_limits<double>::denorm_min(), "4.94066e-324"},
    {std::numeric_limits<double>::min(), "2.22507e-308"},
    {0, "0"},
    {-0.0, "0"},
    {-600, "-600"},
    {-0.5, "-0.5"},
    {-0.00001, "-1e-05"},
    {-999999.5, "-1e+06"},
    {-1.79769e308, "-1.79769e+308"},
    {kInfinity, "inf"},
    {-kInfinity, "-inf"},
    {kQuietNan, "nan"},
    {kNanWithPayload, "nan"},
    {kSignalingNan, "nan"},
    {kNegativeQuietNan, "-nan"},
    {kNegativeNanWithPayload, "-nan"},
    {kNegativeSignalingNan, "-nan"},
};

TEST(AmountFormat, WritesEachAmountInSixDigitGeneralNotation) {
  for (const AmountCase& amountCase : kAmountCases) {
    SCOPED_TRACE("bits 0x" + bitsOf(amountCase.amount));
    EXPECT_EQ(formatAmount(amountCase.amount).view(), amountCase.text);
  }
}

// An earlier infinity or NaN must leave nothing behind that changes a later amount's text.
TEST(AmountFormat, TextDoesNotDependOnWhatWasFormattedBefore) {
  for (const double before : {kInfinity, -kInfinity, kQuietNan, kNegativeSignalingNan}) {
    for (const AmountCase& amountCase : kAmountCases) {
      formatAmount(before);
      SCOPED_TRACE("bits 0x" + bitsOf(amountCase.amount) + " after 0x" + bitsOf(before));
      EXPECT_EQ(formatAmount(amountCase.amount).view(), amountCase.text);
    }
  }
}

// ---- The floating-point environment ----

// What a call could leave changed: the rounding direction, the raised exception flags, and the
// registers of the floating-point unit as far as they hold settings (exception masks, and for
// example the x87 precision or ARM's flush-to-zero) and sticky exception flags. The registers
// are read directly, without the bits that say nothing about the settings and that any
// floating-point instruction may change: the address of the last x87 instruction in x86's
// environment image, the condition flags of the last comparison in 32-bit ARM's FPSCR, the
// class and rounding of the last result in POWER's FPSCR, the code of the last trap in IBM Z's
// FPC. Where the unit is none of these, the whole environment image is compared.
#if defined(__x86_64__) || defined(__i386__)
#if defined(__SSE__)
// MXCSR, SSE's control and status register, exists only where the program may use SSE: not on
// the 32-bit x86 baseline, whose arithmetic is the x87's alone.
constexpr const char* kRegisterNames[] = {"x87 control", "MXCSR"};
#else
constexpr const char* kRegisterNames[] = {"x87 control"};
#endif
#elif defined(__aarch64__)
constexpr const char* kRegisterNames[] = {"FPCR", "FPSR"};
#elif defined(__arm__) && defined(__ARM_FP)
constexpr const char* kRegisterNames[] = {"FPSCR"};
#elif defined(__powerpc__) || defined(__powerpc64__)
constexpr const char* kRegisterNames[] = {"FPSCR"};
#elif defined(__s390x__)
constexpr const char* kRegisterNames[] = {"FPC"};
#else
#define POKERHILFE_COMPARE_WHOLE_ENVIRONMENT
#endif

#if !defined(POKERHILFE_COMPARE_WHOLE_ENVIRONMENT)
using UnitRegisters = std::array<std::uint64_t, std::size(kRegisterNames)>;

UnitRegisters readUnitRegisters() {
  UnitRegisters registers{};
#if defined(__x86_64__) || defined(__i386__)
  std::uint16_t x87Control = 0;
  asm volatile("fnstcw %0" : "=m"(x87Control));
  registers[0] = x87Control;
#if defined(__SSE__)
  // Without the denormal-operand flag, which standard <cfenv> does not name: the standard
  // library's conversion raises it for a subnormal amount, and it is no setting of the unit.
  constexpr unsigned int kDenormalOperandFlag = 0x2;
  registers[1] = _mm_getcsr() & ~kDenormalOperandFlag;
#endif
#elif defined(__aarch64__)
  // The condition flags of a comparison are in PSTATE here, not in these two.
  asm volatile("mrs %0, fpcr" : "=r"(registers[0]));
  asm volatile("mrs %0, fpsr" : "=r"(registers[1]));
#elif defined(__arm__)
  std::uint32_t fpscr = 0;
  asm volatile("vmrs %0, fpscr" : "=r"(fpscr));
  constexpr std::uint32_t kComparisonFlags = 0xF000'0000;  // N, Z, C, V
  registers[0] = fpscr & ~kComparisonFlags;
#elif defined(__powerpc__) || defined(__powerpc64__)
  double image = 0;
  asm volatile("mffs %0" : "=f"(image));
  constexpr std::uint64_t kLastResultBits = 0x7'F000;  // FR, FI, and the result class FPRF
  registers[0] = std::bit_cast<std::uint64_t>(image) & ~kLastResultBits;
#elif defined(__s390x__)
  std::uint32_t fpc = 0;
  asm volatile("efpc %0" : "=d"(fpc));
  constexpr std::uint32_t kDataExceptionCode = 0x0000'FF00;
  registers[0] = fpc & ~kDataExceptionCode;
#endif
  return registers;
}
#endif

// The exception flags that <cfenv> tells. MinGW-w64's FE_ALL_EXCEPT holds x86's
// denormal-operand flag too (FE_DENORMAL), which is left out for the reason given for MXCSR
// above: the standard library's conversion raises it for a subnormal amount.
#if defined(FE_DENORMAL)
constexpr int kComparedFlags = FE_ALL_EXCEPT & ~FE_DENORMAL;
#else
constexpr int kComparedFlags = FE_ALL_EXCEPT;
#endif

struct FloatingPointState {
  int rounding = 0;
  int raisedFlags = 0;
#if defined(POKERHILFE_COMPARE_WHOLE_ENVIRONMENT)
  std::fenv_t environment{};
#else
  UnitRegisters registers{};
#endif

  bool operator==(const FloatingPointState& other) const {
#if defined(POKERHILFE_COMPARE_WHOLE_ENVIRONMENT)
    const bool sameRegisters =
        std::memcmp(&environment, &other.environment, sizeof environment) == 0;
#else
    const bool sameRegisters = registers == other.registers;
#endif
    return rounding == other.rounding && raisedFlags == other.raisedFlags && sameRegisters;
  }
};

FloatingPointState currentState() {
  FloatingPointState state;
  state.rounding = std::fegetround();
  state.raisedFlags = std::fetestexcept(kComparedFlags);
#if defined(POKERHILFE_COMPARE_WHOLE_ENVIRONMENT)
  std::fegetenv(&state.environment);
#else
  state.registers = readUnitRegisters();
#endif
  return state;
}

std::ostream& operator<<(std::ostream& out, const FloatingPointState& state) {
  out << "rounding " << state.rounding << ", flags 0x" << std::hex << state.raisedFlags;
#if !defined(POKERHILFE_COMPARE_WHOLE_ENVIRONMENT)
  for (std::size_t index = 0; index < state.registers.size(); ++index) {
    out << ", " << kRegisterNames[index] << " 0x" << state.registers[index];
  }
#endif
  return out << std::dec;
}

// Puts the environment back as the test found it, whatever the test did to it.
class SavedEnvironment {
 public:
  SavedEnvironment() { std::fegetenv(&saved_); }
  ~SavedEnvironment() { std::fesetenv(&saved_); }
  SavedEnvironment(const SavedEnvironment&) = delete;
  SavedEnvironment& operator=(const SavedEnvironment&) = delete;

 private:
  std::fenv_t saved_;
};

// Amounts of every kind: the special ones, a tie, a carry, subnormal and huge values.
const double kEnvironmentProbes[] = {
    600,  800.0 / 3, 100000.5, 999999.5,  1e-5,       1e100,     4.94e-324,         1.79769e308,
    -0.0, 0.0,       -2.5,     kInfinity, -kInfinity, kQuietNan, kNegativeQuietNan,
};

void expectEnvironmentUnchanged() {
  for (const double amount : kEnvironmentProbes) {
    const FloatingPointState stateBefore = currentState();
    formatAmount(amount);
    const FloatingPointState stateAfter = currentState();
    EXPECT_EQ(stateAfter, stateBefore) << "after bits 0x" << bitsOf(amount);
  }
}

TEST(AmountFormatEnvironment, LeavesTheUsualEnvironmentAndRaisesNoFlag) {
  SavedEnvironment saved;
  std::feclearexcept(FE_ALL_EXCEPT);
  expectEnvironmentUnchanged();
}

// Settings a program would not normally use, so that one forced back to its default shows.
// WebAssembly has neither flags nor other rounding modes, and <cfenv> names none there.
#if defined(FE_TOWARDZERO) && defined(FE_INEXACT) && defined(FE_UNDERFLOW)
TEST(AmountFormatEnvironment, LeavesAnUnusualEnvironmentAndKeepsRaisedFlags) {
  SavedEnvironment saved;
  ASSERT_EQ(std::fesetround(FE_TOWARDZERO), 0);
  std::feclearexcept(FE_ALL_EXCEPT);
  std::feraiseexcept(FE_INEXACT | FE_UNDERFLOW);
#if defined(__x86_64__) || defined(__i386__)
  // Precision control: a 53-bit significand, as a Windows process starts with.
  std::uint16_t control = 0;
  asm volatile("fnstcw %0" : "=m"(control));
  control = static_cast<std::uint16_t>((control & ~0x0300) | 0x0200);
  asm volatile("fldcw %0" : : "m"(control));
#endif
  expectEnvironmentUnchanged();
}
#endif

// A signaling NaN raises "invalid" in any floating-point comparison; formatting it must not.
TEST(AmountFormatEnvironment, SignalingNanRaisesNoFlag) {
  SavedEnvironment saved;
  std::feclearexcept(FE_ALL_EXCEPT);
  for (const double nan : {kSignalingNan, kNegativeSignalingNan}) {
    formatAmount(nan);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0) << "after bits 0x" << bitsOf(nan);
  }
}

}  // namespace
}  // namespace pokerhilfe
