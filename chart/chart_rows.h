#pragma once

#include <string>
#include <vector>

#include "chart/thread_list.h"

namespace kestrova::chart {

// One line of a chart: a distinct pitch and every thread asked for that uses it.
struct ChartRow {
  PitchUnit unit = PitchUnit::kMillimetre;
  std::string pitch;               // plain decimal text, mm or TPI by unit
  double wantedTpi = 0;            // formed exactly as the window forms its required thread
  std::vector<std::string> names;  // in the order asked, each once
};

// One row per distinct pitch: metric rows first in increasing pitch, then inch rows in
// decreasing TPI.
std::vector<ChartRow> MergeRows(const std::vector<WantedThread>& threads);

// The wanted TPI of a pitch text, as the window forms it from the same entry text.
double WantedTpi(PitchUnit unit, const std::string& pitch);

}  // namespace kestrova::chart
