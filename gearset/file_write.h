#pragma once

#include <string>
#include <string_view>

namespace kestrova {

class FileLayer;

// Writes `bytes` to the file at `path` the way the gearset file is saved (see
// GearsetTextFile): into a new file beside it that replaces it only once complete, or in
// place with the old contents put back on a failure; never into a FIFO, a device or a
// folder, never through a link someone else planted in a sticky folder. Every file the
// programs write goes through here. Throws EInOutError; the old file is then as it was.
void WriteFileSafely(const std::string& path, std::string_view bytes);
void WriteFileSafely(const std::string& path, std::string_view bytes, FileLayer& files);

}  // namespace kestrova
