#include "ui/window_calc_access.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <stdexcept>

#include "ui/results_lines.h"

namespace kestrova {

namespace {

template <typename Control>
const Control& FindControl(const QWidget& form, std::string_view name) {
  const auto* control =
      form.findChild<Control*>(QString::fromUtf8(name));
  if (control == nullptr) {
    throw std::invalid_argument("no control named " + std::string(name));
  }
  return *control;
}

}  // namespace

WindowCalcAccess::WindowCalcAccess(const QWidget& form, QPlainTextEdit& results)
    : form_(form), results_(results) {}

WindowCalcAccess::~WindowCalcAccess() {
  if (cleared_) results_.clear();
  AppendLines(results_, pending_);
}

std::string WindowCalcAccess::EntryText(std::string_view name) const {
  return FindControl<QLineEdit>(form_, name).text().toStdString();
}

bool WindowCalcAccess::SwitchOn(std::string_view name) const {
  return FindControl<QAbstractButton>(form_, name).isChecked();
}

void WindowCalcAccess::Clear() {
  cleared_ = true;
  pending_.clear();
}

void WindowCalcAccess::Append(std::string_view line) {
  pending_.append(QString::fromUtf8(line));
}

}  // namespace kestrova
