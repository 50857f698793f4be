#pragma once

#include <string>
#include <vector>

#include "calc/gearbox.h"
#include "cli/command_line.h"

namespace kestrova {

// What kestrova-calc --infer-gearbox prints: the [gearbox] table the plate at `platePath`
// shows for the lathe, whose leadscrew and kludge factor must be plain decimals so that
// the ratios come out exact. `levers` names the levers and their positions, or is empty.
// Throws an Exception: "PLATE.csv:LINE: why" for a plate that cannot be read or answered.
std::string InferGearboxTable(const LatheOptions& lathe, const std::string& platePath,
                              const std::vector<GearboxLever>& levers);

}  // namespace kestrova
