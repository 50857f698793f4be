#include "chart/dial_column.h"

namespace kestrova::chart {

std::string DialColumnText(const ChartDocument& document, const ChartLine& line, std::size_t n) {
  if (!document.dial) return "";
  const ExactRatio box =
      line.levers.empty() ? ExactRatio{} : SettingRatio(document.gearbox, line.levers[n]);
  return DialText(*document.dial, document.kludgeText, line.trains[n], box);
}

}  // namespace kestrova::chart
