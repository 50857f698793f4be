#include "chart/train_changes.h"

#include <cstdint>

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

// Counted by hand: without a popcount instruction in the baseline x86-64 target,
// std::popcount becomes a library call, and the chart counts changes for every tied train.
int PositionCount(PositionSet positions) {
  std::uint32_t bits = positions;
  bits = bits - ((bits >> 1) & 0x55555555u);
  bits = (bits & 0x33333333u) + ((bits >> 2) & 0x33333333u);
  return static_cast<int>((((bits + (bits >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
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
