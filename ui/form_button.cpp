#include "ui/form_button.h"

#include <QKeyEvent>

namespace kestrova {

namespace {

bool IsEnter(const QKeyEvent& event) {
  const bool enterKey = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
  return enterKey && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

}  // namespace

FormButton::FormButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
  setAutoDefault(false);
}

void FormButton::keyPressEvent(QKeyEvent* event) {
  if (!IsEnter(*event)) {
    QPushButton::keyPressEvent(event);
    return;
  }
  // A held key repeats; like Space, it clicks once.
  if (!event->isAutoRepeat()) click();
  event->accept();
}

}  // namespace kestrova
