#pragma once

#include <optional>
#include <vector>

#include "calc/best_trains.h"
#include "chart/train_tolerance.h"

namespace kestrova::chart {

// Which trains count as within for one row. By default the window's rule: the error below
// the maximum. When the chart is asked for trains within tolerance, a row that a standard
// judges takes instead the trains whose pitch error keeps its normal length of engagement
// within the pitch-diameter tolerance; a row no standard judges keeps the window's rule.
struct RowReach {
  double wantedTpi = 0;
  double maxErrorPercent = 0;
  std::optional<double> maxPitchError;  // |RelativePitchError| at most this instead

  bool Accepts(const GearTrain& train) const;
  bool Accepts(double cutTpi, double errorPercent) const;
  // A window error that no accepted train reaches, for searching with BestTrainQuery::Within.
  double SearchPercent() const;
};

// `tolerances` are the row's judged names; null keeps the window's rule.
RowReach ReachOf(double wantedTpi, double maxErrorPercent,
                 const std::vector<NamedTolerance>* tolerances);

}  // namespace kestrova::chart
