#include "cli/lathe_setup.h"

#include <string>

#include "calc/number_text.h"
#include "gearset/machine_file.h"
#include "platform/decimal_separator.h"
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

// The start of a message about the entry: "--leadscrew " where the option gave it,
// "lathe.toml:2: [lathe] leadscrew: " where the machine file did.
std::string EntryNamed(const LatheSetUp& setUp, Entry entry) {
  const bool leadscrew = entry == Entry::kLeadscrew;
  std::string place = setUp.places.Of(leadscrew ? "leadscrew" : "kludge");
  if (!place.empty()) return place;
  return leadscrew ? "--leadscrew " : "--kludge ";
}

}  // namespace

LatheSetUp SetUpLathe(const LatheOptions& options) {
  Machine machine = options.machinePath ? ReadMachineFile(*options.machinePath) : Machine{};
  MachineLathe& lathe = machine.lathe;
  // What an option gives is no longer the file's to answer for.
  const auto given = [&machine](const auto& option, std::string_view key) {
    if (option) machine.places.latheLines.erase(std::string(key));
    return static_cast<bool>(option);
  };
  if (given(options.leadscrew, "leadscrew")) lathe.leadscrew = options.leadscrew;
  if (given(options.maxError, "max_error")) lathe.maxError = options.maxError;
  if (given(options.kludge, "kludge")) lathe.kludge = options.kludge;
  if (options.metricLeadscrew) lathe.metricLeadscrew = true;
  if (given(options.pairs, "pairs")) lathe.pairs = options.pairs;
  if (options.gears || options.gearsetPath) {
    machine.places.latheLines.erase("gears");
    machine.places.latheLines.erase("gearset");
    lathe.gears = options.gears;
    lathe.gearsetPath = options.gearsetPath;
  }
  machine.dial = ApplyDialOptions(machine.dial, options);
  machine.geometry = ApplyGeometryOptions(machine.geometry, options.geometry);
  // A module given in place of the file's pitch drops the pitch.
  if (options.geometry.given[kGeometryModule]) {
    machine.diametralPitch = options.geometry.diametralPitch;
  }
  LatheSetUp setUp = SetUpMachine(machine);
  CheckMachineEntries(setUp, SystemDecimalSeparator());
  return setUp;
}

}  // namespace kestrova

namespace kestrova {

Lathe ReadFigureLathe(const LatheSetUp& setUp, char decimalSeparator) {
  if (const auto zero = ZeroLatheEntry(setUp.entries, decimalSeparator)) {
    throw Exception(EntryNamed(setUp, *zero) + "must not be 0");
  }
  const Lathe lathe = ReadLathe(setUp.entries, decimalSeparator);
  if (const auto beyond = EntryBeyondFigures(lathe)) {
    const std::string& text =
        *beyond == Entry::kLeadscrew ? setUp.entries.leadscrew : setUp.entries.kludge;
    throw Exception(EntryNamed(setUp, *beyond) + "'" + text +
                    "' takes the lead beyond the figures a chart can show: the leadscrew in TPI, "
                    "times the kludge factor, must be from " +
                    GeneralText(kLeastFigureLead, '.') + " to " +
                    GeneralText(kMostFigureLead, '.'));
  }
  return lathe;
}

}  // namespace kestrova
