#include "chart/row_reach.h"

#include <cmath>
#include <limits>

namespace kestrova::chart {

namespace {

// Widens the search so that rounding in the conversion between the two errors loses no
// train; Accepts then decides exactly.
constexpr double kSearchMargin = 1e-9;

}  // namespace

bool RowReach::Accepts(const GearTrain& train) const {
  return Accepts(train.tpi, train.errorPercent);
}

bool RowReach::Accepts(double cutTpi, double errorPercent) const {
  if (!maxPitchError) return errorPercent < maxErrorPercent;
  return std::fabs(RelativePitchError(wantedTpi, cutTpi)) <= *maxPitchError;
}

double RowReach::SearchPercent() const {
  if (!maxPitchError) return maxErrorPercent;
  // A pitch r too fine cuts wanted / (1 - r) TPI, the larger of the two TPI errors that
  // pitch error makes: r / (1 - r).
  const double bound = *maxPitchError;
  if (bound >= 1) return std::numeric_limits<double>::max();
  return 100 * bound / (1 - bound) * (1 + kSearchMargin) + kSearchMargin;
}

RowReach ReachOf(double wantedTpi, double maxErrorPercent,
                 const std::vector<NamedTolerance>* tolerances) {
  RowReach reach{wantedTpi, maxErrorPercent, std::nullopt};
  if (tolerances) reach.maxPitchError = MaxPitchErrorWithin(*tolerances);
  return reach;
}

}  // namespace kestrova::chart
