#pragma once

#include <span>
#include <string_view>
#include <vector>

namespace kestrova::chart {

enum class PitchUnit { kMillimetre, kThreadsPerInch };

// A thread of a published standard: its designation and its pitch, written as the decimal
// text a user would type (in mm, or in threads per inch).
struct CatalogueThread {
  std::string_view name;
  std::string_view pitch;
};

struct ThreadSet {
  std::string_view name;
  PitchUnit unit;
  std::span<const CatalogueThread> threads;
};

// Every built-in set, in the order a chart of all of them lists its names.
std::span<const ThreadSet> BuiltInThreadSets();

// The set of that name, or nullptr.
const ThreadSet* FindThreadSet(std::string_view name);

}  // namespace kestrova::chart
