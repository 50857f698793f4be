// kestrova-chart: the thread chart of a lathe, or the gears to add to it.
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <new>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "chart/chart_builder.h"
#include "chart/chart_formats.h"
#include "chart/suggestion_formats.h"
#include "cli/chart_command_line.h"
#include "cli/diagnostics.h"
#include "cli/lathe_setup.h"
#include "platform/decimal_separator.h"
#include "platform/exception.h"

namespace {

constexpr std::string_view kProgram = "kestrova-chart";
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The latest time strftime still writes with a four-digit year: 9999-12-31 23:59:59 UTC.
constexpr long long kLastSaneTime = 253402300799;

// Today's date in UTC, or that of SOURCE_DATE_EPOCH so that a build can make the same
// file twice. A value that is not a sane count of seconds since 1970 is ignored with a
// warning, as reproducible-build tools do, rather than dating the chart 1970.
std::string TodayText() {
  std::time_t now = std::time(nullptr);
  if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH")) {
    const std::string_view text(epoch);
    long long seconds = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (error == std::errc() && end == text.data() + text.size() && seconds >= 0 &&
        seconds <= kLastSaneTime) {
      now = static_cast<std::time_t>(seconds);
    } else {
      kestrova::ReportError(std::cerr, kProgram,
                            "warning: SOURCE_DATE_EPOCH '" + std::string(text) +
                                "' is not a number of seconds since 1970; using today");
    }
  }
  std::tm parts{};
  gmtime_r(&now, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

// The whole output, made before anything is written so that a failure writes nothing.
std::string Render(const kestrova::ChartCommandLine& command) {
  using namespace kestrova::chart;
  const char separator = kestrova::SystemDecimalSeparator();
  const kestrova::LatheSetUp setUp = kestrova::SetUpLathe(command.lathe);
  if (const auto zero = ZeroLatheEntry(setUp.entries, separator)) {
    throw kestrova::Exception(
        std::string(*zero == kestrova::Entry::kLeadscrew ? "--leadscrew" : "--kludge") +
        " must not be 0");
  }
  const Lathe lathe = ReadLathe(setUp.entries, separator);
  std::vector<ChartRow> rows = MergeRows(command.threads);
  const ToleranceSettings tolerance = kestrova::WithClasses(
      command.tolerance, command.classes, setUp.tolerance, command.lathe.machinePath.value_or(""));
  std::ostringstream out;
  if (command.action == kestrova::ChartCommandLine::Action::kSuggest) {
    SuggestionResult result =
        SuggestGears(lathe, rows, command.suggestRounds, command.teeth, tolerance);
    WriteSuggestions(
        out, {lathe, std::move(rows), command.teeth, std::move(result), TodayText(), separator},
        command.format);
  } else {
    std::vector<ChartLine> lines = BuildChart(
        lathe, std::move(rows),
        {.alternatives = command.alternatives, .fewestChanges = command.fewestChanges}, tolerance);
    WriteChart(out,
               {lathe, std::move(lines), command.alternatives, TodayText(), separator, tolerance},
               command.format);
  }
  return std::move(out).str();
}

int Run(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  kestrova::UseCheckedStandardOutput();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  kestrova::ChartCommandLine command;
  try {
    command = kestrova::ParseChartCommandLine(arguments);
  } catch (const kestrova::UsageError& error) {
    kestrova::ReportError(std::cerr, kProgram, error.reason);
    std::cerr << '\n' << kestrova::ChartUsageText();
    return kExitUsage;
  } catch (const kestrova::chart::ThreadListError& error) {
    kestrova::ReportError(std::cerr, kProgram, error.reason);
    std::cerr << '\n' << kestrova::chart::ThreadListForms();
    return kExitUsage;
  }
  switch (command.action) {
    case kestrova::ChartCommandLine::Action::kHelp:
      std::cout << kestrova::ChartUsageText();
      return kestrova::FinishStandardOutput(kProgram, 0);
    case kestrova::ChartCommandLine::Action::kVersion:
      std::cout << kProgram << ' ' << KESTROVA_VERSION << '\n';
      return kestrova::FinishStandardOutput(kProgram, 0);
    case kestrova::ChartCommandLine::Action::kChart:
    case kestrova::ChartCommandLine::Action::kSuggest:
      break;
  }
  try {
    std::cout << Render(command);
  } catch (const kestrova::Exception& error) {
    kestrova::ReportError(std::cerr, kProgram, kestrova::ErrorBoxText(error.Message()));
    return kExitFailure;
  }
  return kestrova::FinishStandardOutput(kProgram, 0);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return Run(argc, argv);
  } catch (const std::bad_alloc&) {
    std::cout.flush();
    return kestrova::ReportOutOfMemory(kProgram);
  }
}
