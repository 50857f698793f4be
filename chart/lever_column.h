#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "chart/chart_document.h"

namespace kestrova::chart {

// The column every export gives a gearbox's lever positions.
inline constexpr const char* kLeversHeader = "Levers";

// A line's n-th train's lever positions, "B 5"; "" without a box.
std::string LeversText(const ChartDocument& document, const ChartLine& line, std::size_t n);

// The box's ratio for them in lowest terms, "9/10"; "" without a box.
std::string LeversRatioText(const ChartDocument& document, const ChartLine& line, std::size_t n);

// The levers moved for a line's n-th train from the set-up before, by name, in the box's
// order; none without a box.
std::vector<std::string> MovedLeverNames(const ChartDocument& document, const ChartLine& line,
                                         std::size_t n);

// The places changed for a line's n-th train, then the levers moved by name:
// "stud leadscrew range".
std::string ChangesText(const ChartDocument& document, const ChartLine& line, std::size_t n);
// The same with the places' initials for a narrow column: "S L range".
std::string ShortChangesText(const ChartDocument& document, const ChartLine& line, std::size_t n);

}  // namespace kestrova::chart
