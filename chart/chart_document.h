#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "calc/geometry.h"
#include "calc/lathe.h"
#include "calc/thread_dial.h"
#include "chart/chart_builder.h"

namespace kestrova::chart {

// Everything an export of a chart shows.
struct ChartDocument {
  Lathe lathe;
  std::vector<ChartLine> lines;
  std::size_t alternatives = 0;
  std::string date;             // shown in the printable header, as given
  char decimalSeparator = '.';  // for the text, markdown and HTML exports
  // The lathe's geometry, when the chart was built with it: each set-up's fit is shown.
  std::optional<Geometry> geometry = std::nullopt;
  std::string machine;               // the machine's name for the printable header, or empty
  ToleranceSettings tolerance = {};  // the classes and length the rows were judged by
  // The thread dial, when the machine has one, and the kludge factor as entered, which the
  // dial's verdict reads exactly.
  std::optional<ThreadDial> dial = std::nullopt;
  std::string kludgeText = {};
  // The quick-change box the rows' trains drive through, when the machine has one: each
  // line's lever positions name its positions.
  Gearbox gearbox = {};
};

}  // namespace kestrova::chart
