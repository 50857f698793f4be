/*
 * Reads calculation inputs straight from the form's widgets, but buffers output until destruction.
 * The form must outlive this object, because the destructor writes to it.
 */
#include "ui/window_calc_access.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include "ui/main_window.h"
#include "ui/results_lines.h"

namespace kestrova {

WindowCalcAccess::WindowCalcAccess(TINPT& form) : form_(form) {}

WindowCalcAccess::~WindowCalcAccess() {
  // Clearing comes before appending, or the new lines would be wiped too. Without a Clear call,
  // the existing results stay and the new lines follow them.
  if (cleared_) form_.RESULTS->clear();
  AppendLines(*form_.RESULTS, pending_);
}

std::string WindowCalcAccess::EntryText(Entry entry) const {
  const QLineEdit* edit = nullptr;
  switch (entry) {
    case Entry::kLeadscrew:
      edit = form_.Ldst;
      break;
    case Entry::kRequired:
      edit = form_.Reqd;
      break;
    case Entry::kKludge:
      edit = form_.KF;
      break;
    case Entry::kMaxError:
      edit = form_.errormax;
      break;
  }
  return edit->text().toStdString();
}

std::string WindowCalcAccess::GearText(int slot) const {
  return form_.GearEntry(slot)->text().toStdString();
}

bool WindowCalcAccess::SwitchOn(Switch which) const {
  return which == Switch::kMetricLeadscrew ? form_.CheckBox1->isChecked()
                                           : form_.RadioButton1->isChecked();
}

void WindowCalcAccess::Clear() {
  cleared_ = true;
  // Lines queued before this call are dropped: append A, clear, append B leaves just B.
  pending_.clear();
}

void WindowCalcAccess::Append(std::string_view line) {
  pending_.append(QString::fromUtf8(line));
}

}  // namespace kestrova
