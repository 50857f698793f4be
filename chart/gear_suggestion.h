#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "calc/best_trains.h"
#include "calc/lathe.h"
#include "chart/chart_rows.h"
#include "chart/train_tolerance.h"

namespace kestrova::chart {

struct TeethRange {
  std::int32_t from = 18;
  std::int32_t to = 127;
};

// One gear to add, the rows it brings within the error, as indexes into the chart, and for
// each of them the best train with the gears added so far (it uses this gear).
struct GearSuggestion {
  std::int32_t teeth = 0;
  std::vector<std::size_t> rowsReached;
  std::vector<GearTrain> trains;  // in the order of rowsReached
};

struct SuggestionResult {
  std::vector<std::size_t> initiallyOutOfReach;
  std::vector<GearSuggestion> rounds;  // stops early when no gear reaches another row
};

// Adds one gear per round, each time the one of the range that brings the most rows
// within the error (the fewest teeth on a tie), counting trains as the window counts them
// with the gears added so far as extra slots. Exact in each round. With `tolerance.within`,
// a row a standard judges is within when its normal length of engagement is within
// tolerance instead. Throws the window's EMathError where computing a train's values
// faults, and an Exception naming the limit, before the first round, when gear sizes x rows
// out of reach x rounds exceed 2000000: the work grows with that product, and beyond it
// would take more than about 10 s.
SuggestionResult SuggestGears(const Lathe& lathe, const std::vector<ChartRow>& rows,
                              std::size_t rounds, TeethRange range,
                              const ToleranceSettings& tolerance = {});

}  // namespace kestrova::chart
