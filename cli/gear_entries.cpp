#include "gear_entries.h"

#include "initial_entries.h"

namespace kestrova {

std::array<std::string, kGearCount> GearEntries(const CommandLine& command) {
  std::array<std::string, kGearCount> gears;
  if (!command.gears) {
    std::copy(kInitialGears.begin(), kInitialGears.end(), gears.begin());
    return gears;
  }
  gears.fill("0");
  std::copy(command.gears->begin(), command.gears->end(), gears.begin());
  return gears;
}

}  // namespace kestrova
