#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "chart/chart_formats.h"
#include "chart/gear_suggestion.h"
#include "chart/thread_list.h"
#include "chart/train_tolerance.h"
#include "cli/command_line.h"
#include "cli/tolerance_setup.h"

namespace kestrova {

// What one run of kestrova-chart was asked to do.
struct ChartCommandLine {
  enum class Action { kChart, kSuggest, kHelp, kVersion };
  Action action = Action::kChart;
  // The lathe, read as kestrova-calc reads it.
  LatheOptions lathe;
  std::vector<chart::WantedThread> threads;  // every built-in set unless --threads is given
  std::size_t alternatives = 0;
  bool fewestChanges = false;
  std::size_t suggestRounds = 0;
  chart::TeethRange teeth;
  chart::ChartFormat format = chart::ChartFormat::kText;
  chart::ToleranceSettings tolerance;  // --length, --within-tolerance
  ClassOptions classes;                // --class, which takes the place of the machine file's
};

// Throws UsageError for a malformed command line, and chart::ThreadListError for a bad
// --threads list.
ChartCommandLine ParseChartCommandLine(const std::vector<std::string>& arguments);

std::string ChartUsageText();

}  // namespace kestrova
