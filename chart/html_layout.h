#pragma once

#include <cstddef>

#include "chart/chart_builder.h"

namespace kestrova::chart {

// The printable chart is a header block and one block per row, each of a fixed height, so
// that where the pages break follows from these figures alone: a block that does not fit
// in what is left of a page starts the next one.
inline constexpr double kPageMarginMm = 12;
inline constexpr double kHeaderHeightMm = 26;
inline constexpr double kLineHeightMm = 4.5;
inline constexpr double kDrawingHeightMm = 20;
inline constexpr double kRowPaddingMm = 2;
// Characters of the names that one line holds with room to spare.
inline constexpr std::size_t kNameCharactersPerLine = 60;

// The height of a row's block: its title and names, the train table's header and one line
// per train, and never less than the drawing.
double RowBlockHeightMm(const ChartLine& line);

}  // namespace kestrova::chart
