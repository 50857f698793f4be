#include "chart/chart_rows.h"

#include <algorithm>
#include <map>
#include <utility>

#include "calc/extended_arithmetic.h"
#include "calc/number_text.h"

namespace kestrova::chart {

namespace {

double EnteredValue(const std::string& pitch) {
  // Pitch texts always use "."; the value is what the window reads from the same digits.
  return StoreDouble(TextToDecimal(pitch, '.'));
}

}  // namespace

double WantedTpi(PitchUnit unit, const std::string& pitch) {
  const double entered = EnteredValue(pitch);
  if (unit == PitchUnit::kThreadsPerInch) return entered;
  return StoreDouble(Divide(kMillimetresPerInch, entered));
}

std::vector<ChartRow> MergeRows(const std::vector<WantedThread>& threads) {
  // Keyed so that the map's order is the chart's order: metric by increasing pitch, then
  // inch by decreasing TPI.
  std::map<std::pair<int, double>, ChartRow> rows;
  for (const WantedThread& thread : threads) {
    const double entered = EnteredValue(thread.pitch);
    const bool metric = thread.unit == PitchUnit::kMillimetre;
    const auto key = metric ? std::pair(0, entered) : std::pair(1, -entered);
    auto [place, added] = rows.try_emplace(key);
    ChartRow& row = place->second;
    if (added) row = {thread.unit, thread.pitch, WantedTpi(thread.unit, thread.pitch), {}};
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
