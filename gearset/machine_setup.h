#pragma once

#include <optional>
#include <string>

#include "calc/entry_texts.h"
#include "calc/geometry.h"
#include "calc/three_pair_search.h"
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
  Gearbox gearbox;                 // its quick-change box; no levers without one
  // The most pairs of gears a train may have, where the machine file or an option gave it,
  // so that a saved machine says it again only then.
  std::optional<int> pairs;
  int Pairs() const { return pairs.value_or(kDefaultPairs); }
  // Where the machine file gave the entries the command line left to it, the gears its
  // list gave and the gearset file it named.
  MachinePlaces places;
  std::size_t listedGears = 0;
  std::optional<std::string> gearsetFile;
};

// The lathe `machine` describes, with the window's initial entry for each value it leaves
// out. Its gears fill the leading boxes, the others hold "0"; given with a gearset file,
// they go over that file's texts instead. A gearset file the machine file names that cannot
// be read throws MachineFileError at its key's line ("lathe.toml:3: [lathe] gearset:
// kestrova.txt: File not found"); one given otherwise, EInOutError.
LatheSetUp SetUpMachine(const Machine& machine);

// Converts the entries of `setUp` as the window converts them, in its order, refusing a
// leadscrew or kludge factor of 0 as well. The first fault, when the machine file gave that
// entry, throws MachineFileError at the key's line ("lathe.toml:3: [lathe] gearset:
// kestrova.txt: gear 2: 'vm' is not a valid integer value"); a fault met first in an entry
// the file did not give is left to the calculation to report. The window does not call it:
// it shows a bad entry in its place, where it can be mended.
void CheckMachineEntries(const LatheSetUp& setUp, char decimalSeparator);

}  // namespace kestrova
