#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>
#include <array>

#include "calc/entry_texts.h"

namespace kestrova::lathe {

// The lathe's entries: leadscrew (TPI, or mm with the metric switch), kludge factor,
// maximum error and the 24 gears, as typed; each edit is reported at once.
class MachinePanel : public QWidget {
  Q_OBJECT

 public:
  explicit MachinePanel(QWidget* parent = nullptr);

  EntryTexts Entries() const;
  void SetEntries(const EntryTexts& entries);
  void SetGear(int slot, const QString& text);

  // The entry of a field (lathe_reading.h's numbering).
  QLineEdit* Field(int field) const;
  // Marks one field as the bad one, with the message as its tooltip; -1 marks none.
  void MarkBad(int field, const QString& message);

 signals:
  void edited();

 private:
  QLineEdit* leadscrew_;
  QCheckBox* metric_;
  QLineEdit* kludge_;
  QLineEdit* maxError_;
  std::array<QLineEdit*, kGearCount> gears_{};
  int marked_ = -1;
};

}  // namespace kestrova::lathe
