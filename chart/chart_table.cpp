#include "chart/chart_table.h"

#include "chart/chart_texts.h"

namespace kestrova::chart {

namespace {

std::string Teeth(std::int32_t teeth) {
  return teeth == 0 ? "-" : std::to_string(teeth);
}

// A simple train's idler stands where the compound's middle-in gear would.
std::string MiddleIn(const ShaftSetup& setup) {
  if (setup.Compound()) return Teeth(setup.middleIn);
  return setup.idler == 0 ? "idler" : "idler " + std::to_string(setup.idler);
}

}  // namespace

ChartTable MakeChartTable(const ChartDocument& document) {
  ChartTable table{
      {"Thread", "#", "A", "B", "C", "D", "Stud", "Middle in", "Middle out", "Leadscrew", "Cuts",
       "Error %", "Lead error", "Engagement", "Reach", "Changes", "Threads"},
      {false, true, true, true, true, true, true, true, true, true, false, false, false, false,
       false, false, false},
      {}};
  const char separator = document.decimalSeparator;
  for (const ChartLine& line : document.lines) {
    const std::string label = RowLabel(line.row, separator);
    const std::string names = JoinedNames(line.row, ", ");
    if (line.trains.empty()) {
      table.lines.push_back({label, "", "", "", "", "", "", "", "", "", kNoTrainText, "", "", "",
                             kOutOfReachText, "", names});
      continue;
    }
    for (std::size_t n = 0; n < line.trains.size(); ++n) {
      const GearTrain& train = line.trains[n];
      const ShaftSetup& setup = line.setups[n];
      const TrainTolerance& tolerance = line.trainTolerances[n];
      table.lines.push_back(
          {n == 0 ? label : "", std::to_string(n + 1), Teeth(train.drivenA), Teeth(train.drivenB),
           Teeth(train.driverC), Teeth(train.driverD), Teeth(setup.stud), MiddleIn(setup),
           Teeth(setup.middleOut), Teeth(setup.leadscrew), CutText(line.row, train, separator),
           ErrorText(train, separator), LeadErrorText(line.row, tolerance, separator),
           EngagementText(line.row, tolerance, separator), line.within[n] ? "" : kOutOfReachText,
           PlaceNames(line.changes[n]), n == 0 ? names : ""});
    }
  }
  return table;
}

}  // namespace kestrova::chart
