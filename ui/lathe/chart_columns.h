#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "chart/chart_document.h"

namespace kestrova::lathe {

// One train of a chart line as the window's table shows it; a line without a train has
// no train index.
struct TrainCell {
  const chart::ChartDocument& document;
  const chart::ChartLine& line;
  std::optional<std::size_t> train;
};

// A column of the window's chart: how it is headed and explained, whether a chart shows
// it at all (the dial's only with a dial), whether it is shown before the user asks, and
// how a train's value is written and sorted. A column missing from here is missing from
// the table, the header's menu and the copied text alike.
struct ChartColumn {
  const char* header;
  const char* toolTip;
  bool shownByDefault;
  bool alignRight;
  bool (*present)(const chart::ChartDocument&);
  std::string (*text)(const TrainCell&);
  // Where the cell says more than fits in it; nullptr for none.
  std::string (*cellToolTip)(const TrainCell&);
  // A number to sort by where the text would sort wrongly; nullptr: by the text.
  double (*sortKey)(const TrainCell&);
  // The widest the column starts, in average characters, where a long text is cut short
  // (its tooltip then gives it whole); 0: as wide as its widest text.
  int widestCharacters = 0;
};

std::span<const ChartColumn> ChartColumns();

// Whether the cell's train cannot be set up as shown: out of reach, no train at all, or
// with geometry the best train of a row where none fits.
bool TrainIsMarked(const TrainCell& cell);

}  // namespace kestrova::lathe
