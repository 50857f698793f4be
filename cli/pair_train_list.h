#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "calc/lathe.h"
#include "calc/three_pair_search.h"

namespace kestrova {

// How many trains kestrova-calc --pairs 1 or 3 lists at most: of up to three pairs there are
// far too many within the error to read them all.
inline constexpr std::size_t kListedPairTrains = 20;

// The trains of up to `pairs` pairs kestrova-calc lists for the thread: the best of them with
// an error below the lathe's maximum, in the order of RanksBefore, each selection of
// driven and driver gears once (the first of its orders), at most kListedPairTrains.
std::vector<GearTrain> ListedPairTrains(const Lathe& lathe, const RequiredThread& thread,
                                        int pairs);

// One listed train: "three pairs  20 40 127 / 25 30 80  cuts 1.5 mm  error 0.0125 %", the
// driven gears A, B, E before the slash and the drivers C, D, F after it, as --check takes
// them; the thread cut as a pitch in mm for a metric thread, else in TPI.
std::string PairTrainLine(const GearTrain& train, bool metricThread, char decimalSeparator);

}  // namespace kestrova
