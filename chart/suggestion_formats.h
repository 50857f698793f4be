#pragma once

#include <ostream>
#include <vector>

#include "calc/lathe.h"
#include "calc/three_pair_search.h"
#include "chart/chart_formats.h"
#include "chart/chart_rows.h"
#include "chart/gear_suggestion.h"

namespace kestrova::chart {

// Everything an export of gear suggestions shows.
struct SuggestionDocument {
  Lathe lathe;
  std::vector<ChartRow> rows;
  TeethRange range;
  SuggestionResult result;
  std::string date;
  char decimalSeparator = '.';
  Gearbox gearbox = {};  // the box the trains' lever positions are of
  // The most pairs the trains may have; with three, CSV and JSON name E and F too.
  int pairs = kDefaultPairs;
};

// Writes the suggestions in the format: each round's gear with the rows it brings within
// the error, and the rows still out of reach.
void WriteSuggestions(std::ostream& out, const SuggestionDocument& document, ChartFormat format);

}  // namespace kestrova::chart
