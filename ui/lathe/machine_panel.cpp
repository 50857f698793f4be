/*
 * Builds the form for the lathe, its change gears, gearbox and banjo geometry, and moves its
 * contents in and out as unparsed text. The widgets themselves hold the state; beside them the
 * panel remembers only which field and which lever row are marked as bad. Changes in the widgets
 * are passed on as edited(), while the setters that load a whole group block signals, so a caller
 * that loads entries has to act on them itself. Lathe, gear and geometry fields share one
 * numbering, which Field turns into the widget, and both the connections and MarkBad rely on it.
 */
#include "ui/lathe/machine_panel.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "calc/initial_entries.h"
#include "calc/three_pair_search.h"
#include "ui/lathe/lathe_reading.h"

namespace kestrova::lathe {

namespace {

// The name serves as both accessible name and object name, so the entry can be found by it. The
// text is copied by its length, because a string_view need not end in a null.
QLineEdit* NumberEntry(QWidget* parent, const QString& name, std::string_view text) {
  auto* entry =
      new QLineEdit(QString::fromUtf8(text.data(), static_cast<int>(text.size())), parent);
  entry->setAccessibleName(name);
  entry->setObjectName(name);
  return entry;
}

std::string Text(const QLineEdit* entry) {
  return entry->text().toStdString();
}

// A cell nobody has filled has no item, and reads as empty text.
std::string CellText(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item == nullptr ? std::string() : item->text().toStdString();
}

// The lever table's cell, made where there is none yet.
QTableWidgetItem* Cell(QTableWidget* table, int row, int column) {
  QTableWidgetItem* item = table->item(row, column);
  if (item == nullptr) {
    item = new QTableWidgetItem;
    // The table owns the item from here on and deletes it with its row.
    table->setItem(row, column, item);
  }
  return item;
}

// The table's columns, with what each holds as its tooltip.
void SetLeverHeaders(QTableWidget* table) {
  const std::array<std::pair<QString, QString>, kLeverColumnCount> headers{{
      {MachinePanel::tr("Lever"), MachinePanel::tr("The lever's name, as the chart names it")},
      {MachinePanel::tr("Positions"),
       MachinePanel::tr("The lever's positions as its plate names them, separated by spaces")},
      {MachinePanel::tr("Ratios"),
       MachinePanel::tr("For each position, the leadscrew's turns for one turn of the box's "
                        "input gear, as a/b or a decimal, separated by spaces")},
  }};
  for (int column = 0; column < kLeverColumnCount; ++column) {
    auto* header = new QTableWidgetItem(headers[static_cast<std::size_t>(column)].first);
    header->setToolTip(headers[static_cast<std::size_t>(column)].second);
    table->setHorizontalHeaderItem(column, header);
  }
}

}  // namespace

// Entries get their first texts before their signals are connected, so filling them here reports
// no edit. The tab order comes last, as it needs the widgets of all the groups.
MachinePanel::MachinePanel(QWidget* parent) : QWidget(parent) {
  auto* lathe = new QGroupBox(tr("Lathe"), this);
  leadscrew_ = NumberEntry(lathe, tr("Leadscrew"), kInitialLeadscrew);
  leadscrew_->setToolTip(tr("Threads per inch, or the pitch in mm with Metric leadscrew"));
  metric_ = new QCheckBox(tr("&Metric leadscrew (pitch in mm)"), lathe);
  metric_->setAccessibleName(tr("Metric leadscrew"));
  kludge_ = NumberEntry(lathe, tr("Kludge factor"), kInitialKludge);
  kludge_->setToolTip(tr("Spindle speed / first driver gear speed"));
  maxError_ = NumberEntry(lathe, tr("Maximum error"), kInitialMaxError);
  maxError_->setToolTip(tr("Allowed pitch error in percent"));
  auto* form = new QFormLayout(lathe);
  form->addRow(tr("&Leadscrew:"), leadscrew_);
  form->addRow(QString(), metric_);
  form->addRow(tr("&Kludge factor:"), kludge_);
  form->addRow(tr("Maximum &error (%):"), maxError_);
  pairs_ = new QComboBox(lathe);
  pairs_->addItems({tr("1: simple trains"), tr("2: simple and compound trains"),
                    tr("3: also through a second middle stud")});
  pairs_->setToolTip(
      tr("The most pairs of change gears a train may have; three need a "
         "second middle stud on the banjo"));
  pairs_->setAccessibleName(tr("Gear pairs"));
  // Has to follow addItems: an index can only be chosen once the list has it.
  SetPairs(kDefaultPairs);
  form->addRow(tr("Gear &pairs:"), pairs_);

  auto* gears = new QGroupBox(tr("&Gears (teeth; 0 for an empty slot)"), this);
  auto* grid = new QGridLayout(gears);
  constexpr int kColumns = 4;
  for (int slot = 1; slot <= kGearCount; ++slot) {
    const auto index = static_cast<std::size_t>(slot - 1);
    QLineEdit* entry = NumberEntry(gears, tr("Gear %1").arg(slot), kInitialGears[index]);
    entry->setMaximumWidth(entry->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    auto* label = new QLabel(QStringLiteral("g%1").arg(slot), gears);
    label->setBuddy(entry);
    // Each gear takes two grid columns, label then entry. Slot 6, for example, gives row 5 / 4 = 1
    // and column 5 % 4 = 1, so its label stands in grid column 2 and its entry in 3.
    const int row = (slot - 1) / kColumns;
    const int column = (slot - 1) % kColumns;
    grid->addWidget(label, row, 2 * column, Qt::AlignRight);
    grid->addWidget(entry, row, 2 * column + 1);
    gears_[index] = entry;
  }

  auto* banjo = new QGroupBox(tr("Geometry (mm; fill all or none)"), this);
  sizeKind_ = new QComboBox(banjo);
  sizeKind_->addItems({tr("Module (mm)"), tr("Diametral pitch")});
  sizeKind_->setAccessibleName(tr("Module or diametral pitch"));
  // Stores the entry at its field's own index, so the order of the calls below doesn't matter.
  // They must fill the whole of geometry_, since the connections and the tab order use each
  // element. The returned pointer is needed only for entries that share a row with another widget.
  const auto geometryEntry = [banjo, this](int field, const QString& name, const QString& tip) {
    QLineEdit* entry = NumberEntry(banjo, name, "");
    entry->setToolTip(tip);
    geometry_[static_cast<std::size_t>(field)] = entry;
    return entry;
  };
  QLineEdit* size = geometryEntry(kSizeField, tr("Gear size"),
                                  tr("The gears' module in mm, or their diametral pitch"));
  geometryEntry(kStudToLeadscrewField, tr("Stud to leadscrew"),
                tr("Centre distance from the stud to the leadscrew"));
  QLineEdit* reachMin = geometryEntry(kReachMinField, tr("Least reach"),
                                      tr("The least distance the banjo puts the middle stud from "
                                         "the leadscrew"));
  QLineEdit* reachMax = geometryEntry(kReachMaxField, tr("Greatest reach"),
                                      tr("The greatest distance the banjo puts the middle stud "
                                         "from the leadscrew"));
  geometryEntry(kStudKeepOutField, tr("Stud keep-out"),
                tr("Radius around the stud no other gear may enter"));
  geometryEntry(kLeadscrewKeepOutField, tr("Leadscrew keep-out"),
                tr("Radius around the leadscrew no other gear may enter"));
  geometryEntry(kLargestGearField, tr("Largest gear"),
                tr("The most teeth a gear may have and still go on"));
  geometryEntry(kSmallestGearField, tr("Smallest gear"),
                tr("The fewest teeth a gear may have and still be bored for its shaft; empty or 0 "
                   "for no limit"));
  auto* sizeRow = new QHBoxLayout;
  sizeRow->addWidget(sizeKind_);
  sizeRow->addWidget(size, 1);
  auto* reachRow = new QHBoxLayout;
  reachRow->addWidget(reachMin, 1);
  auto* to = new QLabel(tr("t&o"), banjo);
  to->setBuddy(reachMax);
  reachRow->addWidget(to);
  reachRow->addWidget(reachMax, 1);
  auto* banjoForm = new QFormLayout(banjo);
  auto* sizeLabel = new QLabel(tr("Gear si&ze:"), banjo);
  sizeLabel->setBuddy(sizeKind_);
  banjoForm->addRow(sizeLabel, sizeRow);
  banjoForm->addRow(tr("&Stud to leadscrew:"), geometry_[kStudToLeadscrewField]);
  auto* reachLabel = new QLabel(tr("&Reach from:"), banjo);
  reachLabel->setBuddy(reachMin);
  banjoForm->addRow(reachLabel, reachRow);
  banjoForm->addRow(tr("Stud keep-out ra&dius:"), geometry_[kStudKeepOutField]);
  banjoForm->addRow(tr("Leadscrew keep-out rad&ius:"), geometry_[kLeadscrewKeepOutField]);
  banjoForm->addRow(tr("Largest gear (ma&x teeth):"), geometry_[kLargestGearField]);
  banjoForm->addRow(tr("Smallest gear (mi&n teeth):"), geometry_[kSmallestGearField]);

  auto* box = new QGroupBox(tr("Gearbo&x (none without levers)"), this);
  // No rows means no gearbox, which is how the panel starts.
  levers_ = new QTableWidget(0, kLeverColumnCount, box);
  levers_->setObjectName(QStringLiteral("levers"));
  levers_->setAccessibleName(tr("Gearbox levers"));
  SetLeverHeaders(levers_);
  levers_->verticalHeader()->hide();
  // A line of text and room for its editor: the style's rows are twice that.
  levers_->verticalHeader()->setDefaultSectionSize(levers_->fontMetrics().height() + 8);
  levers_->horizontalHeader()->setSectionResizeMode(kLeverRatiosColumn, QHeaderView::Stretch);
  levers_->setSelectionBehavior(QAbstractItemView::SelectRows);
  levers_->setSelectionMode(QAbstractItemView::SingleSelection);
  // Room for a header and three levers: most boxes have two or three.
  levers_->setFixedHeight(levers_->horizontalHeader()->sizeHint().height() +
                          4 * levers_->verticalHeader()->defaultSectionSize());
  auto* add = new QPushButton(tr("&Add Lever"), box);
  auto* remove = new QPushButton(tr("Remo&ve Lever"), box);
  auto* learn = new QPushButton(tr("Learn from &Plate…"), box);
  learn->setToolTip(tr("Work the levers out from the rows of the lathe's gearbox plate"));
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(add);
  buttons->addWidget(remove);
  buttons->addStretch();
  buttons->addWidget(learn);
  auto* boxLayout = new QVBoxLayout(box);
  boxLayout->addWidget(levers_);
  boxLayout->addLayout(buttons);
  connect(add, &QPushButton::clicked, this, [this] {
    const int row = levers_->rowCount();
    levers_->insertRow(row);
    levers_->setCurrentCell(row, kLeverNameColumn);
    // A new row has no items and the editor needs one to open on, so Cell makes it first.
    levers_->editItem(Cell(levers_, row, kLeverNameColumn));
  });
  connect(remove, &QPushButton::clicked, this, [this] {
    const int row = levers_->currentRow();
    // The current row is -1 when no cell is current, as in an empty table.
    if (row < 0) return;
    // The mark is kept by row number, so it has to follow the rows. With row 2 marked, removing
    // row 0 moves the mark to 1, removing row 2 drops it, and removing row 3 leaves it alone.
    if (row == markedLever_) markedLever_ = -1;
    if (row < markedLever_) --markedLever_;
    levers_->removeRow(row);
    // Removing a row changes no item, so itemChanged stays silent and the edit is reported here.
    emit edited();
  });
  connect(learn, &QPushButton::clicked, this, &MachinePanel::learnRequested);
  // This signal also comes when code changes an item, its colours and tooltip included, which is
  // why SetGearbox and MarkBadLever block the table's signals.
  connect(levers_, &QTableWidget::itemChanged, this, &MachinePanel::edited);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lathe);
  // The box follows the banjo's gears, as it does on the lathe.
  layout->addWidget(gears);
  layout->addWidget(box);
  layout->addWidget(banjo);
  layout->addStretch();

  // Field numbers run without a gap from the lathe's entries through the gears to the geometry, so
  // one loop reaches them all. A new field has to fit into that numbering and into Field.
  for (int field = 0; field < kFirstGeometryField + kGeometryFieldCount; ++field) {
    // textChanged, unlike textEdited, is also sent for setText, so a text set by code counts as an
    // edit unless the panel's signals are blocked.
    connect(Field(field), &QLineEdit::textChanged, this, &MachinePanel::edited);
  }
  connect(metric_, &QCheckBox::toggled, this, &MachinePanel::edited);
  connect(sizeKind_, &QComboBox::currentIndexChanged, this, &MachinePanel::edited);
  connect(pairs_, &QComboBox::currentIndexChanged, this, &MachinePanel::edited);

  // Tab order: down the lathe's entries, the gears row by row, the box, the geometry.
  QWidget* previous = leadscrew_;
  for (QWidget* next : std::initializer_list<QWidget*>{metric_, kludge_, maxError_, pairs_}) {
    // Each call only places one widget after another, so previous has to move along to make a
    // chain, and it carries on from one loop to the next.
    setTabOrder(previous, next);
    previous = next;
  }
  for (QLineEdit* gear : gears_) {
    setTabOrder(previous, gear);
    previous = gear;
  }
  for (QWidget* next : std::initializer_list<QWidget*>{levers_, add, remove, learn, sizeKind_}) {
    setTabOrder(previous, next);
    previous = next;
  }
  for (QLineEdit* entry : geometry_) {
    setTabOrder(previous, entry);
    previous = entry;
  }
}

// The texts are handed over as typed, with no check that they are numbers; slot 1 is at index 0 of
// the gears.
EntryTexts MachinePanel::Entries() const {
  EntryTexts entries;
  entries.leadscrew = Text(leadscrew_);
  entries.kludge = Text(kludge_);
  entries.maxError = Text(maxError_);
  for (std::size_t index = 0; index < gears_.size(); ++index)
    entries.gears[index] = Text(gears_[index]);
  entries.metricLeadscrew = metric_->isChecked();
  return entries;
}

void MachinePanel::SetEntries(const EntryTexts& entries) {
  // Blocks the panel's own signals, not those of its entries: the entries still send theirs, but
  // edited() goes nowhere. Without this, each text that differs would report an edit of its own,
  // with the entries half old and half new.
  const QSignalBlocker blocker(this);
  leadscrew_->setText(QString::fromStdString(entries.leadscrew));
  kludge_->setText(QString::fromStdString(entries.kludge));
  maxError_->setText(QString::fromStdString(entries.maxError));
  for (std::size_t index = 0; index < gears_.size(); ++index) {
    gears_[index]->setText(QString::fromStdString(entries.gears[index]));
  }
  metric_->setChecked(entries.metricLeadscrew);
}

// The choices are listed from kLeastPairs up.
int MachinePanel::Pairs() const {
  // The first choice gives kLeastPairs, the third kLeastPairs + 2. Changing the list's order or
  // its start would change what is read here and in SetPairs.
  return pairs_->currentIndex() + kLeastPairs;
}

// Expects a count that the list offers, kLeastPairs to kLeastPairs + 2. Reports no edit, unlike a
// choice made by the user.
void MachinePanel::SetPairs(int pairs) {
  const QSignalBlocker blocker(this);
  pairs_->setCurrentIndex(pairs - kLeastPairs);
}

GeometryEntries MachinePanel::Geometry() const {
  GeometryEntries entries;
  // Index 1 is the second choice given to sizeKind_ in the constructor; SetGeometry relies on the
  // same order.
  entries.diametralPitch = sizeKind_->currentIndex() == 1;
  for (std::size_t field = 0; field < geometry_.size(); ++field)
    entries.texts[field] = Text(geometry_[field]);
  return entries;
}

// The texts are taken in the order of the geometry field constants, as Geometry gives them, and no
// edit is reported.
void MachinePanel::SetGeometry(const GeometryEntries& entries) {
  const QSignalBlocker blocker(this);
  sizeKind_->setCurrentIndex(entries.diametralPitch ? 1 : 0);
  for (std::size_t field = 0; field < geometry_.size(); ++field)
    geometry_[field]->setText(QString::fromStdString(entries.texts[field]));
}

// Takes slots from 1 to kGearCount. Signals aren't blocked here, so a text that differs from the
// present one is reported through edited(), as if typed.
void MachinePanel::SetGear(int slot, const QString& text) {
  gears_[static_cast<std::size_t>(slot - 1)]->setText(text);
}

// Takes a valid field number; -1, which stands for no field in MarkBad, must be ruled out before
// the call. The geometry is tested before the last line, because what is left there is taken to be
// a gear: kFirstGearField gives index 0, slot 1.
QLineEdit* MachinePanel::Field(int field) const {
  if (field == kLeadscrewField) return leadscrew_;
  if (field == kKludgeField) return kludge_;
  if (field == kMaxErrorField) return maxError_;
  if (field >= kFirstGeometryField)
    return geometry_[static_cast<std::size_t>(field - kFirstGeometryField)];
  return gears_[static_cast<std::size_t>(field - kFirstGearField)];
}

// Keeps at most one field marked: the old mark is undone before the new one is made, and a
// negative field only undoes it. Palette and tooltip changes don't touch the text, so no edit is
// reported.
void MachinePanel::MarkBad(int field, const QString& message) {
  // Nothing to do when the same field already shows the same message. The sign is tested first
  // because Field has no entry for a negative number.
  if (field == marked_ && (field < 0 || Field(field)->toolTip() == message)) return;
  if (marked_ >= 0) {
    QLineEdit* entry = Field(marked_);
    // An empty palette makes the entry take its colours from its surroundings again.
    entry->setPalette(QPalette());
    entry->setToolTip(entry->property("usualToolTip").toString());
    entry->setAccessibleDescription(QString());
  }
  // Set before the return below, so that clearing is remembered too and the next call doesn't undo
  // the old mark again.
  marked_ = field;
  if (field < 0) return;
  QLineEdit* entry = Field(field);
  // The first marking stores the entry's own tooltip for the undoing above. An empty one, as the
  // gears have, still counts as a valid property, so the message is never stored in its place.
  if (!entry->property("usualToolTip").isValid())
    entry->setProperty("usualToolTip", entry->toolTip());
  QPalette bad = entry->palette();
  bad.setColor(QPalette::Base, QColor(0xff, 0xd6, 0xd6));
  bad.setColor(QPalette::Text, QColor(0x80, 0, 0));
  entry->setPalette(bad);
  entry->setToolTip(message);
  // Gives screen readers the reason that others see as colour and tooltip.
  entry->setAccessibleDescription(message);
}

// Gives one element for each table row, blank rows included, so an index in the result is also the
// row to pass to MarkBadLever.
std::vector<LeverTexts> MachinePanel::LeverEntries() const {
  std::vector<LeverTexts> rows;
  rows.reserve(static_cast<std::size_t>(levers_->rowCount()));
  for (int row = 0; row < levers_->rowCount(); ++row) {
    rows.push_back({CellText(levers_, row, kLeverNameColumn),
                    CellText(levers_, row, kLeverPositionsColumn),
                    CellText(levers_, row, kLeverRatiosColumn)});
  }
  return rows;
}

// Replaces the whole table and reports no edit. A box without levers leaves it empty.
void MachinePanel::SetGearbox(const Gearbox& box) {
  const QSignalBlocker blocker(levers_);
  // The marked row is about to go, and a kept number would point at a new lever.
  markedLever_ = -1;
  const std::vector<LeverTexts> rows = GearboxEntriesOf(box);
  // Going through zero rows drops the old items before the new rows are made.
  levers_->setRowCount(0);
  levers_->setRowCount(static_cast<int>(rows.size()));
  for (int row = 0; row < levers_->rowCount(); ++row) {
    const LeverTexts& texts = rows[static_cast<std::size_t>(row)];
    levers_->setItem(row, kLeverNameColumn,
                     new QTableWidgetItem(QString::fromStdString(texts.name)));
    levers_->setItem(row, kLeverPositionsColumn,
                     new QTableWidgetItem(QString::fromStdString(texts.positions)));
    levers_->setItem(row, kLeverRatiosColumn,
                     new QTableWidgetItem(QString::fromStdString(texts.ratios)));
  }
}

// Marks one cell, or the whole row when column is negative; a negative row only clears the last
// mark. Row must otherwise be one of the table's rows.
void MachinePanel::MarkBadLever(int row, int column, const QString& message) {
  // Colouring a cell changes its item: no edit to report.
  const QSignalBlocker blocker(levers_);
  if (markedLever_ >= 0 && markedLever_ < levers_->rowCount()) {
    // The marked column isn't remembered, so the whole row is cleared.
    for (int cell = 0; cell < kLeverColumnCount; ++cell) {
      if (QTableWidgetItem* item = levers_->item(markedLever_, cell)) {
        // An invalid value removes the item's own colour, and the table's usual one shows again.
        item->setData(Qt::BackgroundRole, QVariant());
        item->setData(Qt::ForegroundRole, QVariant());
        item->setToolTip(QString());
      }
    }
  }
  markedLever_ = row;
  if (row < 0) return;
  for (int cell = 0; cell < kLeverColumnCount; ++cell) {
    // With column 1 only that cell is coloured; with -1 none is skipped.
    if (column >= 0 && cell != column) continue;
    // A cell left blank may have no item yet, and needs one to carry the colour and the message.
    QTableWidgetItem* item = Cell(levers_, row, cell);
    item->setBackground(QColor(0xff, 0xd6, 0xd6));
    item->setForeground(QColor(0x80, 0, 0));
    item->setToolTip(message);
  }
}

}  // namespace kestrova::lathe
