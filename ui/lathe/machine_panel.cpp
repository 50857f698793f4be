#include "ui/lathe/machine_panel.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "calc/initial_entries.h"
#include "ui/lathe/lathe_reading.h"

namespace kestrova::lathe {

namespace {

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

}  // namespace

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

  auto* gears = new QGroupBox(tr("&Gears (teeth; 0 for an empty slot)"), this);
  auto* grid = new QGridLayout(gears);
  constexpr int kColumns = 4;
  for (int slot = 1; slot <= kGearCount; ++slot) {
    const auto index = static_cast<std::size_t>(slot - 1);
    QLineEdit* entry = NumberEntry(gears, tr("Gear %1").arg(slot), kInitialGears[index]);
    entry->setMaximumWidth(entry->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    auto* label = new QLabel(QStringLiteral("g%1").arg(slot), gears);
    label->setBuddy(entry);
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

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lathe);
  layout->addWidget(gears);
  layout->addWidget(banjo);
  layout->addStretch();

  for (int field = 0; field < kFirstGeometryField + kGeometryFieldCount; ++field) {
    connect(Field(field), &QLineEdit::textChanged, this, &MachinePanel::edited);
  }
  connect(metric_, &QCheckBox::toggled, this, &MachinePanel::edited);
  connect(sizeKind_, &QComboBox::currentIndexChanged, this, &MachinePanel::edited);

  // Tab order: down the lathe's entries, then the gears row by row.
  QWidget* previous = leadscrew_;
  for (QWidget* next : std::initializer_list<QWidget*>{metric_, kludge_, maxError_}) {
    setTabOrder(previous, next);
    previous = next;
  }
  for (QLineEdit* gear : gears_) {
    setTabOrder(previous, gear);
    previous = gear;
  }
  setTabOrder(previous, sizeKind_);
  previous = sizeKind_;
  for (QLineEdit* entry : geometry_) {
    setTabOrder(previous, entry);
    previous = entry;
  }
}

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
  const QSignalBlocker blocker(this);
  leadscrew_->setText(QString::fromStdString(entries.leadscrew));
  kludge_->setText(QString::fromStdString(entries.kludge));
  maxError_->setText(QString::fromStdString(entries.maxError));
  for (std::size_t index = 0; index < gears_.size(); ++index) {
    gears_[index]->setText(QString::fromStdString(entries.gears[index]));
  }
  metric_->setChecked(entries.metricLeadscrew);
}

GeometryEntries MachinePanel::Geometry() const {
  GeometryEntries entries;
  entries.diametralPitch = sizeKind_->currentIndex() == 1;
  for (std::size_t field = 0; field < geometry_.size(); ++field)
    entries.texts[field] = Text(geometry_[field]);
  return entries;
}

void MachinePanel::SetGeometry(const GeometryEntries& entries) {
  const QSignalBlocker blocker(this);
  sizeKind_->setCurrentIndex(entries.diametralPitch ? 1 : 0);
  for (std::size_t field = 0; field < geometry_.size(); ++field)
    geometry_[field]->setText(QString::fromStdString(entries.texts[field]));
}

void MachinePanel::SetGear(int slot, const QString& text) {
  gears_[static_cast<std::size_t>(slot - 1)]->setText(text);
}

QLineEdit* MachinePanel::Field(int field) const {
  if (field == kLeadscrewField) return leadscrew_;
  if (field == kKludgeField) return kludge_;
  if (field == kMaxErrorField) return maxError_;
  if (field >= kFirstGeometryField)
    return geometry_[static_cast<std::size_t>(field - kFirstGeometryField)];
  return gears_[static_cast<std::size_t>(field - kFirstGearField)];
}

void MachinePanel::MarkBad(int field, const QString& message) {
  if (field == marked_ && (field < 0 || Field(field)->toolTip() == message)) return;
  if (marked_ >= 0) {
    QLineEdit* entry = Field(marked_);
    entry->setPalette(QPalette());
    entry->setToolTip(entry->property("usualToolTip").toString());
    entry->setAccessibleDescription(QString());
  }
  marked_ = field;
  if (field < 0) return;
  QLineEdit* entry = Field(field);
  if (!entry->property("usualToolTip").isValid())
    entry->setProperty("usualToolTip", entry->toolTip());
  QPalette bad = entry->palette();
  bad.setColor(QPalette::Base, QColor(0xff, 0xd6, 0xd6));
  bad.setColor(QPalette::Text, QColor(0x80, 0, 0));
  entry->setPalette(bad);
  entry->setToolTip(message);
  entry->setAccessibleDescription(message);
}

}  // namespace kestrova::lathe
