#include "cli/lathe_setup.h"

#include "gearset/machine_file.h"

namespace kestrova {

LatheSetUp SetUpLathe(const LatheOptions& options) {
  Machine machine = options.machinePath ? ReadMachineFile(*options.machinePath) : Machine{};
  MachineLathe& lathe = machine.lathe;
  if (options.leadscrew) lathe.leadscrew = options.leadscrew;
  if (options.maxError) lathe.maxError = options.maxError;
  if (options.kludge) lathe.kludge = options.kludge;
  if (options.metricLeadscrew) lathe.metricLeadscrew = true;
  if (options.gears || options.gearsetPath) {
    lathe.gears = options.gears;
    lathe.gearsetPath = options.gearsetPath;
  }
  machine.geometry = ApplyGeometryOptions(machine.geometry, options.geometry);
  machine.diametralPitch = options.geometry.module           ? std::nullopt
                           : options.geometry.diametralPitch ? options.geometry.diametralPitch
                                                             : machine.diametralPitch;
  return SetUpMachine(machine);
}

}  // namespace kestrova
