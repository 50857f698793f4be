#include "chart/train_changes.h"

#include <bit>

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

int PositionCount(PositionSet positions) {
  return std::popcount(positions);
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
