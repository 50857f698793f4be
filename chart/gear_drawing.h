#pragma once

#include <cstdint>
#include <string>

#include "calc/best_trains.h"

namespace kestrova::chart {

// An inline SVG picture of a train: each gear a labelled circle whose radius follows its
// teeth, scaled so that `largestTeeth` gets the largest circle. A compound train shows the
// driver C meshing the driven A, the driver D on A's stud meshing the driven B; a simple
// train shows the driver D and the driven A joined by an idler.
std::string GearTrainSvg(const GearTrain& train, std::int32_t largestTeeth);

}  // namespace kestrova::chart
