#pragma once

#include <QDialog>
#include <QString>
#include <optional>

#include "calc/exact_ratio.h"
#include "calc/gearbox.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;

namespace kestrova::lathe {

// "Learn the gearbox from the plate": the plate's rows, thread | train | positions, typed
// or pasted from a spreadsheet (tab- or comma-separated lines), and the lever names if the
// user gives them. The levers are worked out on every edit, exactly, from the lead the
// change gears drive (the leadscrew's TPI × the kludge factor); OK takes them once they
// are known, and a row that contradicts the others or leaves a position undetermined is
// named and marked.
class PlateDialog : public QDialog {
  Q_OBJECT

 public:
  // `lead` none when the leadscrew or kludge factor is no plain decimal, `noLead` saying
  // why.
  PlateDialog(std::optional<ExactRatio> lead, QString noLead, QWidget* parent = nullptr);

  QTableWidget* Rows() const { return rows_; }
  QLineEdit* Names() const { return names_; }
  // What is wrong with the plate, or the [gearbox] table it gives.
  QString Result() const;
  QPushButton* Ok() const { return ok_; }
  // The box learned from the rows as they stand.
  const std::optional<Gearbox>& Learned() const { return learned_; }
  // Puts lines of tab- or comma-separated cells into the table from the current cell
  // on, adding rows as needed; a header line "thread,train,positions" is skipped.
  void Paste(const QString& text);

 private:
  void Learn();
  void MarkRow(int row);
  void KeepARowFree();

  std::optional<ExactRatio> lead_;
  QString noLead_;
  QTableWidget* rows_;
  QLineEdit* names_;
  QLabel* verdict_;
  QPlainTextEdit* result_;
  QPushButton* ok_;
  std::optional<Gearbox> learned_;
  int marked_ = -1;
};

}  // namespace kestrova::lathe
