#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "calc/calc_window.h"
#include "calc/entry_texts.h"
#include "calc/initial_entries.h"

namespace kestrova::testing {

// The window's entries and switches as plain values, and its results area as a list of
// lines, starting from the window's initial state.
class FakeWindow : public CalcWindow {
 public:
  FakeWindow() {
    entries.leadscrew = kInitialLeadscrew;
    entries.required = kInitialRequired;
    entries.maxError = kInitialMaxError;
    entries.kludge = kInitialKludge;
    std::copy(kInitialGears.begin(), kInitialGears.end(), entries.gears.begin());
  }

  // Named gears first; the rest hold "0".
  void SetGears(const std::vector<std::string_view>& gears) {
    for (std::size_t index = 0; index < entries.gears.size(); ++index) {
      entries.gears[index] = index < gears.size() ? gears[index] : "0";
    }
  }

  std::string EntryText(Entry entry) const override { return entries.Text(entry); }
  std::string GearText(int slot) const override { return entries.Gear(slot); }
  bool SwitchOn(Switch which) const override { return entries.On(which); }
  void Clear() override { lines.clear(); }
  void Append(std::string_view line) override { lines.emplace_back(line); }

  EntryTexts entries;
  std::vector<std::string> lines{"RESULTS"};
};

}  // namespace kestrova::testing
