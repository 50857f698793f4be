#include "cli/command_line.h"

#include <string_view>

#include "ui/initial_entries.h"

namespace kestrova {

namespace {

std::vector<std::string> SplitGearList(std::string_view list) {
  std::vector<std::string> items;
  std::size_t start = 0;
  for (std::size_t comma = list.find(','); comma != std::string_view::npos;
       comma = list.find(',', start)) {
    items.emplace_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  items.emplace_back(list.substr(start));
  if (items.size() > static_cast<std::size_t>(kGearCount)) {
    throw UsageError{"--gears names more than 24 gears"};
  }
  return items;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  command.leadscrew = kInitialLeadscrew;
  command.thread = kInitialRequired;
  command.maxError = kInitialMaxError;
  command.kludge = kInitialKludge;

  for (std::size_t n = 0; n < arguments.size(); ++n) {
    const std::string& argument = arguments[n];
    const std::size_t equals = argument.find('=');
    const std::string name = argument.substr(0, equals);
    const bool inlineValue = equals != std::string::npos && argument.starts_with("--");
    // The value is the user's text, taken whole even when it is empty or starts with "-".
    auto value = [&]() -> std::string {
      if (inlineValue) return argument.substr(equals + 1);
      if (n + 1 >= arguments.size()) throw UsageError{name + " needs a value"};
      return arguments[++n];
    };
    auto flag = [&](bool& target) {
      if (inlineValue) throw UsageError{name + " takes no value"};
      target = true;
    };

    if (name == "--leadscrew") {
      command.leadscrew = value();
    } else if (name == "--thread") {
      command.thread = value();
    } else if (name == "--max-error") {
      command.maxError = value();
    } else if (name == "--kludge") {
      command.kludge = value();
    } else if (name == "--gears") {
      command.gears = SplitGearList(value());
    } else if (name == "--gearset") {
      command.gearsetPath = value();
    } else if (name == "--metric-leadscrew") {
      flag(command.metricLeadscrew);
    } else if (name == "--metric-thread") {
      flag(command.metricThread);
    } else if (name == "--help" && !inlineValue) {
      command.action = CommandLine::Action::kHelp;
    } else if (name == "--version" && !inlineValue) {
      command.action = CommandLine::Action::kVersion;
    } else {
      throw UsageError{"unknown argument '" + argument + "'"};
    }
  }
  return command;
}

std::string UsageText() {
  return R"(Usage: kestrova-calc [OPTION]...
Lists every change-gear train that cuts the wanted thread within the allowed error,
one line per train, exactly as the Kestrova window lists them.

Each TEXT is read exactly as if typed into the window's box (defaults in brackets).
  --leadscrew TEXT      leadscrew in threads per inch, or its pitch in mm  [8]
  --metric-leadscrew    the leadscrew is given as a pitch in mm
  --thread TEXT         thread wanted, in threads per inch or pitch in mm  [12]
  --metric-thread       the thread is given, and listed, as a pitch in mm
  --max-error TEXT      allowed pitch error in percent  [1]
  --kludge TEXT         spindle speed / first driver gear speed  [1]
  --gears LIST          comma-separated teeth of up to 24 gears, g1 first;
                        gears not named are 0  [32,36,44,48,50,60,80,80,32]
  --gearset FILE        take the 24 gears from a gearset file; --gears then
                        replaces only the leading gears it names
  --help                show this help and exit
  --version             show the version and exit
Options taking TEXT also accept --option=TEXT.

Exit status: 0 when the lines were listed, 1 when an entry or the arithmetic failed
(the message goes to standard error), 2 for a malformed command line.
)";
}

}  // namespace kestrova
