#pragma once

#include <cstddef>
#include <string>

#include "chart/chart_builder.h"

namespace kestrova::chart {

// Whether a line's train `n` fits, as the Fits column's code ("yes", "BR", "MxS 80") and in
// words ("fits", "the 80 on the middle stud hits the stud"): by CheckFit, or for three
// pairs on the two middle studs. Only for a chart built with geometry.
bool LineFits(const ChartLine& line, std::size_t n);
std::string LineFitCode(const ChartLine& line, std::size_t n);
std::string LineFitText(const ChartLine& line, std::size_t n);

}  // namespace kestrova::chart
