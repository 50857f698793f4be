#pragma once

#include <cstdint>

#include "calc/calc_inputs.h"

namespace kestrova {

// The threads per inch a train cuts, and its error in percent against the required thread,
// each computed with a 64-bit significand and stored as a double.
double CompoundTpi(double leadTpi, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
double SimpleTpi(double leadTpi, std::int32_t a, std::int32_t d);
double ThreadErrorPercent(double requiredTpi, double producedTpi);

// Equal for every arrangement of the same four teeth counts; 32-bit wrap-around.
std::int32_t TrainSignature(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);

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
