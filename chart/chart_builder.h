#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "calc/best_trains.h"
#include "calc/drive_query.h"
#include "calc/fit.h"
#include "calc/geometry.h"
#include "calc/lathe.h"
#include "calc/shaft_setup.h"
#include "calc/two_stud_fit.h"
#include "chart/chart_rows.h"
#include "chart/train_changes.h"
#include "chart/train_tolerance.h"

namespace kestrova::chart {

struct ChartOptions {
  std::size_t alternatives = 0;
  // Choose the set-up trains for the fewest gear changes over the chart instead of the
  // smallest error row by row; a row whose best train is within its class at the normal
  // length of engagement keeps to trains that are.
  bool fewestChanges = false;
  // With the lathe's geometry, a row sets up only trains with an arrangement that fits.
  std::optional<Geometry> geometry = std::nullopt;
  // With geometry, every train may still be set up; the set-ups that do not fit are marked.
  bool allTrains = false;
  // The quick-change box after the change gears; a row takes the train and the box's
  // setting together. No levers: no box.
  Gearbox gearbox = {};
  // The most pairs of gears a train may have: 1 sets up simple trains alone, 2 simple and
  // two-pair trains together, 3 trains of up to three pairs, with geometry on a banjo with
  // two middle studs.
  int pairs = kDefaultPairs;
};

// One row of the chart with its trains: the train to set up first, then the alternatives,
// whose gears differ from the set-up's and from each other's. A lathe without two usable
// gears has no train at all.
struct ChartLine {
  ChartRow row;
  std::vector<GearTrain> trains;
  // For each train, whether it is within by the chart's rule: its error below the maximum
  // error, or with ToleranceSettings::within its length of engagement within tolerance.
  std::vector<bool> within;
  // Each train as it goes on the shafts: the arrangement with the fewest changes from the
  // previous line's set-up (for the set-up itself, the one the plan chose).
  std::vector<ShaftSetup> setups;
  // For each train, the places whose gears differ from the previous line's set-up (on the
  // first line, the places the set-up fills).
  std::vector<PlaceSet> changes;
  // With geometry, how each set-up fits, and the centre distances; empty without. A
  // three-pair set-up's entry says nothing: its fit on the two middle studs is in
  // `twoStuds`, which holds none for the others (chart/line_fit.h reads either).
  std::vector<FitCheck> fits;
  std::vector<std::optional<TwoStudFit>> twoStuds;
  // With a gearbox, each train's lever positions, and the levers moved from the previous
  // line's set-up (bit n for lever n; on the first line, every lever); empty without.
  std::vector<LeverPositions> levers;
  std::vector<std::uint64_t> movedLevers;
  bool withinReach = false;  // the set-up train is within, by the same rule
  // The row's names a tolerance judges, and for each train what its pitch error means.
  std::vector<NamedTolerance> tolerances;
  std::vector<TrainTolerance> trainTolerances;
  // With geometry: the first train shown cannot go on, because no train within the error
  // (or, when none is, no train at all) has an arrangement that fits. It is the best train
  // in the arrangement that breaks the fewest rules; it is no set-up, and the next row's
  // changes count from the row before.
  bool noTrainFits = false;
  // When the fewest-changes plan weighed only this many of the row's set-ups, those of
  // the smallest error, because the row has more (or, with a box, more settings than
  // kPlanSettingsPerRow); otherwise 0.
  std::size_t planSetUps = 0;
  // With the fewest-changes plan, what the row sets up without it, for weighing what the
  // plan gave up: the row's best train, and the places changed to put it on after the
  // row before's best.
  struct Unplanned {
    GearTrain train;
    PlaceSet changes = 0;
  };
  std::optional<Unplanned> unplanned;
};

// The fewest-changes plan weighs at most this many set-ups of one row, and fewer on a
// chart of many rows so that all of them together stay within kPlanSetUpsPerChart.
inline constexpr std::size_t kPlanSetUpsPerRow = 1024;
inline constexpr std::size_t kPlanSetUpsPerChart = std::size_t{1} << 21;
// A box's ratio may be set many ways (levers of equal ratios; every one of the 4096 settings
// of a box of 64 positions may share one ratio): the plan weighs each train with at most
// this many settings of its ratio, the first in the box's order, so that a row's set-ups
// stay different trains. A box with a few levers of different ratios sets a ratio in a
// few ways, and the plan weighs every one. Its time grows with a row's settings times its
// set-ups: a row weighs the set-ups of the smallest error up to a train that would bring
// more than kPlanSettingsPerRow settings (a box of 8 × 4 positions is weighed whole).
inline constexpr std::size_t kPlanSettingsPerRatio = 16;
inline constexpr std::size_t kPlanSettingsPerRow = 32;

// Judges each train by `tolerance`, which with `tolerance.within` also decides which trains
// are within. Throws std::invalid_argument for options.pairs outside 1 to 3; throws the window's
// EMathError where computing a train's values faults, and an Exception naming the limit, before any
// work, for a chart that would show more trains than kMostShownTrains (chart/shown_trains.h).
std::vector<ChartLine> BuildChart(const Lathe& lathe, std::vector<ChartRow> rows,
                                  const ChartOptions& options,
                                  const ToleranceSettings& tolerance = {});

}  // namespace kestrova::chart
