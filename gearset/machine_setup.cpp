#include "gearset/machine_setup.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>

#include "calc/initial_entries.h"
#include "gearset/gearset_file.h"

namespace kestrova {

LatheSetUp SetUpMachine(const Machine& machine) {
  const MachineLathe& lathe = machine.lathe;
  LatheSetUp setUp;
  EntryTexts& entries = setUp.entries;
  entries.leadscrew = lathe.leadscrew.value_or(std::string(kInitialLeadscrew));
  entries.maxError = lathe.maxError.value_or(std::string(kInitialMaxError));
  entries.kludge = lathe.kludge.value_or(std::string(kInitialKludge));
  entries.metricLeadscrew = lathe.metricLeadscrew.value_or(false);
  if (lathe.gearsetPath) {
    LoadGearset(
        [&entries](int slot, std::string text) {
          entries.gears[static_cast<std::size_t>(slot - 1)] = std::move(text);
        },
        *lathe.gearsetPath);
    if (!lathe.gears) setUp.gearsetPath = lathe.gearsetPath;
  } else if (lathe.gears) {
    entries.gears.fill("0");
  } else {
    std::copy(kInitialGears.begin(), kInitialGears.end(), entries.gears.begin());
  }
  if (lathe.gears) std::copy(lathe.gears->begin(), lathe.gears->end(), entries.gears.begin());
  setUp.geometry = machine.geometry;
  setUp.diametralPitch = machine.diametralPitch;
  setUp.tolerance = machine.tolerance;
  setUp.dial = machine.dial;
  return setUp;
}

}  // namespace kestrova
