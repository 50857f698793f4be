#pragma once

#include <QStringList>
#include <string>
#include <string_view>

#include "calc/calc_window.h"

class QPlainTextEdit;
class QWidget;

namespace kestrova {

// What one calculation sees of the window: the entries and switches by name, and the
// results area. Appended lines are held back and reach the area in one edit when this
// object goes, whether the calculation finished or failed; the user sees the same lines,
// since nothing repaints while an action runs.
class WindowCalcAccess : public CalcWindow {
 public:
  WindowCalcAccess(const QWidget& form, QPlainTextEdit& results);
  ~WindowCalcAccess() override;
  WindowCalcAccess(const WindowCalcAccess&) = delete;
  WindowCalcAccess& operator=(const WindowCalcAccess&) = delete;

  std::string EntryText(std::string_view name) const override;
  bool SwitchOn(std::string_view name) const override;
  void Clear() override;
  void Append(std::string_view line) override;

 private:
  const QWidget& form_;
  QPlainTextEdit& results_;
  bool cleared_ = false;
  QStringList pending_;
};

}  // namespace kestrova
