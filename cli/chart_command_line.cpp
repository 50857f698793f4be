/*
 * Turns the arguments of kestrova-chart into a ChartCommandLine, and that into either the judged
 * lathe that gear suggestions start from or a finished chart document. Each argument is offered
 * first to the lathe reader shared with kestrova-calc and then to the chart's own options. Rules
 * that relate one option to another, and defaults that depend on several, are settled after the
 * last argument, so that --teeth may come before --suggest. Once parsed, a command goes to
 * CommandLathe or to CommandChartDocument; both set up the lathe from the same options and settle
 * the tolerance the same way, so a change to one is usually needed in the other.
 */
#include "cli/chart_command_line.h"

#include <charconv>
#include <cmath>

#include "calc/three_pair_search.h"
#include "chart/chart_builder.h"
#include "chart/chart_texts.h"
#include "chart/multi_start.h"
#include "cli/lathe_setup.h"
#include "cli/option_reader.h"
#include "platform/exception.h"

namespace kestrova {

namespace {

// Bounds that keep a run to a chart a person can read and a time they will wait.
constexpr std::size_t kMaxAlternatives = 100;
constexpr std::size_t kMaxSuggestRounds = 24;
// Bounds both ends of --teeth, and lies well within std::int32_t, so that the casts of Count's
// result in TeethRange lose nothing.
constexpr std::int32_t kMaxTeeth = 1000;
// A length of engagement beyond this (10 m) is surely a typing mistake.
constexpr double kMaxLengthMm = 10000;

// Both bounds are themselves allowed. The number is read as an unsigned type, for which
// std::from_chars takes no sign and skips no blanks, so "-1", "+5" and " 5" are all refused, as is
// an empty text.
std::size_t Count(const std::string& option, const std::string& text, std::size_t lowest,
                  std::size_t highest) {
  std::size_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing stops at the first character that is not a digit without calling it an error: "12x"
  // yields 12 with `end` at the x. Only the comparison with the end of the text refuses it. A
  // number too large for std::size_t shows up in `error`.
  if (error != std::errc() || end != text.data() + text.size() || value < lowest ||
      value > highest) {
    throw UsageError{option + " takes a whole number from " + std::to_string(lowest) + " to " +
                     std::to_string(highest) + ", not '" + text + "'"};
  }
  return value;
}

// Splits at the first dash and has Count read each side: "18-127" gives 18 and 127. In "18-20-30"
// the second part is "20-30", which Count refuses at its dash; in "-20" the first part is empty
// and is refused too.
chart::TeethRange TeethRange(const std::string& text) {
  const std::size_t dash = text.find('-');
  const std::string usage = "--teeth takes FROM-TO, two whole numbers from 2 to " +
                            std::to_string(kMaxTeeth) + " with FROM not above TO, not '" + text +
                            "'";
  if (dash == std::string::npos) throw UsageError{usage};
  // Count's own message would speak of a single number. Catching it here lets each fault of the
  // range, including FROM above TO, be reported with the one message that shows the FROM-TO form.
  try {
    const auto from =
        static_cast<std::int32_t>(Count("--teeth", text.substr(0, dash), 2, kMaxTeeth));
    const auto to =
        static_cast<std::int32_t>(Count("--teeth", text.substr(dash + 1), 2, kMaxTeeth));
    // Equal ends pass, so "40-40" is a range of one gear.
    if (from > to) throw UsageError{usage};
    return {from, to};
  } catch (const UsageError&) {
    throw UsageError{usage};
  }
}

// Sets the class of the standard that `text` names: one class per standard.
void ReadClass(const std::string& text, chart::ClassOptions& classes) {
  const std::optional<chart::ToleranceClass> parsed = chart::ParseToleranceClass(text);
  if (!parsed) {
    throw UsageError{
        "--class takes an ISO 965-1 class such as 6g, 6h, 4h, 6e, 6H or 5H, or a Unified "
        "class 1A, 2A, 3A, 1B, 2B or 3B, not '" +
        text + "'"};
  }
  // A reference to the slot in the caller's options, so that the test and the assignment below
  // work on the same one. The standard found in the text picks the slot, not the order in which
  // the classes are given.
  std::optional<chart::ToleranceClass>& standard =
      parsed->standard == chart::ToleranceStandard::kIsoMetric ? classes.metric : classes.unified;
  // A slot is filled once: "--class 6g --class 2A" sets one class for each standard, while
  // "--class 6g --class 6H" throws at the second. A slot left empty is passed on as such to
  // chart::WithClasses, which also gets the machine file's settings.
  if (standard) {
    throw UsageError{"--class takes one class per standard; " + text + " follows " +
                     chart::ToleranceClassName(*standard)};
  }
  standard = *parsed;
}

// std::from_chars ignores the locale, so the decimal point is "." even where the lathe's entries
// are read with a comma. The fixed format takes no exponent: "1e3" stops at the e and is refused
// as not read to its end.
double LengthMm(const std::string& text) {
  double value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
  // Written as !(value > 0) because std::from_chars also accepts "nan", for which value <= 0 would
  // be false and let it through. "inf" is refused by the upper bound.
  if (error != std::errc() || end != text.data() + text.size() || !(value > 0) ||
      value > kMaxLengthMm) {
    throw UsageError{
        "--length takes a length of engagement in mm above 0 and up to 10000, "
        "with \".\" as the decimal point, not '" +
        text + "'"};
  }
  return value;
}

}  // namespace

ChartCommandLine ParseChartCommandLine(const std::vector<std::string>& arguments) {
  ChartCommandLine command;
  // Kept apart from the values: command.teeth is a plain range, which cannot tell whether --teeth
  // was given, and the default thread list is filled in only when --threads was not.
  bool threadsGiven = false;
  bool teethGiven = false;

  OptionReader options(arguments);
  while (options.Next()) {
    const std::string& name = options.Name();
    // True means that the option was one of the lathe's and has been dealt with; false leaves it
    // for the chain below. An option added to ReadLatheOption therefore hides one of the same name
    // here.
    if (ReadLatheOption(options, command.lathe)) continue;
    if (name == "--threads") {
      // A repeated --threads replaces the earlier list instead of adding to it.
      command.threads = chart::ParseThreadList(options.Value());
      threadsGiven = true;
    } else if (name == "--starts") {
      command.starts = static_cast<int>(Count(name, options.Value(), 1, chart::kMaxStarts));
    } else if (name == "--alternatives") {
      command.alternatives = Count(name, options.Value(), 0, kMaxAlternatives);
    } else if (name == "--fewest-changes") {
      options.Flag();
      command.fewestChanges = true;
    } else if (name == "--all-trains") {
      options.Flag();
      command.allTrains = true;
    } else if (name == "--suggest") {
      command.suggestRounds = Count(name, options.Value(), 1, kMaxSuggestRounds);
      command.action = ChartCommandLine::Action::kSuggest;
    } else if (name == "--teeth") {
      command.teeth = TeethRange(options.Value());
      teethGiven = true;
    } else if (name == "--format") {
      const std::string format = options.Value();
      const auto named = chart::ChartFormatNamed(format);
      if (!named) {
        throw UsageError{"--format takes " + chart::ChartFormatNames() + ", not '" + format + "'"};
      }
      command.format = *named;
    } else if (name == "--class") {
      // Unlike the options that overwrite their value, this one adds to command.classes, which is
      // why --class may be given twice.
      ReadClass(options.Value(), command.classes);
    } else if (name == "--lead-share") {
      command.classes.leadSharePercent = LeadSharePercent(options.Value());
    } else if (name == "--length") {
      command.tolerance.lengthMm = LengthMm(options.Value());
    } else if (name == "--within-tolerance") {
      options.Flag();
      command.tolerance.within = true;
    } else if (name == "--help" && !options.HasInlineValue()) {
      // "--help=x" fails the second condition and falls through to the unknown-argument error, and
      // "--version=x" likewise.
      command.action = ChartCommandLine::Action::kHelp;
    } else if (name == "--version" && !options.HasInlineValue()) {
      command.action = ChartCommandLine::Action::kVersion;
    } else {
      throw UsageError{"unknown argument '" + options.Argument() + "'"};
    }
  }
  // Returns before the rules between options, so "--teeth 20-30 --help" shows the help instead of
  // complaining that --suggest is not there. The thread list may still be empty here, as neither
  // action reads it.
  if (command.action == ChartCommandLine::Action::kHelp ||
      command.action == ChartCommandLine::Action::kVersion) {
    return command;
  }
  // Only the suggestions read command.teeth, so for a chart the range would be dropped without a
  // word.
  if (teethGiven && command.action != ChartCommandLine::Action::kSuggest) {
    throw UsageError{"--teeth needs --suggest"};
  }
  // Tests the number of alternatives, not whether the option was given, so "--suggest 3
  // --alternatives 0" is accepted.
  if (command.action == ChartCommandLine::Action::kSuggest &&
      (command.fewestChanges || command.alternatives > 0 || command.allTrains)) {
    throw UsageError{
        "--suggest lists gears, not trains: it takes no --alternatives, "
        "--fewest-changes or --all-trains"};
  }
  if (!threadsGiven) command.threads = chart::AllBuiltInThreads();
  // Has to wait until the loop is over, as --starts may follow --threads, and it covers the
  // built-in sets as well. A thread that names its own starts keeps them: with --starts 3, M8x1
  // gets 3 while Tr16x8(P4) keeps its 2.
  for (chart::WantedThread& thread : command.threads) {
    if (thread.starts == 1) thread.starts = command.starts;
  }
  return command;
}

// The dial and geometry parts are constants that kestrova-calc's help prints too. The defaults in
// brackets and the limits are typed text, so a changed default or bound has to be changed here by
// hand.
std::string ChartUsageText() {
  return R"(Usage: kestrova-chart [OPTION]...
Charts every thread asked for with the change-gear train that cuts it best on your
lathe, its error, and the threads out of reach; or suggests which gears to add.

The lathe: each TEXT is read exactly as if typed into the window's box (defaults in
brackets).
  --machine FILE        take the lathe and its geometry from a machine file; the
                        options below replace what the file gives
  --leadscrew TEXT      leadscrew in threads per inch, or its pitch in mm  [8]
  --metric-leadscrew    the leadscrew is given as a pitch in mm
  --kludge TEXT         spindle speed / first driver gear speed  [1]
  --gears LIST          comma-separated teeth of up to 24 gears, g1 first;
                        gears not named are 0  [32,36,44,48,50,60,80,80,32]
  --gearset FILE        take the 24 gears from a gearset file; --gears then
                        replaces only the leading gears it names
  --max-error TEXT      allowed pitch error in percent  [1]
  --pairs N             the most pairs of gears a train may have: 1 charts
                        simple trains alone, 2 simple and two-pair trains
                        together, 3 trains of up to three pairs, with the
                        lathe's geometry on two middle studs  [2]
)" + std::string(kDialUsage) +
         std::string(kGeometryUsage) +
         R"(The chart:
  --threads LIST        sets and threads separated by "," (by ";" when "," is a
                        decimal comma)  [every built-in set]: metric-coarse,
                        metric-fine, unc, unf, unef, bsw, bsf, bsp, bspt, npt, ba,
                        me, cycle, tr, acme, M8x1, M12x1.75, 1/4-20, 10-32,
                        1/4 UNC, 1.25mm, 11.5tpi, tpi:FROM-TO, mm:FROM-TO:STEP
  --starts N            cut every thread with N starts: each row's train cuts
                        the lead, N pitches, and says how to index to the next
                        start (Tr16x8(P4) names its own)  [1]
  --alternatives N      show N more trains on each row  [0]; a chart shows at
                        most 50000 trains, rows x (1 + N)
  --fewest-changes      set up each row for the fewest gear changes over the
                        whole chart, among the trains within the error; of plans
                        as good, the one of the smallest largest error, then of
                        the smallest total
  --all-trains          with a geometry, also set up trains that do not fit,
                        marked with the rule they break
  --suggest K           instead of the chart, the K gears to add one by one that
                        bring the most rows within the error
  --teeth FROM-TO       the gears --suggest may add  [18-127]
  --format FORMAT       text, csv, json, markdown or html  [text]
