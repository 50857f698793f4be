#pragma once

#include <map>
#include <string>
#include <vector>

#include "calc/calc_inputs.h"
#include "calc/calc_window.h"
#include "ui/initial_entries.h"

namespace kestrova::testing {

// The window's entries and switches as plain values, and its results area as a list of
// lines, starting from the window's initial state.
class FakeWindow : public CalcWindow {
 public:
  FakeWindow() {
    entries[std::string(kLeadscrewEntry)] = kInitialLeadscrew;
    entries[std::string(kRequiredEntry)] = kInitialRequired;
    entries[std::string(kMaxErrorEntry)] = kInitialMaxError;
    entries[std::string(kKludgeEntry)] = kInitialKludge;
    SetGears({kInitialGears.begin(), kInitialGears.end()});
  }

  // Named gears first; the rest hold "0".
  void SetGears(const std::vector<std::string_view>& gears) {
    for (int slot = 1; slot <= kGearCount; ++slot) {
      const auto index = static_cast<std::size_t>(slot - 1);
      entries[GearEntryName(slot)] = index < gears.size() ? gears[index] : "0";
    }
  }

  std::string EntryText(std::string_view name) const override {
    return entries.at(std::string(name));
  }
  bool SwitchOn(std::string_view name) const override {
    return name == kMetricLeadscrewSwitch ? metricLeadscrew : metricThread;
  }
  void Clear() override { lines.clear(); }
  void Append(std::string_view line) override { lines.emplace_back(line); }

  std::map<std::string, std::string> entries;
  bool metricLeadscrew = false;
  bool metricThread = false;
  std::vector<std::string> lines{"RESULTS"};
};

}  // namespace kestrova::testing
