#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "calc/gearbox_inference.h"

namespace kestrova::chart {

// One row of a gearbox's plate as read, with its train's teeth for what is said of it.
struct PlateEntry {
  std::size_t line = 0;  // from 1 in the plate's text
  std::vector<int> teeth;
  PlateRow row;
};

// A plate that cannot be read or answered, at its line; line 0 for the plate as a whole.
struct PlateError {
  std::size_t line = 0;
  std::string reason;
};

// A plate holds at most a row for each setting a box may have, far more than any plate
// shows; it bounds the search for a contradicting row, which solves the plate once per row.
inline constexpr std::size_t kMostPlateRows = kMostGearboxSettings;

// One row's cells: the thread as --threads takes one ("13tpi", "1.5mm", "1/2-13 UNC",
// its lead for a multi-start thread), the train as --check takes it ("30,60" or
// "40,60,30,80"), the lever positions separated by spaces ("B 5"). Throws PlateError with
// line 0.
PlateEntry ReadPlateCells(std::string_view thread, std::string_view train,
                          std::string_view positions);

// A plate as CSV: the header "thread,train,positions", then a row per line as
// ReadPlateCells reads it. Fields may be quoted; an unquoted train's commas are taken as
// the train's. Blank lines are skipped, and a line may end in CR. Every row names as many
// positions as the first. Throws PlateError.
std::vector<PlateEntry> ReadPlate(std::string_view text);

}  // namespace kestrova::chart
