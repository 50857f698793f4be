#pragma once

#include <optional>
#include <string>

#include "calc/entry_texts.h"
#include "calc/geometry.h"
#include "gearset/machine_file.h"
#include "platform/decimal_separator.h"

namespace kestrova {

// The lathe as the window's entries hold it, with its geometry and classes.
struct LatheSetUp {
  EntryTexts entries;  // the required thread and its switch are left as they are
  std::optional<Geometry> geometry;
  std::optional<double> diametralPitch;  // as given, where the geometry's size was one
  MachineTolerance tolerance;            // the machine file's classes, as written
  // The gearset file that alone filled the gear boxes, so that a saved machine can name
  // it again.
  std::optional<std::string> gearsetPath;
  // Where the machine file gave the entries the command line left to it.
  MachinePlaces places;
};

// The lathe `machine` describes, with the window's initial entry for each value it leaves
// out. Its gears fill the leading boxes, the others hold "0"; given with a gearset file,
// they go over that file's texts instead. The entries the file gives are converted as the
// window converts them, in its order, and a leadscrew or kludge factor of 0 refused; the
// first fault throws MachineFileError at the key's line ("lathe.toml:3: [lathe] gearset:
// kestrova.txt: gear 2: ..."), as does a gearset file the file names that cannot be read. A
// fault met first in an entry the file does not give is left to the calculation to report.
// Throws EInOutError when a gearset file given otherwise cannot be read.
LatheSetUp SetUpMachine(const Machine& machine, char decimalSeparator = SystemDecimalSeparator());

}  // namespace kestrova
