#pragma once

#include <cmath>
#include <cstdint>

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

// True when no train of these gears, empty slots and repeated slots included, can fault:
// the required thread is not 0 and no thread or error can overflow.
bool TrainsCannotFault(double leadTpi, double requiredTpi, const GearTeeth& teeth);

// A closed range of teeth ratios driven / driver (A·B / C·D for a compound train, A / D
// for a simple one), held as the driver products that can go with a driven product, so
// that testing a pair takes two double products and no division.
class RatioRange {
 public:
  RatioRange(long double lowestRatio, long double highestRatio);
  static RatioRange Empty() { return {1, 0}; }

  double LowestDriver(double driven) const { return driven * lowestDriverPerDriven_; }
  double HighestDriver(double driven) const { return driven * highestDriverPerDriven_; }
  bool Holds(double driven, double driver) const {
    return LowestDriver(driven) <= driver && driver <= HighestDriver(driven);
  }

 private:
  double lowestDriverPerDriven_;
  double highestDriverPerDriven_;
};

// The ratios a train may have for its error to be at most maxErrorPercent, for entries
// where TrainsCannotFault holds. Never narrower than the exact test: a train outside it
// is certain to fail the test; one inside still has to be computed exactly.
RatioRange CandidateRatios(double leadTpi, double requiredTpi, double maxErrorPercent);

}  // namespace kestrova
