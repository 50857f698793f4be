#pragma once

#include <QString>
#include <memory>

class QMessageBox;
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

// The box MessageErrorBox shows, not yet shown. A long run of text without spaces, such as
// an entry quoted in full, may wrap between any two of its characters, so that the box
// keeps within the screen. A message too long to fit half the screen shows its start and
// its end, and the whole of it behind "Show Details...", where it scrolls.
std::unique_ptr<QMessageBox> NewErrorMessageBox(QWidget* owner, const QString& caption,
                                                const QString& text);

}  // namespace kestrova
