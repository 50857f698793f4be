#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "chart/chart_builder.h"
#include "chart/lathe.h"

namespace kestrova::chart {

// Everything an export of a chart shows.
struct ChartDocument {
  Lathe lathe;
  std::vector<ChartLine> lines;
  std::size_t alternatives = 0;
  std::string date;             // shown in the printable header, as given
  char decimalSeparator = '.';  // for the text, markdown and HTML exports
  ToleranceSettings tolerance;  // the classes and length the rows were judged by
};

}  // namespace kestrova::chart
