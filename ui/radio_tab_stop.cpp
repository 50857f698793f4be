/*
 * Sets both buttons' focus policies at once and again whenever either toggles; the lambda refers
 * to both, so neither may be destroyed while the other can still toggle.
 */
#include "ui/radio_tab_stop.h"

#include <QRadioButton>

namespace kestrova {

namespace {

void FollowCheck(QRadioButton& button) {
  button.setFocusPolicy(button.isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

}  // namespace

void KeepCheckedRadioAsTabStop(QRadioButton& first, QRadioButton& second) {
  const auto update = [&first, &second] {
    FollowCheck(first);
    FollowCheck(second);
  };
  update();
  QObject::connect(&first, &QRadioButton::toggled, &first, update);
  QObject::connect(&second, &QRadioButton::toggled, &second, update);
}

}  // namespace kestrova
