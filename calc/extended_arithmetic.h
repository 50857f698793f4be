#pragma once

#include <cfloat>
#include <cmath>

#include "calc/errors.h"

// Every step of a calculation is carried out with a 64-bit significand and every value
// kept between steps is a double; the results, down to the last digit shown, depend on it.
static_assert(LDBL_MANT_DIG == 64, "long double must be the x87 80-bit extended format");

namespace kestrova {

// Millimetres per inch, and the bound of the "No matches found" advice, both held with a
// 64-bit significand (neither is the double nearest to the decimal value).
inline constexpr long double kMillimetresPerInch = 25.4L;
inline constexpr long double kNoMatchAdviceLimit = 3.9L;

// Rounds an extended result to the double that stores it; an underflow gives 0 or a
// subnormal silently. Throws EOverflow when the double cannot hold it.
inline double StoreDouble(long double value) {
  const double stored = static_cast<double>(value);
  if (std::isinf(stored)) throw EOverflow();
  return stored;
}

// numerator / denominator with a 64-bit significand. Throws EZeroDivide for a non-zero
// value over 0 and EInvalidOp for 0 / 0.
inline long double Divide(long double numerator, long double denominator) {
  if (denominator == 0) {
    if (numerator == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  return numerator / denominator;
}

}  // namespace kestrova
