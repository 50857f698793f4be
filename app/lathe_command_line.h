#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kestrova::lathe {

// What kestrova-lathe is asked to do.
struct LatheCommandLine {
  enum class Action { kWindow, kHelp, kVersion, kExportPdf };
  Action action = Action::kWindow;
  std::optional<std::string> file;  // for the window: the machine or gearset file to open
};

// Reads kestrova-lathe's arguments. --help or --version anywhere before "--" is the answer
// whatever else is given; --export-pdf leaves the rest to the PDF export. Otherwise at
// most one file, given alone or as --machine FILE, which must exist. Throws UsageError
// naming the argument at fault.
LatheCommandLine ReadLatheCommandLine(const std::vector<std::string>& arguments);

// The text of --help.
const char* LatheUsageText();

}  // namespace kestrova::lathe
