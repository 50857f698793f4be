#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calc/geometry.h"
#include "calc/lathe.h"
#include "chart/chart_formats.h"
#include "chart/gear_suggestion.h"
#include "chart/thread_list.h"
#include "chart/tolerance_classes.h"
#include "chart/train_tolerance.h"
#include "cli/command_line.h"

namespace kestrova {

// What one run of kestrova-chart was asked to do.
struct ChartCommandLine {
  enum class Action { kChart, kSuggest, kHelp, kVersion };
  Action action = Action::kChart;
  // The lathe, read as kestrova-calc reads it.
  LatheOptions lathe;
  std::vector<chart::WantedThread> threads;  // every built-in set unless --threads is given
  int starts = 1;  // --starts: of each thread not named with its own starts
  std::size_t alternatives = 0;
  bool fewestChanges = false;
  bool allTrains = false;  // with geometry, set-ups that do not fit too, marked
  std::size_t suggestRounds = 0;
  chart::TeethRange teeth;
  chart::ChartFormat format = chart::ChartFormat::kText;
  chart::ToleranceSettings tolerance;  // --length, --within-tolerance
  chart::ClassOptions classes;         // --class, which takes the place of the machine file's
};

// Throws UsageError for a malformed command line, and chart::ThreadListError for a bad
// --threads list.
ChartCommandLine ParseChartCommandLine(const std::vector<std::string>& arguments);

std::string ChartUsageText();

// The lathe the command line gives, from its options and machine file, its geometry, and
// what its rows are judged by: --length, --within-tolerance and the classes of --class,
// else of the machine file.
struct JudgedLathe {
  Lathe lathe;
  chart::ToleranceSettings tolerance;
  std::optional<Geometry> geometry;
  Gearbox gearbox;
  int pairs = kDefaultPairs;
};

// Throws what setting up and reading the lathe throw, an Exception for a leadscrew or
// kludge factor of 0, and a MachineFileError for a class the machine file's standard does
// not have.
JudgedLathe CommandLathe(const ChartCommandLine& command, char decimalSeparator);

// The chart the command line asks for (Action::kChart), with the date and the decimal
// separator for the text formats; kestrova-chart writes it and kestrova-lathe prints it.
// Throws what CommandLathe and building the chart throw.
chart::ChartDocument CommandChartDocument(const ChartCommandLine& command, char decimalSeparator,
                                          std::string date);

}  // namespace kestrova
