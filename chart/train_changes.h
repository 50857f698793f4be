#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "calc/best_trains.h"

namespace kestrova::chart {

// The four positions of a train, driven A and B, driver C and D, as bits of a set. A
// simple train occupies A and D.
inline constexpr unsigned kPositionA = 1;
inline constexpr unsigned kPositionB = 2;
inline constexpr unsigned kPositionC = 4;
inline constexpr unsigned kPositionD = 8;
using PositionSet = unsigned;

// Teeth by position, 0 where the train has no gear.
using PositionTeeth = std::array<std::int32_t, 4>;
PositionTeeth TeethByPosition(const GearTrain& train);

// The positions whose teeth differ between two set-ups.
PositionSet ChangedPositions(const GearTrain& previous, const GearTrain& next);
// The positions a first set-up fills.
PositionSet OccupiedPositions(const GearTrain& train);

int PositionCount(PositionSet positions);

// "A B D", or "" for no position.
std::string PositionLetters(PositionSet positions);

}  // namespace kestrova::chart
