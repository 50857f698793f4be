#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "chart/chart_document.h"

namespace kestrova::chart {

// The chart as a grid of texts, one line per train, which the text and markdown exports
// lay out. The row's label and names stand on its first line only.
struct ChartTable {
  std::vector<std::string> header;
  std::vector<bool> alignRight;  // per column
  std::vector<std::vector<std::string>> lines;
  // Per line: its train, or the row without one, is out of reach; the Reach column says so.
  std::vector<bool> outOfReach;
  // The Reach column, which moves right when the fit's columns stand before it.
  std::size_t reachColumn = 0;
};

ChartTable MakeChartTable(const ChartDocument& document);

// Where no train stands: the lathe has fewer than two usable gears.
inline constexpr const char* kNoTrainText = "no train";
inline constexpr const char* kOutOfReachText = "out of reach";
// With geometry: trains are within the error, but none fits the lathe.
inline constexpr const char* kNoTrainFitsText = "no train fits";

}  // namespace kestrova::chart
