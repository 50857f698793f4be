#pragma once

#include <array>
#include <string>

#include "calc_inputs.h"
#include "command_line.h"

namespace kestrova {

// The texts of the 24 gear boxes for a command line. Throws EInOutError when its gearset
// file cannot be read.
std::array<std::string, kGearCount> GearEntries(const CommandLine& command);

}  // namespace kestrova
