// kestrova-calc: one calculation from entry texts, its result lines on standard output.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "platform/decimal_separator.h"
#include "platform/exception.h"
#include "cli/gear_entries.h"
#include "calc/gear_search.h"
#include "cli/stream_window.h"

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Calculate(const kestrova::CommandLine& command) {
  try {
    kestrova::StreamWindow window(
        {command.leadscrew, command.thread, command.maxError, command.kludge,
         kestrova::GearEntries(command), command.metricLeadscrew, command.metricThread},
        std::cout);
    kestrova::RunCalculation(window, kestrova::SystemDecimalSeparator());
    std::cout.flush();
    return 0;
  } catch (const kestrova::Exception& error) {
    std::cout.flush();
    std::cerr << "kestrova-calc: " << kestrova::ErrorBoxText(error.Message()) << '\n';
    return kExitFailure;
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  kestrova::CommandLine command;
  try {
    command = kestrova::ParseCommandLine(arguments);
  } catch (const kestrova::UsageError& error) {
    std::cerr << "kestrova-calc: " << error.reason << "\n\n" << kestrova::UsageText();
    return kExitUsage;
  }
  switch (command.action) {
    case kestrova::CommandLine::Action::kHelp:
      std::cout << kestrova::UsageText();
      return 0;
    case kestrova::CommandLine::Action::kVersion:
      std::cout << "kestrova-calc " << KESTROVA_VERSION << '\n';
      return 0;
    case kestrova::CommandLine::Action::kCalculate:
      break;
  }
  return Calculate(command);
}
