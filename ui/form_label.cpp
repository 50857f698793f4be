#include "ui/form_label.h"

#include <QMouseEvent>

namespace kestrova {

FormLabel::FormLabel(const QString& caption, QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  SetCaption(caption);
}

void FormLabel::SetCaption(const QString& caption) {
  setText(caption);
  adjustSize();
}

void FormLabel::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) emit doubleClicked();
  QLabel::mouseDoubleClickEvent(event);
}

}  // namespace kestrova
