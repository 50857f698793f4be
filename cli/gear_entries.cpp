#include "cli/gear_entries.h"

#include <algorithm>

#include "gearset/gearset_file.h"
#include "ui/initial_entries.h"

namespace kestrova {

std::array<std::string, kGearCount> GearEntries(const CommandLine& command) {
  std::array<std::string, kGearCount> gears;
  if (command.gearsetPath) {
    LoadGearset([&gears](int slot, std::string text) { gears[slot - 1] = std::move(text); },
                *command.gearsetPath);
  } else if (command.gears) {
    gears.fill("0");
  } else {
    std::copy(kInitialGears.begin(), kInitialGears.end(), gears.begin());
  }
  if (command.gears) std::copy(command.gears->begin(), command.gears->end(), gears.begin());
  return gears;
}

}  // namespace kestrova
