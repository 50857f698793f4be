#pragma once

#include <array>
#include <string>

#include "calc/calc_inputs.h"
#include "cli/command_line.h"

namespace kestrova {

// The texts of the 24 gear boxes for a command line: the initial gears, or the texts of
// its gearset file, with the leading boxes that --gears names replaced. Throws EInOutError
// when the gearset file cannot be read.
std::array<std::string, kGearCount> GearEntries(const CommandLine& command);

}  // namespace kestrova
