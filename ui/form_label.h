#pragma once

#include <QLabel>

namespace kestrova {

// A caption on the form: it keeps its size fitted to its text and reports double-clicks,
// which is how two of the explanations are reached.
class FormLabel : public QLabel {
  Q_OBJECT

 public:
  FormLabel(const QString& caption, QWidget* parent);

  // Replaces the caption and refits the label to it.
  void SetCaption(const QString& caption);

 signals:
  void doubleClicked();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

}  // namespace kestrova
