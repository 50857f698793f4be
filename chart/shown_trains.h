#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace kestrova::chart {

// The most trains a chart may show: its rows x (1 + alternatives). Every front end makes
// the whole chart before writing any of it, and a shown train costs up to about 7 kB until
// then (the JSON export, with a geometry and the fewest-changes plan), so this keeps a
// chart below about 400 MB; it still allows every row of the longest thread list (10000)
// with 4 alternatives.
inline constexpr std::size_t kMostShownTrains = 50000;

// Why a chart of `rows` rows with `alternatives` more trains on each may not be made, with
// the limit named; none when it may.
std::optional<std::string> TooManyShownTrains(std::size_t rows, std::size_t alternatives);

}  // namespace kestrova::chart
