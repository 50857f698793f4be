#include "app/lathe_command_line.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "app/pdf_export.h"
#include "cli/option_reader.h"

namespace kestrova::lathe {

namespace {

bool Exists(const std::string& path) {
  std::error_code error;
  return std::filesystem::exists(path, error);
}

}  // namespace

LatheCommandLine ReadLatheCommandLine(const std::vector<std::string>& arguments) {
  const auto end = std::find(arguments.begin(), arguments.end(), "--");
  using Action = LatheCommandLine::Action;
  for (const auto& [flag, action] :
       {std::pair{"--help", Action::kHelp}, std::pair{"--version", Action::kVersion}}) {
    if (std::find(arguments.begin(), end, flag) != end) return {action, std::nullopt};
  }
  if (AsksForPdfExport(arguments)) return {Action::kExportPdf, std::nullopt};

  LatheCommandLine command;
  const auto take = [&command](const std::string& file) {
    if (command.file) throw UsageError{"unknown argument '" + file + "': one file at most"};
    if (!Exists(file)) throw UsageError{"cannot open '" + file + "': no such file"};
    command.file = file;
  };
  bool options = true;
  for (std::size_t n = 0; n < arguments.size(); ++n) {
    const std::string& argument = arguments[n];
    if (options && argument == "--") {
      options = false;
    } else if (options && argument == "--machine") {
      if (n + 1 == arguments.size()) throw UsageError{"--machine needs a value"};
      take(arguments[++n]);
    } else if (options && argument.starts_with("--machine=")) {
      take(argument.substr(std::string("--machine=").size()));
    } else if (options && argument.starts_with("-") && argument != "-") {
      throw UsageError{"unknown argument '" + argument + "'"};
    } else {
      take(argument);
    }
  }
  return command;
}

const char* LatheUsageText() {
  return R"(Usage: kestrova-lathe [[--machine] FILE]
  or:  kestrova-lathe --export-pdf FILE [OPTION]...
Opens the window on the machine file (TOML) or gearset file given; or writes the
printed wall chart to FILE without a window.

  --machine FILE        open the machine file FILE (a name ending in .txt is a
                        gearset file), as when FILE is given alone
  --export-pdf FILE     write the wall chart as PDF and exit; the other options
                        are kestrova-chart's options for the lathe and the chart
                        (see kestrova-chart --help)
  --page-size SIZE      a4 or letter, for --export-pdf  [a4]
  --help                show this help and exit
  --version             show the version and exit

Exit status: 0 when the window was closed or the PDF written, 1 when the PDF could
not be made, 2 for a malformed command line or a FILE that does not exist.
)";
}

}  // namespace kestrova::lathe
