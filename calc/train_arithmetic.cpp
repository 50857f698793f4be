#include "calc/train_arithmetic.h"

#include <algorithm>
#include <cmath>

#include "calc/extended_arithmetic.h"

namespace kestrova {

namespace {

// Far inside the range of a double: no value of any train can come near it.
constexpr long double kSafeMagnitude = 1e300L;

}  // namespace

bool TrainsCannotFault(double leadTpi, double requiredTpi, std::span<const std::int32_t> teeth,
                       int pairs) {
  if (requiredTpi == 0) return false;
  if (teeth.empty()) return true;
  const long double largestTeeth = *std::max_element(teeth.begin(), teeth.end());
  // A ratio is below the largest teeth to the power of the pairs: every driver has 2 teeth
  // or more.
  long double largestTpi = std::fabs(leadTpi);
  for (int pair = 0; pair < pairs; ++pair) largestTpi *= largestTeeth;
  const long double required = std::fabs(requiredTpi);
  const long double largestError = (required + largestTpi) / required * 100;
  return largestTpi < kSafeMagnitude && largestError < kSafeMagnitude;
}

}  // namespace kestrova
