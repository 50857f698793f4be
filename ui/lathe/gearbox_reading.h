#pragma once

#include <optional>
#include <string>
#include <vector>

#include "calc/gearbox.h"

namespace kestrova::lathe {

// The machine panel's lever table: a row a lever, its positions and its ratios each
// separated by spaces, a ratio as "a/b" or a decimal with ".".
inline constexpr int kLeverNameColumn = 0;
inline constexpr int kLeverPositionsColumn = 1;
inline constexpr int kLeverRatiosColumn = 2;
inline constexpr int kLeverColumnCount = 3;

struct LeverTexts {
  std::string name;
  std::string positions;
  std::string ratios;
};

// The box, or the first lever row it cannot be read from with the message the window
// gives; the column is -1 where the row as a whole is at fault.
struct GearboxReading {
  std::optional<Gearbox> box;
  int badRow = -1;
  int badColumn = -1;
  std::string message;
};

// The words of a text separated by white space, as a lever's cells hold them.
std::vector<std::string> Words(const std::string& text);

// Rows left wholly blank are no lever, so that a lever just added is not yet a fault; a
// table of none is a lathe without a box.
GearboxReading ReadGearboxEntries(const std::vector<LeverTexts>& rows);

// The box's levers as the table shows them, a whole ratio as "2" and any other as "a/b".
std::vector<LeverTexts> GearboxEntriesOf(const Gearbox& box);

}  // namespace kestrova::lathe
