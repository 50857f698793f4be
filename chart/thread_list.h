#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "chart/thread_catalogue.h"

namespace kestrova::chart {

// One thread asked for: a designation (empty for a bare pitch) and its pitch as a plain
// decimal text ("1.25" mm or "11.5" TPI), without superfluous zeros.
struct WantedThread {
  std::string name;
  PitchUnit unit = PitchUnit::kMillimetre;
  std::string pitch;
};

// A thread list that names no known set or holds a malformed item.
struct ThreadListError {
  std::string reason;
};

// Reads a comma list of set names, single threads ("1.25mm", "11.5tpi") and ranges
// ("tpi:FROM-TO", "mm:FROM-TO:STEP"). Decimals use "." whatever the locale: "," separates
// the items. Throws ThreadListError.
std::vector<WantedThread> ParseThreadList(std::string_view list);

// Every thread of every built-in set.
std::vector<WantedThread> AllBuiltInThreads();

// The valid forms of a list item, one per line, for the message that follows a
// ThreadListError.
std::string ThreadListForms();

}  // namespace kestrova::chart
