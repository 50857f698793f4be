#pragma once

#include <string>

namespace kestrova::chart {

// The value with `decimals` digits after a ".", whatever the locale of the process
// ("12.00" even after a window has set a locale whose decimal point is ","): for the
// numbers of CSS and SVG.
std::string FixedNumber(double value, int decimals);

}  // namespace kestrova::chart
