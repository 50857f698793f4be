#include "chart/dial_column.h"

namespace kestrova::chart {

std::string DialColumnText(const ChartDocument& document, const GearTrain& train) {
  if (!document.dial) return "";
  return DialText(*document.dial, document.kludgeText, train);
}

}  // namespace kestrova::chart
