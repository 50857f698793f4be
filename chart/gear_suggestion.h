#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "calc/best_trains.h"
#include "calc/gearbox.h"
#include "calc/geometry.h"
#include "calc/lathe.h"
#include "calc/three_pair_search.h"
#include "chart/chart_rows.h"
#include "chart/train_tolerance.h"

namespace kestrova::chart {

struct TeethRange {
  std::int32_t from = 18;
  std::int32_t to = 127;
};

// One gear to add, the rows it brings within the error, as indexes into the chart, and for
// each of them the best train with the gears added so far that goes on: it uses this gear,
// or, on a lathe with a geometry, has it as its idler.
struct GearSuggestion {
  std::int32_t teeth = 0;
  std::vector<std::size_t> rowsReached;
  std::vector<GearTrain> trains;  // in the order of rowsReached
  // With a gearbox, each train's lever positions, likewise; empty without.
  std::vector<LeverPositions> levers;
};

// The rows not within, as the chart judges them, before the first round and after the last:
// those with no train within the error, and, with a geometry, those whose trains within
// the error all fail to go on.
struct SuggestionResult {
  std::vector<std::size_t> initiallyOutOfReach;
  std::vector<std::size_t> initiallyNoTrainFits;
  std::vector<GearSuggestion> rounds;  // stops early when no gear reaches another row
  std::vector<std::size_t> stillOutOfReach;
  std::vector<std::size_t> stillNoTrainFits;
};

// The teeth the advice tries: the range, within the geometry's smallest and largest gear.
// Empty (from above to) where they do not meet.
TeethRange TeethTried(TeethRange range, const std::optional<Geometry>& geometry);

// Adds one gear per round, each time the one of TeethTried that brings the most rows
// within (the fewest teeth on a tie), counting trains as the window counts them with the
// gears added so far as extra slots. A row counts as within exactly when the chart of the
// lathe with those gears would show it within: with `tolerance.within`, a row a standard
// judges is within when its normal length of engagement is within tolerance instead of by
// the error; with a geometry, only a train that goes on counts, its idler from the gears
// on hand and added. Exact in each round. Throws the window's EMathError where computing a
// train's values faults, and an Exception before the first round where no gear of the
// range goes on the lathe, or naming the limit when gear sizes x rows not within x rounds
// exceed 2000000: the work grows with that product, and beyond it would take more than
// about 10 s. With a gearbox, a train counts through any of its settings, and each of the
// box's distinct ratios counts in that product.
// `pairs` is the most pairs a train may have, 1 to 3 (std::invalid_argument otherwise), as
// the chart's, whether or not the lathe has empty slots; a three-pair trial counts as
// several in the limit, and with a geometry goes on two middle studs.
SuggestionResult SuggestGears(const Lathe& lathe, const std::vector<ChartRow>& rows,
                              std::size_t rounds, TeethRange range,
                              const ToleranceSettings& tolerance = {},
                              const std::optional<Geometry>& geometry = std::nullopt,
                              const Gearbox& box = {}, int pairs = kDefaultPairs);

}  // namespace kestrova::chart
