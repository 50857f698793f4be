#pragma once

#include <string>

#include "calc/best_trains.h"
#include "chart/chart_document.h"

namespace kestrova::chart {

// The column every export gives the thread dial's verdict.
inline constexpr const char* kDialHeader = "Dial";

// When the half-nut may close again for a line's n-th train, through the box's setting for
// it, on the document's dial, as DialText says it; "" where the document has no dial.
std::string DialColumnText(const ChartDocument& document, const ChartLine& line, std::size_t n);

// The same in the short form of a narrow column (DialShortText).
std::string DialShortColumnText(const ChartDocument& document, const ChartLine& line,
                                std::size_t n);

}  // namespace kestrova::chart
