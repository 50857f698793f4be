#pragma once

#include <cstddef>
#include <vector>

#include "calc/best_trains.h"

namespace kestrova::chart {

// Picks one train from each row's candidates so that the number of gear positions changed
// between consecutive rows, summed over the chart, is the smallest possible. Among
// sequences with that sum, the first row takes its earliest candidate that starts one, and
// so on down the rows. Returns the index chosen in each row; every row needs a candidate.
std::vector<std::size_t> FewestChangesPath(const std::vector<std::vector<GearTrain>>& candidates);

// The changes that a choice of one train per row needs between consecutive rows.
int PathChanges(const std::vector<std::vector<GearTrain>>& candidates,
                const std::vector<std::size_t>& path);

}  // namespace kestrova::chart
