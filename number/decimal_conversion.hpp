#pragma once
// The double that a decimal number stands for, found in exact integer arithmetic: no
// floating-point operation, no library conversion, no setting of the floating-point unit or of
// the locale takes part, so that every compiler, processor and C library gives the same double.

#include <cstdint>

namespace pokerhilfe {

// `digits` × 10^`power` rounded to the nearest double, ties to even, with a "-" when `negative`:
// a subnormal double or zero below the normal range, an infinity beyond the largest double. Any
// `digits` and `power` are allowed; 0 digits give a zero of the sign.
double decimalToDouble(bool negative, std::uint64_t digits, std::int64_t power);

}  // namespace pokerhilfe
