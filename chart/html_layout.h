#pragma once

namespace kestrova::chart {

// The printed wall chart's measures, shared by the HTML chart and the window's printing so
// that both give the same page: one table of 8 pt text, the columns read at the lathe
// (thread, set-up, dial) in 9 pt, one row per thread pitch, each with a drawing of its
// set-up.
inline constexpr double kPageMarginMm = 10;
inline constexpr double kTextPoints = 8;
inline constexpr double kLargeTextPoints = 9;
inline constexpr double kTitlePoints = 12;
// Room for a line of 9 pt text, whose glyphs span 1.164 em in DejaVu Sans.
inline constexpr double kLineHeightMm = 3.8;
// Above and below a row's text, and between columns: these keep the nine common sets on
// three Letter pages even with the centre distance columns.
inline constexpr double kCellPaddingMm = 0.25;
inline constexpr double kColumnGapMm = 1.0;
// The gears to scale without a key: the Stud, Middle and Leadscrew columns beside it name
// them.
inline constexpr double kDrawingWidthMm = 13;
inline constexpr double kDrawingHeightMm = 8.6;
inline constexpr double kDrawingKeyWidthMm = 0;
// 8 pt in mm, the size of the drawing's key.
inline constexpr double kDrawingTextMm = kTextPoints * 25.4 / 72;

inline constexpr const char* kOutOfReachColour = "#b00000";

}  // namespace kestrova::chart
