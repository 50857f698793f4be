// kestrova-chart: the thread chart of a lathe, or the gears to add to it.
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "chart/chart_builder.h"
#include "chart/chart_formats.h"
#include "chart/suggestion_formats.h"
#include "cli/chart_command_line.h"
#include "cli/diagnostics.h"
#include "platform/chart_date.h"
#include "platform/decimal_separator.h"
#include "platform/exception.h"

namespace {

constexpr std::string_view kProgram = "kestrova-chart";
// ChartUsageText spells out both exit statuses for users, so the numbers and that text have to
// change together.
constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The whole output, made before anything is written so that a failure writes nothing.
std::string Render(const kestrova::ChartCommandLine& command) {
  using namespace kestrova::chart;
  // Read once, so that the lathe's entries are read and the output is written with the same
  // separator.
  const char separator = kestrova::SystemDecimalSeparator();
  std::string warning;
  const std::string date = kestrova::ChartDate(warning);
  // A date warning does not stop the run: it goes to standard error, so that it cannot end up
  // inside a chart sent to a file.
  if (!warning.empty()) kestrova::ReportError(std::cerr, kProgram, warning);
  std::ostringstream out;
  if (command.action == kestrova::ChartCommandLine::Action::kSuggest) {
    // Bound by position to JudgedLathe's members, so these names have to follow any change in
    // their order.
    const auto [lathe, tolerance, geometry, gearbox, pairs] =
        kestrova::CommandLathe(command, separator);
    std::vector<ChartRow> rows = MergeRows(command.threads);
    // Done as a statement of its own because the rows are moved into the report just below, and
    // have to be intact while the gears are sought.
    SuggestionResult result = SuggestGears(lathe, rows, command.suggestRounds, command.teeth,
                                           tolerance, geometry, gearbox, pairs);
    WriteSuggestions(out,
                     {lathe, std::move(rows), TeethTried(command.teeth, geometry),
                      std::move(result), date, separator, gearbox, pairs},
                     command.format);
  } else {
    WriteChart(out, kestrova::CommandChartDocument(command, separator, date), command.format);
  }
  // On an rvalue stream str() can hand over its buffer instead of copying it.
  return std::move(out).str();
}

int Run(int argc, char** argv) {
  // Has to come before any input or output on the standard streams, as its effect afterwards is up
  // to the implementation.
  std::ios::sync_with_stdio(false);
  kestrova::UseCheckedStandardOutput();
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  kestrova::ChartCommandLine command;
  try {
    command = kestrova::ParseChartCommandLine(arguments);
  } catch (const kestrova::UsageError& error) {
    kestrova::ReportError(std::cerr, kProgram, error.reason);
    std::cerr << '\n' << kestrova::ChartUsageText();
    // A malformed option brings the whole help, a bad --threads list only the forms a list may
    // take; both end with the same status.
    return kExitUsage;
  } catch (const kestrova::chart::ThreadListError& error) {
    kestrova::ReportError(std::cerr, kProgram, error.reason);
    std::cerr << '\n' << kestrova::chart::ThreadListForms();
    return kExitUsage;
  }
  switch (command.action) {
    case kestrova::ChartCommandLine::Action::kHelp:
      std::cout << kestrova::ChartUsageText();
      // Paths that write to standard output return through FinishStandardOutput instead of a bare
      // 0, as the usage text promises status 1 when the output fails.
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
    kestrova::ReportError(std::cerr, kProgram, kestrova::ErrorBoxText(error.InWords()));
    // Only kestrova::Exception is turned into a message here; anything else thrown leaves Run for
    // the wrapper in main.
    return kExitFailure;
  }
  return kestrova::FinishStandardOutput(kProgram, 0);
}

}  // namespace

int main(int argc, char** argv) {
  return kestrova::RunReportingOutOfMemory(kProgram, Run, argc, argv);
}
