/*
 * Turns the arguments of kestrova-calc into a CommandLine, and holds the readers of lathe options
 * that kestrova-chart uses as well. Each value is checked as it is met, and a malformed one throws
 * UsageError with a message that quotes it. What the run is to do is known only after the last
 * argument: a --check train then turns the plain listing into a check, and the rules on which
 * options go together are tested against the action so found. Those tests therefore depend on
 * their order.
 */
#include "cli/command_line.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "calc/geometry_entry.h"
#include "calc/three_pair_search.h"
#include "calc/train_teeth.h"
#include "chart/multi_start.h"
#include "cli/lathe_setup.h"
#include "cli/option_reader.h"
#include "gearset/machine_file.h"

namespace kestrova {
namespace {

// The number of teeth returned tells the kind of train: two for a simple one, four for two pairs,
// six for three. ParseCommandLine relies on this, and on an empty list meaning that --check was
// not given.
std::vector<int> CheckTeeth(const std::string& list) {
  const auto teeth = ReadTrainTeeth(list, kMostPairs);
  if (!teeth) {
    throw UsageError{
        "--check takes A,B,C,D, A,D or A,B,E,C,D,F: whole numbers of teeth from 2 to " +
        std::to_string(kMostTrainTeeth) + ", not '" + list + "'"};
  }
  return *teeth;
}

// A whole number from 1 to the largest gear there is, or a comma-separated list of them.
std::vector<std::int32_t> DialCounts(const std::string& option, const std::string& list,
                                     bool several) {
  // Made before the loop because a bad number and an unwanted second number are refused with the
  // same message.
  const std::string usage =
      option + " takes " +
      (several ? "whole numbers of teeth, separated by \",\"," : "a whole number") + " from 1 to " +
      std::to_string(kMaxLargestGear) + ", not '" + list + "'";
  std::vector<std::int32_t> counts;
  std::size_t start = 0;
  for (;;) {
    // find gives npos when no comma is left, and the minimum turns that into the end of the text.
    // "16,18" is thus read as the characters from 0 to 2 and then from 3 to 5.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(list.data() + start, list.data() + comma, value);
    // An empty item, as in "16,,18" or after the last comma of "16,", holds no digits and fails
    // with an error from std::from_chars. The type is signed, so "-5" is read in full and refused
    // by the lower bound.
    if (error != std::errc() || end != list.data() + comma || value < 1 ||
        value > kMaxLargestGear) {
      throw UsageError{usage};
    }
    counts.push_back(value);
    if (comma == list.size()) break;
    // A comma after the first number is refused here when just one is wanted, so a list returned
    // with `several` false holds exactly one count.
    if (!several) throw UsageError{usage};
    start = comma + 1;
  }
  return counts;
}

// "NAME=P1,P2,…": a lever of a plate and its positions in order.
GearboxLever PlateLever(const std::string& text, std::vector<GearboxLever> earlier) {
  const std::string usage =
      "--plate-lever takes a lever's name and its positions, NAME=P1,P2,… (range=A,B,C), not '" +
      text + "'";
  // The name ends at the first "=", so a later one belongs to a position. A text with nothing
  // after that "=" is refused here.
  const std::size_t equals = text.find('=');
  if (equals == std::string::npos || equals + 1 == text.size()) throw UsageError{usage};
  GearboxLever lever{text.substr(0, equals), {}, {}};
  std::size_t start = equals + 1;
  for (;;) {
    const std::size_t comma = std::min(text.find(',', start), text.size());
    lever.positions.push_back(text.substr(start, comma - start));
    // One empty entry per position keeps the two lists the same length: "range=A,B,C" gives three
    // positions and three ratios still without a value. The option names positions only; the
    // ratios are what --infer-gearbox has to work out.
    lever.ratios.emplace_back();
    if (comma == text.size()) break;
    start = comma + 1;
  }
  // `earlier` is a copy, so adding the lever for the check leaves the caller's list alone, and the
  // caller appends the returned lever itself. Checking the levers together brings out a fault
  // between two of them at the later one.
  earlier.push_back(lever);
  if (const auto fault = GearboxFault(Gearbox{earlier})) {
    throw UsageError{"--plate-lever '" + text +
                     "': " + (fault->starts_with("has") ? "the levers " : "") + *fault};
  }
  return lever;
}

// The bounds are the search's constants, but the message spells out 1, 2 and 3, so it has to
// change with them. A sign is read, and "-1" is then refused by the lower bound.
int Pairs(const std::string& text) {
  int pairs = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pairs);
  if (error != std::errc() || end != text.data() + text.size() || pairs < kLeastPairs ||
      pairs > kMostPairs) {
    throw UsageError{
        "--pairs takes the most pairs of gears a train may have: 1 (simple trains), 2 or 3, "
        "not '" +
        text + "'"};
  }
  return pairs;
}

}  // namespace

