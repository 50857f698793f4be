#pragma once

#include <array>
#include <ostream>
#include <string>

#include "calc/calc_inputs.h"
#include "calc/calc_window.h"

namespace kestrova {

// The window as the command line stands it in: fixed entry texts and switches, and a
// results area whose appended lines go straight to a stream, one per text line.
class StreamWindow : public CalcWindow {
 public:
  struct Entries {
    std::string leadscrew;
    std::string required;
    std::string maxError;
    std::string kludge;
    std::array<std::string, kGearCount> gears;
    bool metricLeadscrew = false;
    bool metricThread = false;
  };

  StreamWindow(Entries entries, std::ostream& out);

  std::string EntryText(std::string_view name) const override;
  bool SwitchOn(std::string_view name) const override;
  // Lines already written stay written; a new calculation only appends.
  void Clear() override {}
  void Append(std::string_view line) override;

 private:
  Entries entries_;
  std::ostream& out_;
};

}  // namespace kestrova
