#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrova::chart {

// The fields of one CSV line as RFC 4180 writes them: separated by ",", a field in quotes
// may hold commas and doubled quotes, and spaces around its quotes are dropped. A quote
// inside an unquoted field is taken as it is.
// None for a quoted field left open or followed by anything but "," or the line's end.
std::optional<std::vector<std::string>> CsvRecord(std::string_view line);

}  // namespace kestrova::chart
