#pragma once

#include <array>
#include <cassert>
#include <string>

#include "calc/calc_window.h"

namespace kestrova {

// The entries and switches of the window as plain values, for a window that is not on
// screen: the command line's, and the one the tests and benchmarks drive.
struct EntryTexts {
  std::string leadscrew;
  std::string required;
  std::string maxError;
  std::string kludge;
  std::array<std::string, kGearCount> gears;
  bool metricLeadscrew = false;
  bool metricThread = false;

  const std::string& Text(Entry entry) const {
    switch (entry) {
      case Entry::kLeadscrew:
        return leadscrew;
      case Entry::kRequired:
        return required;
      case Entry::kKludge:
        return kludge;
      case Entry::kMaxError:
        return maxError;
    }
    assert(false && "every entry is listed above");
    return leadscrew;
  }
  const std::string& Gear(int slot) const {
    assert(slot >= 1 && slot <= kGearCount);
    return gears[static_cast<std::size_t>(slot - 1)];
  }
  bool On(Switch which) const {
    return which == Switch::kMetricLeadscrew ? metricLeadscrew : metricThread;
  }
};

// The texts read as a window's entries.
class EntryTextsSource : public EntrySource {
 public:
  explicit EntryTextsSource(const EntryTexts& texts) : texts_(texts) {}
  std::string EntryText(Entry entry) const override { return texts_.Text(entry); }
  std::string GearText(int slot) const override { return texts_.Gear(slot); }
  bool SwitchOn(Switch which) const override { return texts_.On(which); }

 private:
  const EntryTexts& texts_;
};

}  // namespace kestrova
