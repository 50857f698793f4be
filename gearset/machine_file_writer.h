#pragma once

#include <string>

#include "gearset/machine_file.h"

namespace kestrova {

// The text of the machine file that ReadMachineFile, given `path`, reads back as `machine`:
// [lathe] with the texts as typed and the gears or the gearset's name (taken relative to
// the file's folder), then [geometry], if any, with the module or the diametral pitch, then
// [tolerance], if any, with the classes as written, then [dial], if any. A class's line is where it
// is written. Throws MachineFileError for a machine no file can keep, such as a gear that is no
// whole number of teeth.
std::string MachineFileText(const Machine& machine, const std::string& path);

// Writes that text to `path`. The old file is replaced only once the new one is complete on
// disk, as the gearset file is saved, so a failed save leaves it as it was. Throws
// MachineFileError naming the file.
void WriteMachineFile(const Machine& machine, const std::string& path);

}  // namespace kestrova
