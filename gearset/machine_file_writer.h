#pragma once

#include <string>
#include <string_view>

#include "gearset/machine_file.h"

namespace kestrova {

// The text of the machine file that ReadMachineFile, given `path`, reads back as `machine`:
// [lathe] with the texts as typed and the gears or the gearset's name (taken relative to
// the file's folder), then [geometry], if any, with the module or the diametral pitch, then
// [tolerance], if any, with the classes as written, then [dial], if any. A class's line is where it
// is written. Throws MachineFileError for a machine no file can keep, such as a gear that is no
// whole number of teeth.
std::string MachineFileText(const Machine& machine, const std::string& path);

// The same machine written over `oldText`, a machine file as someone wrote it: its
// comments, order and blank lines stay, values the machine changes are rewritten where
// they stand (a value that reads the same stays as written), new keys go at the end of
// their table or in a table added at the end, and keys the machine lacks go with their
// lines. Where the old text is no machine file, or is laid out so that the edit would not
// read back as `machine`, the machine is written anew as above. Throws as above.
std::string MachineFileText(const Machine& machine, const std::string& path,
                            std::string_view oldText);

// Writes the machine to `path`, over the comments and layout of the machine file already
// there, through WriteFileSafely: a failed save leaves the old file as it was. Throws
// MachineFileError naming the file, with an error number said in words.
void WriteMachineFile(const Machine& machine, const std::string& path);

}  // namespace kestrova
