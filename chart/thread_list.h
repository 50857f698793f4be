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
  int starts = 1;  // a multi-start thread's starts: its lead is this many pitches
};

// A thread list that names no known set or holds a malformed item.
struct ThreadListError {
  std::string reason;
};

// Reads a list of set names ("unc", in any case), designations as ReadDesignation reads
// them ("M8x1", "M12x1.75", "1/4-20", "10-32", "1/4 UNC", "G1/2"), single threads ("1.25mm",
// "11.5 tpi") and ranges ("tpi:FROM-TO", "mm:FROM-TO:STEP"). Items are separated by ","; a
// list that holds a ";" is separated by ";" alone, and a "," in its items is a decimal comma
// ("1,25mm;M10"). Spaces around an item are dropped. Throws ThreadListError, naming the item
// whole with how to write it, or with the pitches its size has when the pitch written is not
// among them.
std::vector<WantedThread> ParseThreadList(std::string_view list);

// Every thread of every built-in set.
std::vector<WantedThread> AllBuiltInThreads();

// The valid forms of a list item, one per line, for the message that follows a
// ThreadListError.
std::string ThreadListForms();

}  // namespace kestrova::chart
