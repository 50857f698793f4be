#include "ui/error_box.h"

#include <QMessageBox>

namespace kestrova {

void MessageErrorBox::Show(QWidget* owner, const QString& caption, const QString& text) {
  QMessageBox::critical(owner, caption, text, QMessageBox::Ok);
}

}  // namespace kestrova
