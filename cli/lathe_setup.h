#pragma once

#include <string_view>

#include "cli/command_line.h"
#include "gearset/machine_setup.h"

namespace kestrova {

// The help text of the geometry options, which both programs take alike.
inline constexpr std::string_view kGeometryUsage =
    R"(The lathe's geometry, all lengths in mm ("." for the decimal point):
  --module MM           the gears' module
  --diametral-pitch DP  or their diametral pitch (module 25.4 / DP)
  --stud-to-leadscrew MM  centre distance from the stud to the leadscrew
  --reach MIN-MAX       least and greatest distance the banjo puts the middle
                        stud from the leadscrew
  --stud-keep-out MM    radius around the stud no other gear may enter
  --leadscrew-keep-out MM  the same around the leadscrew
  --largest-gear TEETH  the most teeth a gear may have and still go on
  --smallest-gear TEETH  the fewest teeth a gear may have and still be bored
                        for its shaft; 0 (the default) for no limit
)";

// The help text of the thread dial's options, which both programs take alike.
inline constexpr std::string_view kDialUsage =
    R"(The thread dial, for when to close the half-nut again on each train:
  --dial-teeth LIST     teeth of the dial gear, or of interchangeable ones,
                        separated by ","
  --dial-lines N        equally spaced lines on the dial; N divides each
                        gear's teeth
)";

// The lathe a command line asks for: its entry texts and, where given, its geometry.
// Each entry from the option, else from the machine file, else the window's initial entry.
// The gears come from --gears and --gearset when either is given (the boxes --gears names
// replace the gearset's leading ones; without a gearset the others hold "0"), else from
// the machine file's gears or gearset, else the initial gears. The geometry options
// replace the machine file's values. Throws MachineFileError, EInOutError for a gearset
// file, or an Exception for a geometry or dial given in part or a dial whose lines do not
// divide a gear's teeth.
LatheSetUp SetUpLathe(const LatheOptions& options);

// The lathe of `setUp` for a chart or a check, whose figures must be numbers: a leadscrew
// or kludge factor of 0, or one that takes the lead beyond kLeastFigureLead to
// kMostFigureLead, is refused with an Exception naming the option or the machine file's key.
// Otherwise as ReadLathe.
Lathe ReadFigureLathe(const LatheSetUp& setUp, char decimalSeparator);

}  // namespace kestrova
