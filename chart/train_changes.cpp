#include "chart/train_changes.h"

namespace kestrova::chart {

PositionTeeth TeethByPosition(const GearTrain& train) {
  return {train.drivenA, train.drivenB, train.driverC, train.driverD};
}

PositionSet ChangedPositions(const GearTrain& previous, const GearTrain& next) {
  const PositionTeeth before = TeethByPosition(previous);
  const PositionTeeth after = TeethByPosition(next);
  PositionSet changed = 0;
  for (std::size_t position = 0; position < before.size(); ++position) {
    if (before[position] != after[position]) changed |= 1u << position;
  }
  return changed;
}

PositionSet OccupiedPositions(const GearTrain& train) {
  return ChangedPositions(GearTrain{train.kind, 0, 0, 0, 0, 0, 0}, train);
}

// Four positions, added up: std::popcount is a library call on the baseline x86-64
// target, and the chart counts changes for every tied train.
int PositionCount(PositionSet positions) {
  return static_cast<int>((positions & 1) + (positions >> 1 & 1) + (positions >> 2 & 1) +
                          (positions >> 3 & 1));
}

std::string PositionLetters(PositionSet positions) {
  std::string letters;
  for (unsigned position = 0; position < 4; ++position) {
    if ((positions & (1u << position)) == 0) continue;
    if (!letters.empty()) letters += ' ';
    letters += static_cast<char>('A' + position);
  }
  return letters;
}

}  // namespace kestrova::chart
