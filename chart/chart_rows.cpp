#include "chart/chart_rows.h"

#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

#include "calc/extended_arithmetic.h"
#include "calc/number_text.h"
#include "chart/multi_start.h"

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
  std::map<std::tuple<int, double, int>, ChartRow> rows;
  for (const WantedThread& thread : threads) {
    const double entered = EnteredPitch(thread.pitch);
    const bool metric = thread.unit == PitchUnit::kMillimetre;
    const auto key =
        metric ? std::tuple(0, entered, thread.starts) : std::tuple(1, -entered, thread.starts);
    auto [place, added] = rows.try_emplace(key);
    ChartRow& row = place->second;
    if (added) {
      row = {thread.unit, thread.pitch, entered, WantedTpi(thread.unit, entered), {}};
      if (thread.starts > 1) {
        row.starts = thread.starts;
        if (metric) {
          row.leadMm = EnteredPitch(LeadText(thread.pitch, thread.starts));
          row.wantedTpi = WantedTpi(thread.unit, row.leadMm);
        } else {
          row.wantedTpi = StoreDouble(Divide(entered, thread.starts));
          row.leadMm = StoreDouble(Divide(kMillimetresPerInch, row.wantedTpi));
        }
      }
    }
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
