#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "calc/best_trains.h"
#include "calc/train_space.h"

namespace kestrova {

// Whether every driven pair of one teeth product cuts the same compound thread with these
// gears, so that a train's values are computed once for all of them.
bool DrivenPairsCutAlike(const TrainSpace& space);

// Computes the values of every train of the lead in slot order, so that entries for which
// some train faults end with that train's error, whichever the question asked.
void ThrowFirstFault(double leadTpi, std::span<const std::int32_t> teeth, double requiredTpi);

// Appends the compound trains of the lead whose driven pair has the space's driven-th
// product and whose driver pair its driver-th, where the gears can fill them together,
// with their exact values.
void AddCompoundTrains(const TrainSpace& space, bool drivenPairsCutAlike, double leadTpi,
                       std::size_t driven, std::size_t driver, double requiredTpi,
                       std::vector<GearTrain>& trains);

}  // namespace kestrova
