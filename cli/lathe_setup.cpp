#include "cli/lathe_setup.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gearset/gearset_file.h"
#include "gearset/machine_file.h"
#include "ui/initial_entries.h"

namespace kestrova {
namespace {

using GearBoxes = std::array<std::string, kGearCount>;

// The boxes a gearset file, or else a list of leading gears with "0" after it, fills;
// then the leading boxes `leading` names.
GearBoxes FillGears(const std::optional<std::string>& gearsetPath,
                    const std::optional<std::vector<std::string>>& leading) {
  GearBoxes gears;
  if (gearsetPath) {
    LoadGearset([&gears](int slot, std::string text) { gears[slot - 1] = std::move(text); },
                *gearsetPath);
  } else {
    gears.fill("0");
  }
  if (leading) std::copy(leading->begin(), leading->end(), gears.begin());
  return gears;
}

}  // namespace

LatheSetUp SetUpLathe(const LatheOptions& options) {
  const Machine machine = options.machinePath ? ReadMachineFile(*options.machinePath) : Machine{};
  const MachineLathe& file = machine.lathe;
  LatheSetUp setUp;
  EntryTexts& entries = setUp.entries;
  entries.leadscrew =
      options.leadscrew.value_or(file.leadscrew.value_or(std::string(kInitialLeadscrew)));
  entries.maxError =
      options.maxError.value_or(file.maxError.value_or(std::string(kInitialMaxError)));
  entries.kludge = options.kludge.value_or(file.kludge.value_or(std::string(kInitialKludge)));
  entries.metricLeadscrew = options.metricLeadscrew || file.metricLeadscrew.value_or(false);
  if (options.gears || options.gearsetPath) {
    entries.gears = FillGears(options.gearsetPath, options.gears);
    if (!options.gears) setUp.gearsetPath = options.gearsetPath;
  } else if (file.gears || file.gearsetPath) {
    entries.gears = FillGears(file.gearsetPath, file.gears);
    setUp.gearsetPath = file.gearsetPath;
  } else {
    std::copy(kInitialGears.begin(), kInitialGears.end(), entries.gears.begin());
  }
  setUp.geometry = ApplyGeometryOptions(machine.geometry, options.geometry);
  setUp.diametralPitch = options.geometry.module           ? std::nullopt
                         : options.geometry.diametralPitch ? options.geometry.diametralPitch
                                                           : machine.diametralPitch;
  setUp.tolerance = machine.tolerance;
  return setUp;
}

}  // namespace kestrova
