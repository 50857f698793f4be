#include "chart/dial_column.h"

namespace kestrova::chart {

namespace {

// The ratio of the box's setting the line's n-th train drives through; 1 without a box.
ExactRatio BoxRatioOf(const ChartDocument& document, const ChartLine& line, std::size_t n) {
  return line.levers.empty() ? ExactRatio{} : SettingRatio(document.gearbox, line.levers[n]);
}

}  // namespace

std::string DialColumnText(const ChartDocument& document, const ChartLine& line, std::size_t n) {
  if (!document.dial) return "";
  return DialText(*document.dial, document.kludgeText, line.trains[n],
                  BoxRatioOf(document, line, n));
}

std::string DialShortColumnText(const ChartDocument& document, const ChartLine& line,
                                std::size_t n) {
  if (!document.dial) return "";
  return DialShortText(*document.dial, document.kludgeText, line.trains[n],
                       BoxRatioOf(document, line, n));
}

}  // namespace kestrova::chart
