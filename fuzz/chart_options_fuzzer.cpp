// The options of kestrova-chart, which kestrova-lathe --export-pdf takes too: the input's
// NUL-separated parts are the arguments. Whatever they are, they are read or refused with
// a message, and a lathe read from options alone is one the chart can use.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "calc/three_pair_search.h"
#include "cli/chart_command_line.h"
#include "cli/option_reader.h"
#include "fuzz/require.h"
#include "platform/exception.h"

namespace kestrova::fuzz {
namespace {

std::vector<std::string> Arguments(std::string_view input) {
  std::vector<std::string> arguments;
  std::size_t start = 0;
  while (start <= input.size()) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    arguments.emplace_back(input.substr(start, end - start));
    start = end + 1;
  }
  return arguments;
}

// Files are no part of this target: the machine file and the gearset have their own.
bool NamesAFile(const ChartCommandLine& command) {
  return command.lathe.machinePath || command.lathe.gearsetPath;
}

}  // namespace
}  // namespace kestrova::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using kestrova::fuzz::Require;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  kestrova::ChartCommandLine command;
  try {
    command = kestrova::ParseChartCommandLine(kestrova::fuzz::Arguments(input));
  } catch (const kestrova::UsageError& error) {
    Require(!error.reason.empty(), "a refused command line says why");
    return 0;
  } catch (const kestrova::chart::ThreadListError& error) {
    Require(!error.reason.empty(), "a refused thread list says why");
    return 0;
  }
  if (command.action != kestrova::ChartCommandLine::Action::kChart ||
      kestrova::fuzz::NamesAFile(command)) {
    return 0;
  }
  try {
    const kestrova::JudgedLathe judged = kestrova::CommandLathe(command, '.');
    Require(std::isfinite(judged.lathe.leadTpi) && judged.lathe.leadTpi != 0,
            "a lathe read has a leadscrew the chart can divide by");
  } catch (const kestrova::Exception& error) {
    Require(!error.Message().empty(), "a refused lathe says why");
  }
  return 0;
}
