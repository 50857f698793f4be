/*
 * Rounds extended results to double and divides them, turning an infinite result or a zero divisor
 * into the matching EMathError instead of passing it on.
 */
#include "calc/extended_arithmetic.h"

#include <cmath>

#include "calc/errors.h"

namespace kestrova {

double StoreDouble(long double value) {
  const double stored = static_cast<double>(value);
  if (std::isinf(stored)) throw EOverflow();
  return stored;
}

long double Divide(long double numerator, long double denominator) {
  if (denominator == 0) {
    if (numerator == 0) throw EInvalidOp();
    throw EZeroDivide();
  }
  return numerator / denominator;
}

}  // namespace kestrova
