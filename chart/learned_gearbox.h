#pragma once

#include <string>
#include <vector>

#include "chart/gearbox_plate.h"

namespace kestrova::chart {

// The machine file's [gearbox] table the plate shows, with the lead in TPI (leadscrew ×
// kludge factor) exact, as InferGearbox works it out from `levers` or from the rows alone;
// as comments, the positions taken at ratio 1 and, after the table, each setting on no
// row with the thread it cuts with the train most rows use. Throws PlateError, at the row
// InferGearbox blames.
std::string LearnedGearboxTable(const std::vector<PlateEntry>& plate, ExactRatio leadTpi,
                                std::vector<GearboxLever> levers = {});

}  // namespace kestrova::chart