Tolerance: beside each train's error, its lead error (the pitch it cuts against
the pitch wanted, per 25 mm, or per inch on inch rows), the longest thread whose
lead error stays within the pitch-diameter tolerance of the class, and the share
of that tolerance the lead error takes over the length judged, for ISO metric
threads (ISO 965-1) and Unified threads (ASME B1.1) of the catalogue; a row of
several threads shows the one of the largest share. Other sets (BSW, BSF, BSP,
BA, ME, cycle, Tr, ACME, pipe tapers) and bare pitches show the lead error only:
no tolerance of theirs is judged.
  --class CLASS         ISO class 6g, 6h, 4h, 6e, 6H, 5H ... or Unified class
                        1A to 3B; once for each standard  [6g, 2A]
  --lead-share P        ✓ when the lead error over the length judged takes at
                        most P percent of the pitch-diameter tolerance, the
                        rest left for the diameter and the flank angle  [50]
  --length MM           judge an engagement of MM mm instead of each thread's
                        normal length (ISO 965-1 group N; ASME B1.1: the
                        diameter)
  --within-tolerance    "within" means the length judged is within tolerance,
                        for the rows a standard judges, instead of the error
                        below --max-error: for the chart, --fewest-changes and
                        --suggest
  --help                show this help and exit
  --version             show the version and exit
