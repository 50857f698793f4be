#pragma once

#include <QStringList>
#include <string>
#include <string_view>

#include "calc/calc_window.h"

namespace kestrova {

class TINPT;

// What one calculation sees of the window: its entries, gear boxes and switches, and the
// results area. Appended lines are held back and reach the area in one edit when this
// object goes, whether the calculation finished or failed; the user sees the same lines,
// since nothing repaints while an action runs.
class WindowCalcAccess : public CalcWindow {
 public:
  explicit WindowCalcAccess(TINPT& form);
  ~WindowCalcAccess() override;
  WindowCalcAccess(const WindowCalcAccess&) = delete;
  WindowCalcAccess& operator=(const WindowCalcAccess&) = delete;

  std::string EntryText(Entry entry) const override;
  std::string GearText(int slot) const override;
  bool SwitchOn(Switch which) const override;
  void Clear() override;
  void Append(std::string_view line) override;

 private:
  TINPT& form_;
  bool cleared_ = false;
  QStringList pending_;
};

}  // namespace kestrova
