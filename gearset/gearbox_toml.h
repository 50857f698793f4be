#pragma once

#include <string>
#include <vector>

#include "calc/gearbox.h"

namespace kestrova {

// The machine file's [gearbox] table for the box: its heading, a comment on what a ratio
// is, each of `notes` as a comment line, then the levers, one inline table a lever, a
// whole ratio as "2" and any other as "a/b".
std::string GearboxTable(const Gearbox& box, const std::vector<std::string>& notes = {});

}  // namespace kestrova
