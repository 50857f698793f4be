#pragma once

#include <cmath>
#include <cstdint>
#include <span>

#include "calc/calc_inputs.h"
#include "calc/extended_arithmetic.h"

namespace kestrova {

// The threads per inch a train cuts, and its error in percent against the required thread,
// each computed with a 64-bit significand and stored as a double.
// Inline: a search computes them for thousands of trains.
inline double CompoundTpi(double leadTpi, std::int32_t a, std::int32_t b, std::int32_t c,
                          std::int32_t d) {
  return StoreDouble(static_cast<long double>(leadTpi) * a * b / c / d);
}

// Three pairs, in the same left-to-right order: driven A, B, E, then drivers C, D, F.
inline double ThreePairTpi(double leadTpi, std::int32_t a, std::int32_t b, std::int32_t e,
                           std::int32_t c, std::int32_t d, std::int32_t f) {
  return StoreDouble(static_cast<long double>(leadTpi) * a * b * e / c / d / f);
}

inline double SimpleTpi(double leadTpi, std::int32_t a, std::int32_t d) {
  return StoreDouble(static_cast<long double>(leadTpi) * a / d);
}

inline double ThreadErrorPercent(double requiredTpi, double producedTpi) {
  const long double relative =
      Divide(static_cast<long double>(requiredTpi) - producedTpi, requiredTpi);
  return StoreDouble(std::fabs(relative * 100));
}

// Equal for every arrangement of the same four teeth counts; 32-bit wrap-around.
inline std::int32_t TrainSignature(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) {
  std::uint32_t sum = 0;
  for (const std::int32_t teeth : {a, b, c, d}) {
    const std::uint32_t plusOne = static_cast<std::uint32_t>(teeth) + 1;
    sum += plusOne * plusOne;
  }
  return static_cast<std::int32_t>(sum);
}

// True when no train of these gears of up to `pairs` pairs, empty slots and repeated slots
// included, can fault: the required thread is not 0 and no thread or error can overflow.
bool TrainsCannotFault(double leadTpi, double requiredTpi, std::span<const std::int32_t> teeth,
                       int pairs = 2);

}  // namespace kestrova
