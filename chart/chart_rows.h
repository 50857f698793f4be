#pragma once

#include <string>
#include <vector>

#include "chart/thread_list.h"

namespace kestrova::chart {

// One line of a chart: a distinct pitch and every thread asked for that uses it.
struct ChartRow {
  PitchUnit unit = PitchUnit::kMillimetre;
  std::string pitch;               // plain decimal text, mm or TPI by unit
  double entered = 0;              // the pitch text's value, as the window reads it
  double wantedTpi = 0;            // formed exactly as the window forms its required thread
  std::vector<std::string> names;  // in the order asked, each once
  // A multi-start thread's starts; the train is chosen for the lead, so wantedTpi is the
  // lead's, formed from its exact text (the pitch's TPI over the starts on an inch row).
  int starts = 1;
  double leadMm = 0;  // the lead in mm, for a multi-start row
};

// One row per distinct pitch and number of starts: metric rows first in increasing pitch, then inch
// rows in decreasing TPI.
std::vector<ChartRow> MergeRows(const std::vector<WantedThread>& threads);

// The value of a pitch text, as the window reads the same digits from its entry.
double EnteredPitch(const std::string& pitch);

// The wanted TPI of an entered pitch, as the window forms its required thread.
double WantedTpi(PitchUnit unit, double entered);

}  // namespace kestrova::chart
