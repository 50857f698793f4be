#include "cli/lathe_setup.h"

#include <string>

#include "gearset/machine_file.h"
#include "platform/exception.h"

namespace kestrova {
namespace {

// The machine file's dial with each key the options give in its place.
std::optional<ThreadDial> ApplyDialOptions(std::optional<ThreadDial> dial,
                                           const LatheOptions& options) {
  if (!options.dialTeeth && !options.dialLines) return dial;
  ThreadDial given = dial.value_or(ThreadDial{});
  if (options.dialTeeth) given.teeth = *options.dialTeeth;
  if (options.dialLines) given.lines = *options.dialLines;
  if (given.teeth.empty()) throw Exception("--dial-lines needs the dial's gear: give --dial-teeth");
  if (given.lines == 0) throw Exception("--dial-teeth needs the dial's marks: give --dial-lines");
  if (const auto gear = UnevenDialGear(given)) {
    throw Exception("the dial's " + std::to_string(given.lines) + " lines do not divide the " +
                    std::to_string(*gear) + "-tooth dial gear");
  }
  return given;
}

}  // namespace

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
  machine.dial = ApplyDialOptions(machine.dial, options);
  machine.geometry = ApplyGeometryOptions(machine.geometry, options.geometry);
  machine.diametralPitch = options.geometry.module           ? std::nullopt
                           : options.geometry.diametralPitch ? options.geometry.diametralPitch
                                                             : machine.diametralPitch;
  return SetUpMachine(machine);
}

}  // namespace kestrova
