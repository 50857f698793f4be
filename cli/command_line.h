#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/calc_inputs.h"
#include "calc/gearbox.h"
#include "calc/initial_entries.h"
#include "cli/geometry_options.h"
#include "cli/option_reader.h"

namespace kestrova {

// The lathe as the command line gives it; each value absent when not given, so that a
// machine file fills it and, failing that, the window's initial entry does. Entry texts are
// passed on exactly as given, so that they reach the calculation as if typed into the
// window.
struct LatheOptions {
  std::optional<std::string> machinePath;
  std::optional<std::string> leadscrew;
  std::optional<std::string> maxError;
  std::optional<std::string> kludge;
  bool metricLeadscrew = false;
  // --gears sets the leading boxes it names; with --gearset the others keep the file's
  // texts, without it they hold "0". Either replaces the machine file's gears.
  std::optional<std::string> gearsetPath;
  std::optional<std::vector<std::string>> gears;
  GeometryOptions geometry;
  // --dial-teeth and --dial-lines, each replacing the machine file's [dial] key.
  std::optional<std::vector<std::int32_t>> dialTeeth;
  std::optional<std::int32_t> dialLines;
  // --pairs: the most pairs of gears a train may have, in place of the machine file's.
  std::optional<int> pairs;
};

// What one run of kestrova-calc was asked to do.
struct CommandLine {
  enum class Action { kCalculate, kCheck, kInferGearbox, kHelp, kVersion };
  Action action = Action::kCalculate;
  LatheOptions lathe;
  std::string thread{kInitialRequired};
  bool metricThread = false;
  // --check: the teeth of the train, A, B, C, D, or A, D for a simple one, or A, B, E, C,
  // D, F for three pairs.
  std::vector<int> checkTeeth;
  int starts = 1;  // --starts, with --check: the starts the train's lead is cut in
  // --levers, with --check: the gearbox's lever positions, "B 5", one per lever.
  std::optional<std::string> levers;
  // --lead-share, for --check: in place of the machine file's.
  std::optional<double> leadSharePercent;
  // --infer-gearbox: the plate to learn the box from; --plate-lever, the levers it names.
  std::string platePath;
  std::vector<GearboxLever> plateLevers;
};

// Throws UsageError for a malformed command line.
CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Takes the reader's current option when it is one of the lathe's, which both programs
// read alike: --machine, --leadscrew, --metric-leadscrew, --kludge, --gears, --gearset,
// --max-error, --pairs, the dial's and the geometry's options. False for any other option.
bool ReadLatheOption(OptionReader& options, LatheOptions& lathe);

// Reads --lead-share's percent: a number above 0 and at most 100. Throws UsageError.
double LeadSharePercent(const std::string& text);

std::string UsageText();

}  // namespace kestrova