// Outside the unnamed namespace because kestrova-chart reads its own --lead-share with it, so both
// programs accept the same texts: "12.5" passes, while "5e1" is refused since the fixed format
// stops at the e. The range is left to IsLeadSharePercent.
double LeadSharePercent(const std::string& text) {
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  if (error != std::errc() || end != text.data() + text.size() || !IsLeadSharePercent(value)) {
    throw UsageError{
        "--lead-share takes the percent of the pitch-diameter tolerance a train's lead error "
        "may take, above 0 and at most 100, with \".\" as the decimal point, not '" +
        text + "'"};
  }
  return value;
}

// Returns true when the current option was the lathe's and its value is stored, false when the
// caller should try its own. The leadscrew, kludge and error texts are stored as typed, because
// they are read later with the decimal separator, which is not known here. A repeated option
// replaces what it stored before.
bool ReadLatheOption(OptionReader& options, LatheOptions& lathe) {
  const std::string& name = options.Name();
  if (name == "--machine") {
    lathe.machinePath = options.Value();
  } else if (name == "--leadscrew") {
    lathe.leadscrew = options.Value();
  } else if (name == "--metric-leadscrew") {
    options.Flag();
    lathe.metricLeadscrew = true;
  } else if (name == "--kludge") {
    lathe.kludge = options.Value();
  } else if (name == "--gears") {
    lathe.gears = SplitGearList(options.Value());
  } else if (name == "--gearset") {
    lathe.gearsetPath = options.Value();
  } else if (name == "--max-error") {
    lathe.maxError = options.Value();
  } else if (name == "--pairs") {
    lathe.pairs = Pairs(options.Value());
  } else if (name == "--dial-teeth") {
    lathe.dialTeeth = DialCounts(name, options.Value(), true);
  } else if (name == "--dial-lines") {
    // front() has an element to return, as DialCounts either throws or yields at least one count.
    lathe.dialLines = DialCounts(name, options.Value(), false).front();
  } else {
    // The geometry options come last, and their answer is the final word on whether the option
    // belongs to the lathe.
    return ReadGeometryOption(options, lathe.geometry);
  }
  return true;
}

CommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
  CommandLine command;
  // Set by --thread and by --metric-thread, as either one asks for a thread and so clashes with
  // --check and --infer-gearbox.
  bool threadGiven = false;
  OptionReader options(arguments);
  while (options.Next()) {
    const std::string& name = options.Name();
    if (ReadLatheOption(options, command.lathe)) continue;
    if (name == "--thread") {
      command.thread = options.Value();
      threadGiven = true;
    } else if (name == "--metric-thread") {
      options.Flag();
      command.metricThread = true;
      threadGiven = true;
    } else if (name == "--starts") {
      // Named because `end` points into it: the comparison below needs the text to be still there.
      const std::string value = options.Value();
      const auto [end, error] =
          std::from_chars(value.data(), value.data() + value.size(), command.starts);
      if (error != std::errc() || end != value.data() + value.size() || command.starts < 1 ||
          command.starts > chart::kMaxStarts) {
        throw UsageError{"--starts takes a whole number from 1 to " +
                         std::to_string(chart::kMaxStarts) + ", not '" + value + "'"};
      }
    } else if (name == "--check") {
      // Only the teeth are kept here; the action changes after the loop, when it is known whether
      // another option has set it.
      command.checkTeeth = CheckTeeth(options.Value());
    } else if (name == "--levers") {
      command.levers = options.Value();
    } else if (name == "--infer-gearbox") {
      command.platePath = options.Value();
      command.action = CommandLine::Action::kInferGearbox;
    } else if (name == "--plate-lever") {
      // Gets the levers read so far, to be checked along with the new one. Their order on the
      // command line is the order they keep.
      command.plateLevers.push_back(PlateLever(options.Value(), command.plateLevers));
    } else if (name == "--lead-share") {
      command.leadSharePercent = LeadSharePercent(options.Value());
    } else if (name == "--help" && !options.HasInlineValue()) {
      command.action = CommandLine::Action::kHelp;
    } else if (name == "--version" && !options.HasInlineValue()) {
      command.action = CommandLine::Action::kVersion;
    } else {
      throw UsageError{"unknown argument '" + options.Argument() + "'"};
    }
  }
  if (command.action == CommandLine::Action::kInferGearbox) {
    if (threadGiven || !command.checkTeeth.empty()) {
      throw UsageError{
          "--infer-gearbox learns the box from its plate: it takes no --thread, "
          "--metric-thread or --check"};
    }
    // The leadscrew otherwise falls back to a default, which here would give a gearbox worked out
    // for a lathe nobody described, so it has to be stated.
    if (!command.lathe.machinePath && !command.lathe.leadscrew) {
      throw UsageError{
          "--infer-gearbox needs the lathe's leadscrew: give --machine or --leadscrew"};
    }
  }
  if (!command.plateLevers.empty() && command.action != CommandLine::Action::kInferGearbox) {
    throw UsageError{"--plate-lever names the levers of a plate: it needs --infer-gearbox"};
  }
  // Changes only the plain listing, so --help and --version still win over --check. It has to come
  // before the tests below, which compare the action with kCheck.
  if (!command.checkTeeth.empty() && command.action == CommandLine::Action::kCalculate) {
    if (threadGiven) {
      throw UsageError{"--check tells what a train cuts: it takes no --thread or --metric-thread"};
    }
    command.action = CommandLine::Action::kCheck;
  }
  // Tests the value, so "--starts 1" passes without --check.
  if (command.starts > 1 && command.action != CommandLine::Action::kCheck) {
    throw UsageError{"--starts tells how to index a --check train to its next start: give --check"};
  }
  if (command.levers && command.action != CommandLine::Action::kCheck) {
    throw UsageError{"--levers sets the gearbox for a --check train: give --check"};
  }
  // Here the option's presence counts, not its value: "--pairs 2" is refused along with --check
  // even though 2 is the default.
  if (command.lathe.pairs && command.action != CommandLine::Action::kCalculate) {
    throw UsageError{
        "--pairs chooses the trains listed: it takes no --check (whose gears say the pairs) or "
        "--infer-gearbox"};
  }
  // Six counts are a train of three pairs. More than one start without --check has been refused
  // above, so this concerns checked trains alone.
  if (command.checkTeeth.size() == 6 && command.starts > 1) {
    throw UsageError{"--starts indexes a --check train of one or two pairs"};
  }
  if (command.leadSharePercent && command.action == CommandLine::Action::kCalculate) {
    throw UsageError{"--lead-share judges the threads --check lists: it needs --check"};
  }
  return command;
}

// Shares the dial and geometry parts with ChartUsageText, so an edit to those constants shows in
// both helps. The options described on both sides in the typed text, such as --gears and --pairs,
// have to be kept in step by hand.
std::string UsageText() {
  return R"(Usage: kestrova-calc [OPTION]...
Lists every change-gear train that cuts the wanted thread within the allowed error,
one line per train, exactly as the Kestrova window lists them; or, with --check, what
one train cuts and whether it goes on the lathe.

Each TEXT is read exactly as if typed into the window's box (defaults in brackets).
  --machine FILE        take the lathe and its geometry from a machine file; the
                        options below replace what the file gives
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
  --pairs N             the most pairs of gears a train may have: 1 (simple
                        trains), 2 or 3 (a second middle stud); with 1 or 3,
                        the 20 best trains in Kestrova's own lines, not the
                        window's  [2]
  --check A,B,C,D       instead of the list, what this train cuts (A,D for a
                        simple train, A,B,E,C,D,F for three pairs), the
                        nearest catalogue threads and, with a geometry,
                        whether and how it goes on the lathe
  --starts N            with --check: the train's lead is of N starts; how to
                        index to the next, by the stud gear D or the compound
  --levers "POS ..."    with --check on a lathe with a gearbox: the lever
                        positions, one per lever in the machine file's order
  --infer-gearbox PLATE  instead of the list, work out a quick-change gearbox
                        from its plate, a CSV file of thread,train,positions
                        rows, and print its [gearbox] table for the machine file
  --plate-lever NAME=P1,P2,...
                        with --infer-gearbox: the next lever's name and its
                        positions in order; without it the levers are lever1,
                        lever2... with the positions the plate names
  --lead-share P        with --check, ✓ when the lead error takes at most P
                        percent of the class's pitch-diameter tolerance over
                        the normal length of engagement  [50]
)" + std::string(kDialUsage) +
         std::string(kGeometryUsage) +
         R"(  --help                show this help and exit
  --version             show the version and exit
Options taking a value also accept --option=VALUE.

Exit status: 0 when the lines were listed, 1 when an entry, the arithmetic, a file,
a plate, the output or memory failed (the message goes to standard error), 2 for a
malformed command line.
)";
}

}  // namespace kestrova
