#pragma once

#include <cstddef>
#include <vector>

#include "calc/best_trains.h"
#include "chart/chart_rows.h"
#include "chart/lathe.h"
#include "chart/train_changes.h"
#include "chart/train_tolerance.h"

namespace kestrova::chart {

struct ChartOptions {
  std::size_t alternatives = 0;
  // Choose the set-up trains for the fewest gear changes over the chart instead of the
  // smallest error row by row.
  bool fewestChanges = false;
};

// One row of the chart with its trains: the train to set up first, then the alternatives.
// A lathe without two usable gears has no train at all.
struct ChartLine {
  ChartRow row;
  std::vector<GearTrain> trains;
  // For each train, the positions that differ from the previous line's set-up train (on the
  // first line, the positions the train fills).
  std::vector<PositionSet> changes;
  bool withinReach = false;  // the set-up train is within the maximum error
  std::vector<bool> within;  // for each train, by the chart's rule
  // The row's names a tolerance judges, and for each train what its pitch error means.
  std::vector<NamedTolerance> tolerances;
  std::vector<TrainTolerance> trainTolerances;
};

// Judges each train by `tolerance`, which with `tolerance.within` also decides which trains
// are within. Throws the window's EMathError where computing a train's values faults.
std::vector<ChartLine> BuildChart(const Lathe& lathe, std::vector<ChartRow> rows,
                                  const ChartOptions& options,
                                  const ToleranceSettings& tolerance = {});

}  // namespace kestrova::chart
