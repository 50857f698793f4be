#pragma once

#include <optional>
#include <string>

#include "calc/entry_texts.h"
#include "calc/lathe.h"

namespace kestrova::lathe {

// The machine panel's entries in the order the lathe is read: the leadscrew (with its
// metric switch), gears 1 to 24, the kludge factor, the maximum error.
inline constexpr int kLeadscrewField = 0;
inline constexpr int kFirstGearField = 1;
inline constexpr int kKludgeField = kFirstGearField + kGearCount;
inline constexpr int kMaxErrorField = kKludgeField + 1;
inline constexpr int kFieldCount = kMaxErrorField + 1;

// The lathe, or the first entry it cannot be read from with the message the window gives.
struct LatheReading {
  std::optional<Lathe> lathe;
  int badField = -1;
  std::string message;
};

// Reads the entries with the one reader the window and kestrova-chart use; a leadscrew or
// kludge factor of 0 is a bad entry, as on the command line. That reader stops at the
// first bad entry without naming it; the entry is found as the first one that fails with
// every later entry at its start value.
LatheReading ReadLatheEntries(const EntryTexts& entries, char decimalSeparator);

}  // namespace kestrova::lathe
