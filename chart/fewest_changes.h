#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "calc/gearbox.h"
#include "chart/train_changes.h"

namespace kestrova::chart {

// One way a row may be set up, as the fewest-changes plan weighs it.
struct PlanSetUp {
  PlaceTeeth places{};
  // Counted toward the tie rules; the same for every set-up of a row out of reach, whose
  // trains all tie.
  double error = 0;
  // The box's setting, as an index into the settings the plan is given; 0 without a box.
  std::uint16_t setting = 0;
};

// What a plan is judged by, in this order: the places changed over the chart (the first
// row counts the places it fills), the levers moved over it (the first row counts every
// lever), the largest error, the total of the errors added up from the first row down.
struct PlanScore {
  int changes = 0;
  int leverMoves = 0;
  double largestError = 0;
  double totalError = 0;
  friend auto operator<=>(const PlanScore&, const PlanScore&) = default;
};

// Picks one set-up from each row so that the plan's score is the least there is. Returns
// the index chosen in each row; every row needs a set-up, and each place may hold at most
// kPlanTeethCounts different teeth counts over the chart (a lathe has 24 gears, and the
// leadscrew's count twice, by plane). `settings` are the box's lever positions the set-ups
// name; none without a box, where every set-up's setting is 0 and moves no lever. Time and
// memory grow with the rows times the set-ups per row, and time also with the distinct
// settings on a row.
inline constexpr std::size_t kPlanTeethCounts = 63;
std::vector<std::size_t> FewestChangesPlan(const std::vector<std::vector<PlanSetUp>>& rows,
                                           const std::vector<LeverPositions>& settings = {});

PlanScore ScorePlan(const std::vector<std::vector<PlanSetUp>>& rows,
                    const std::vector<std::size_t>& plan,
                    const std::vector<LeverPositions>& settings = {});

}  // namespace kestrova::chart