Options taking a value also accept --option=VALUE.

Exit status: 0 when the chart was written, 1 when a lathe entry, the arithmetic, the
gearset or machine file, the output or memory failed, the chart would show too many
trains or the advice would take too long (the message goes to standard error), 2 for a
malformed command line.
)";
}

// The members of a braced list are evaluated from left to right, so an exception from reading the
// lathe's figures comes before one from its classes. The machine file's path is passed as an empty
// text when none was given.
JudgedLathe CommandLathe(const ChartCommandLine& command, char decimalSeparator) {
  const LatheSetUp setUp = SetUpLathe(command.lathe);
  return {ReadFigureLathe(setUp, decimalSeparator),
          chart::WithClasses(command.tolerance, command.classes, setUp.tolerance,
                             command.lathe.machinePath.value_or("")),
          setUp.geometry, setUp.gearbox, setUp.Pairs()};
}

// Works as CommandLathe does but keeps the set-up itself, because the document also holds the dial
// and the kludge entry, which JudgedLathe does not carry.
chart::ChartDocument CommandChartDocument(const ChartCommandLine& command, char decimalSeparator,
                                          std::string date) {
  const LatheOptions& entered = command.lathe;
  const LatheSetUp setUp = SetUpLathe(entered);
  const Lathe lathe = ReadFigureLathe(setUp, decimalSeparator);
  const chart::ToleranceSettings tolerance = chart::WithClasses(
      command.tolerance, command.classes, setUp.tolerance, entered.machinePath.value_or(""));
  // MergeRows turns the threads into rows here just as it does for the suggestions, so that both
  // work on the same rows. The tolerance that judges the lines is stored in the document as well,
  // so the two agree.
  std::vector<chart::ChartLine> lines = chart::BuildChart(lathe, chart::MergeRows(command.threads),
                                                          {.alternatives = command.alternatives,
                                                           .fewestChanges = command.fewestChanges,
                                                           .geometry = setUp.geometry,
                                                           .allTrains = command.allTrains,
                                                           .gearbox = setUp.gearbox,
                                                           .pairs = setUp.Pairs()},
                                                          tolerance);
  // Filled by position, in the order of ChartDocument's members. The chart is named after the
  // machine file when there is one, even if a gearset file is given too, then after the gearset
  // file, and has an empty name when there is neither.
  return {lathe,
          std::move(lines),
          command.alternatives,
          std::move(date),
          decimalSeparator,
          setUp.geometry,
          entered.machinePath   ? chart::MachineName(*entered.machinePath)
          : entered.gearsetPath ? chart::MachineName(*entered.gearsetPath)
                                : "",
          tolerance,
          setUp.dial,
          setUp.entries.kludge,
          setUp.gearbox};
}

}  // namespace kestrova
