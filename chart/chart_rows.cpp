#include "chart/chart_rows.h"

#include <algorithm>
#include <map>
#include <utility>

#include "calc/extended_arithmetic.h"
#include "calc/number_text.h"

namespace kestrova::chart {

double EnteredPitch(const std::string& pitch) {
  // Pitch texts always use ".".
  return StoreDouble(TextToDecimal(pitch, '.'));
}

double WantedTpi(PitchUnit unit, double entered) {
  if (unit == PitchUnit::kThreadsPerInch) return entered;
  return StoreDouble(Divide(kMillimetresPerInch, entered));
}

std::vector<ChartRow> MergeRows(const std::vector<WantedThread>& threads) {
  // Keyed so that the map's order is the chart's order: metric by increasing pitch, then
  // inch by decreasing TPI.
  std::map<std::pair<int, double>, ChartRow> rows;
  for (const WantedThread& thread : threads) {
    const double entered = EnteredPitch(thread.pitch);
    const bool metric = thread.unit == PitchUnit::kMillimetre;
    const auto key = metric ? std::pair(0, entered) : std::pair(1, -entered);
    auto [place, added] = rows.try_emplace(key);
    ChartRow& row = place->second;
    if (added) row = {thread.unit, thread.pitch, entered, WantedTpi(thread.unit, entered), {}};
    if (!thread.name.empty() &&
        std::find(row.names.begin(), row.names.end(), thread.name) == row.names.end()) {
      row.names.push_back(thread.name);
    }
  }
  std::vector<ChartRow> ordered;
  ordered.reserve(rows.size());
  for (auto& [key, row] : rows) ordered.push_back(std::move(row));
  return ordered;
}

}  // namespace kestrova::chart
