#pragma once

#include <QPushButton>

namespace kestrova {

// A push button on the form. Return and keypad Enter click it while it has the focus, as
// Space does; it is never a default button, so Enter typed in an entry starts nothing.
class FormButton : public QPushButton {
  Q_OBJECT

 public:
  FormButton(const QString& caption, QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace kestrova
