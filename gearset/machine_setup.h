#pragma once

#include <optional>
#include <string>

#include "calc/entry_texts.h"
#include "calc/geometry.h"
#include "gearset/machine_file.h"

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
  std::optional<ThreadDial> dial;  // the machine's thread dial, if it has one
};

// The lathe `machine` describes, with the window's initial entry for each value it leaves
// out. Its gears fill the leading boxes, the others hold "0"; given with a gearset file,
// they go over that file's texts instead. Throws EInOutError when the gearset file cannot
// be read.
LatheSetUp SetUpMachine(const Machine& machine);

}  // namespace kestrova
