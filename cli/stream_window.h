#pragma once

#include <ostream>
#include <string>

#include "calc/calc_window.h"
#include "calc/entry_texts.h"

namespace kestrova {

// The window as the command line stands it in: fixed entry texts and switches, and a
// results area whose appended lines go straight to a stream, one per text line.
class StreamWindow : public CalcWindow {
 public:
  StreamWindow(EntryTexts entries, std::ostream& out);

  std::string EntryText(Entry entry) const override { return entries_.Text(entry); }
  std::string GearText(int slot) const override { return entries_.Gear(slot); }
  bool SwitchOn(Switch which) const override { return entries_.On(which); }
  // Lines already written stay written; a new calculation only appends.
  void Clear() override {}
  void Append(std::string_view line) override;

 private:
  EntryTexts entries_;
  std::ostream& out_;
};

}  // namespace kestrova
