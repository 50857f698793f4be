#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QWidget>
#include <array>
#include <vector>

#include "calc/entry_texts.h"
#include "calc/gearbox.h"
#include "ui/lathe/gearbox_reading.h"
#include "ui/lathe/geometry_reading.h"
#include "ui/lathe/lathe_reading.h"

namespace kestrova::lathe {

// The lathe's entries: leadscrew (TPI, or mm with the metric switch), kludge factor,
// maximum error, the most pairs of gears a train may have, the 24 gears, the geometry and the
// gearbox's levers, as typed; each edit is reported at once. Fields are numbered as lathe_reading.h
// numbers them, then the geometry's from kFirstGeometryField on in geometry_reading.h's order.
class MachinePanel : public QWidget {
  Q_OBJECT

 public:
  static constexpr int kFirstGeometryField = kFieldCount;

  explicit MachinePanel(QWidget* parent = nullptr);

  EntryTexts Entries() const;
  void SetEntries(const EntryTexts& entries);
  void SetGear(int slot, const QString& text);
  GeometryEntries Geometry() const;
  QComboBox* SizeKind() const { return sizeKind_; }
  // The most pairs of gears a train may have, 1 to 3 (calc/three_pair_search.h).
  QComboBox* PairsChoice() const { return pairs_; }
  int Pairs() const;
  void SetPairs(int pairs);
  void SetGeometry(const GeometryEntries& entries);

  // The entry of a field (lathe_reading.h's numbering).
  QLineEdit* Field(int field) const;
  // Marks one field as the bad one, with the message as its tooltip; -1 marks none.
  void MarkBad(int field, const QString& message);

  // The gearbox's levers, a row each (gearbox_reading.h's columns).
  QTableWidget* Levers() const { return levers_; }
  std::vector<LeverTexts> LeverEntries() const;
  // Shows the box's levers in place of the table's; reported as an edit.
  void SetGearbox(const Gearbox& box);
  // Marks a lever's cell, or its whole row where the column is -1, with the message as
  // its tooltip; row -1 marks none.
  void MarkBadLever(int row, int column, const QString& message);

 signals:
  void edited();
  // "Learn from Plate…" was pressed.
  void learnRequested();

 private:
  QLineEdit* leadscrew_;
  QCheckBox* metric_;
  QLineEdit* kludge_;
  QLineEdit* maxError_;
  QComboBox* pairs_;
  std::array<QLineEdit*, kGearCount> gears_{};
  QComboBox* sizeKind_;  // module or diametral pitch
  std::array<QLineEdit*, kGeometryFieldCount> geometry_{};
  int marked_ = -1;
  QTableWidget* levers_;
  int markedLever_ = -1;
};

}  // namespace kestrova::lathe
