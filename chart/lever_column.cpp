#include "chart/lever_column.h"

namespace kestrova::chart {

std::string LeversText(const ChartDocument& document, const ChartLine& line, std::size_t n) {
  return line.levers.empty() ? "" : PositionsText(document.gearbox, line.levers[n]);
}

std::string LeversRatioText(const ChartDocument& document, const ChartLine& line, std::size_t n) {
  return line.levers.empty() ? "" : RatioText(SettingRatio(document.gearbox, line.levers[n]));
}

std::vector<std::string> MovedLeverNames(const ChartDocument& document, const ChartLine& line,
                                         std::size_t n) {
  std::vector<std::string> names;
  if (line.movedLevers.empty()) return names;
  const std::vector<GearboxLever>& levers = document.gearbox.levers;
  for (std::size_t lever = 0; lever < levers.size(); ++lever) {
    if (((line.movedLevers[n] >> lever) & 1u) != 0) names.push_back(levers[lever].name);
  }
  return names;
}

namespace {

std::string WithLevers(std::string text, const ChartDocument& document, const ChartLine& line,
                       std::size_t n) {
  for (const std::string& name : MovedLeverNames(document, line, n)) {
    text += (text.empty() ? "" : " ") + name;
  }
  return text;
}

}  // namespace

std::string ChangesText(const ChartDocument& document, const ChartLine& line, std::size_t n) {
  return WithLevers(PlaceNames(line.changes[n]), document, line, n);
}

std::string ShortChangesText(const ChartDocument& document, const ChartLine& line, std::size_t n) {
  return WithLevers(PlaceInitials(line.changes[n]), document, line, n);
}

}  // namespace kestrova::chart
