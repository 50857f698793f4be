#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include "chart/fewest_changes.h"

namespace kestrova::chart {

// A failed comparison shows the score by its parts.
inline void PrintTo(const PlanScore& score, std::ostream* out) {
  *out << score.changes << " changes, " << score.leverMoves << " lever moves, largest error "
       << score.largestError << ", total " << score.totalError;
}

namespace testing {

// The least score over every choice of one set-up per row.
inline PlanScore LeastByEveryChoice(const std::vector<std::vector<PlanSetUp>>& rows,
                                    const std::vector<LeverPositions>& settings = {}) {
  std::vector<std::size_t> plan(rows.size());
  std::optional<PlanScore> least;
  std::function<void(std::size_t)> choose = [&](std::size_t row) {
    if (row == rows.size()) {
      const PlanScore score = ScorePlan(rows, plan, settings);
      if (!least || score < *least) least = score;
      return;
    }
    for (plan[row] = 0; plan[row] < rows[row].size(); ++plan[row]) choose(row + 1);
  };
  choose(0);
  return *least;
}

}  // namespace testing
}  // namespace kestrova::chart
