#pragma once

#include <QString>

class QWidget;

namespace kestrova {

// Where an action's error is shown. The application uses a modal message box; tests
// record the call instead of blocking on it.
class ErrorBox {
 public:
  virtual ~ErrorBox() = default;
  virtual void Show(QWidget* owner, const QString& caption, const QString& text) = 0;
};

// A modal box with the critical icon and a single OK button.
class MessageErrorBox : public ErrorBox {
 public:
  void Show(QWidget* owner, const QString& caption, const QString& text) override;
};

}  // namespace kestrova
