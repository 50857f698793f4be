#include "chart/chart_table.h"

#include <algorithm>

#include "chart/chart_texts.h"
#include "chart/dial_column.h"
#include "chart/fixed_number.h"
#include "chart/lever_column.h"
#include "chart/multi_start.h"

namespace kestrova::chart {

namespace {

std::string Teeth(std::int32_t teeth) {
  return teeth == 0 ? "-" : std::to_string(teeth);
}

// Where the centre distances and the fit stand, after the leadscrew gear.
constexpr std::ptrdiff_t kFitColumn = 10;

// Two decimals: a hundredth of a millimetre is finer than any banjo is set.
std::string Millimetres(double length, char decimalSeparator) {
  std::string shown = FixedNumber(length, 2);
  std::replace(shown.begin(), shown.end(), '.', decimalSeparator);
  return shown;
}

// A simple train's idler stands where the compound's middle-in gear would.
std::string MiddleIn(const ShaftSetup& setup) {
  if (setup.Compound()) return Teeth(setup.middleIn);
  return setup.idler == 0 ? "idler" : "idler " + std::to_string(setup.idler);
}

}  // namespace

ChartTable MakeChartTable(const ChartDocument& document) {
  const bool measured = document.geometry.has_value();
  ChartTable table{
      {"Thread", "#", "A", "B", "C", "D", "Stud", "Middle in", "Middle out", "Leadscrew", "Cuts",
       "Error %", "Lead error", "Engagement", "Reach", "Changes", "Threads"},
      {false, true, true, true, true, true, true, true, true, true, false, false, false, false,
       false, false, false},
      {},
      {},
      14};
  if (measured) {
    table.header.insert(table.header.begin() + kFitColumn, {"SM mm", "ML mm", "Fits"});
    table.alignRight.insert(table.alignRight.begin() + kFitColumn, {true, true, false});
    table.reachColumn += 3;
  }
  // A chart with a multi-start row shows each row's lead and how to index to the next
  // start, then the dial's verdict, before the names, which close every line; each line
  // takes its cells in the order the header took its titles.
  const bool boxed = !document.gearbox.levers.empty();
  const auto addLevers = [&table, boxed](const std::string& positions) {
    if (boxed) table.lines.back().insert(table.lines.back().end() - 1, positions);
  };
  if (boxed) {
    table.header.insert(table.header.end() - 1, kLeversHeader);
    table.alignRight.insert(table.alignRight.end() - 1, false);
  }
  const bool multiStart = std::any_of(document.lines.begin(), document.lines.end(),
                                      [](const ChartLine& line) { return line.row.starts > 1; });
  const auto addStarts = [&table, multiStart](const std::string& lead,
                                              const std::string& indexing) {
    if (multiStart) table.lines.back().insert(table.lines.back().end() - 1, {lead, indexing});
  };
  if (multiStart) {
    table.header.insert(table.header.end() - 1, {"Lead", "Indexing"});
    table.alignRight.insert(table.alignRight.end() - 1, {false, false});
  }
  const auto addDial = [&table, &document](const std::string& verdict) {
    if (document.dial) table.lines.back().insert(table.lines.back().end() - 1, verdict);
  };
  if (document.dial) {
    table.header.insert(table.header.end() - 1, kDialHeader);
    table.alignRight.insert(table.alignRight.end() - 1, false);
  }
  const char separator = document.decimalSeparator;
  for (const ChartLine& line : document.lines) {
    const std::string label = RowLabel(line.row, separator);
    const std::string names = JoinedNames(line.row, ", ");
    if (line.trains.empty()) {
      table.lines.push_back({label, "", "", "", "", "", "", "", "", "", kNoTrainText, "", "", "",
                             kOutOfReachText, "", names});
      if (measured) table.lines.back().insert(table.lines.back().begin() + kFitColumn, 3, "");
      addLevers("");
      addStarts(LeadLabel(line.row, separator), "");
      addDial("");
      table.outOfReach.push_back(true);
      continue;
    }
    for (std::size_t n = 0; n < line.trains.size(); ++n) {
      const GearTrain& train = line.trains[n];
      const ShaftSetup& setup = line.setups[n];
      const TrainTolerance& tolerance = line.trainTolerances[n];
      const bool within = line.within[n];
      const bool goesOn = n > 0 || !line.noTrainFits;
      table.lines.push_back(
          {n == 0 ? label : "", std::to_string(n + 1), Teeth(train.drivenA), Teeth(train.drivenB),
           Teeth(train.driverC), Teeth(train.driverD), Teeth(setup.stud), MiddleIn(setup),
           Teeth(setup.middleOut), Teeth(setup.leadscrew), CutText(line.row, train, separator),
           ErrorText(train, separator), LeadErrorText(line.row, tolerance, separator),
           EngagementText(line.row, tolerance, separator),
           !within  ? kOutOfReachText
           : goesOn ? ""
                    : kNoTrainFitsText,
           ChangesText(document, line, n), n == 0 ? names : ""});
      if (measured) {
        const FitCheck& fit = line.fits[n];
        table.lines.back().insert(
            table.lines.back().begin() + kFitColumn,
            {Millimetres(fit.studToMiddle, separator),
             Millimetres(fit.middleToLeadscrew, separator), fit.Fits() ? "yes" : FitText(fit)});
      }
      addLevers(LeversText(document, line, n));
      addStarts(n == 0 ? LeadLabel(line.row, separator) : "",
                IndexingText(line.row, setup.stud, document.kludgeText, separator));
      addDial(DialColumnText(document, line, n));
      table.outOfReach.push_back(!within);
    }
  }
  return table;
}

}  // namespace kestrova::chart
