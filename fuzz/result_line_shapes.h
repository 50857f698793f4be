#pragma once

#include <string_view>

namespace kestrova::fuzz {

// Whether `line` has the shape of a compound or a simple train's result line: the fixed
// pieces, teeth counts of 2 or more, value texts, and the unit label given. A line of
// exactly 80 characters may have been cut anywhere.
bool IsCompoundLine(std::string_view line, std::string_view unitLabel, char separator);
bool IsSimpleLine(std::string_view line, std::string_view unitLabel, char separator);

}  // namespace kestrova::fuzz
