#pragma once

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
};

ChartTable MakeChartTable(const ChartDocument& document);

// The column of the longest engagement within tolerance, which the wall chart shows as a
// mark.
inline constexpr std::size_t kEngagementColumn = 13;

// Where no train stands: the lathe has fewer than two usable gears.
inline constexpr const char* kNoTrainText = "no train";
inline constexpr const char* kOutOfReachText = "out of reach";

}  // namespace kestrova::chart
