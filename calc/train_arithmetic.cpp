#include "calc/train_arithmetic.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "calc/extended_arithmetic.h"

namespace kestrova {

namespace {

// Far inside the range of a double: no value of any train can come near it.
constexpr long double kSafeMagnitude = 1e300L;

// Why CandidateRatios never loses a train. A train's exact value is V = lead·P/Q (P and Q
// the driven and driver teeth products). Its stored thread is V after at most four
// roundings to 64 bits and one to a double: within 1.2e-16·|V|, plus 2.5e-324 when it is
// stored as a subnormal. Its stored error is at most m only when |required - thread| is at
// most m·|required|/100·(1 + 1e-15): the subtraction, division, product and store round
// once each. Together, |required - V| <= t + (|required| + t)·1.2e-16 + 2.5e-324 with
// t = m·|required|/100. The range uses 1e-12 for every relative bound and 1e-290 for the
// absolute one, thousands of times more than needed; each division that forms a bound
// rounds by 5.4e-20 relative, inside the same margin. The margin costs nothing in lines:
// trains it admits are computed exactly and refused by the exact test.
constexpr long double kRelativeMargin = 1e-12L;
constexpr long double kAbsoluteMargin = 1e-290L;
constexpr long double kInfinity = std::numeric_limits<long double>::infinity();

// An infinite bound stays as it is.
long double Lower(long double value) {
  return std::isinf(value) ? value : value - std::fabs(value) * kRelativeMargin;
}
long double Upper(long double value) {
  return std::isinf(value) ? value : value + std::fabs(value) * kRelativeMargin;
}

}  // namespace

bool TrainsCannotFault(double leadTpi, double requiredTpi, const GearTeeth& teeth) {
  if (requiredTpi == 0) return false;
  const long double largestTeeth = *std::max_element(teeth.begin(), teeth.end());
  const long double largestTpi = std::fabs(leadTpi) * largestTeeth * largestTeeth;
  const long double required = std::fabs(requiredTpi);
  const long double largestError = (required + largestTpi) / required * 100;
  return largestTpi < kSafeMagnitude && largestError < kSafeMagnitude;
}

// Each factor is widened once for the division that forms it and once for the double
// roundings of the factor, the teeth products and the product that applies it (each
// 1.1e-16 relative). A factor that leaves the range of a double goes the safe way, or to
// where no teeth product (4 to 2^62) can reach it, and then no train is in range anyway.
RatioRange::RatioRange(long double lowestRatio, long double highestRatio)
    : lowestDriverPerDriven_(
          static_cast<double>(highestRatio > 0 ? Lower(Lower(1 / highestRatio)) : kInfinity)),
      highestDriverPerDriven_(static_cast<double>(lowestRatio > 0    ? Upper(Upper(1 / lowestRatio))
                                                  : highestRatio > 0 ? kInfinity
                                                                     : 0)) {}

RatioRange CandidateRatios(double leadTpi, double requiredTpi, double maxErrorPercent) {
  const long double required = requiredTpi;
  const long double tolerance = maxErrorPercent * std::fabs(required) / 100;
  const long double reach =
      Upper(tolerance) + (std::fabs(required) + tolerance) * kRelativeMargin + kAbsoluteMargin;
  const long double lowest = required - reach;
  const long double highest = required + reach;
  if (!(lowest <= highest)) return RatioRange::Empty();
  // Every train of a leadscrew of 0 cuts 0.
  if (leadTpi == 0)
    return lowest <= 0 && 0 <= highest ? RatioRange{0, kInfinity} : RatioRange::Empty();
  const long double first = lowest / leadTpi;
  const long double second = highest / leadTpi;
  return {Lower(std::min(first, second)), Upper(std::max(first, second))};
}

}  // namespace kestrova
