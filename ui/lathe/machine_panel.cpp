#include "ui/lathe/machine_panel.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/initial_entries.h"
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

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lathe);
  layout->addWidget(gears);
  layout->addStretch();

  for (int field = 0; field < kFieldCount; ++field) {
    connect(Field(field), &QLineEdit::textChanged, this, &MachinePanel::edited);
  }
  connect(metric_, &QCheckBox::toggled, this, &MachinePanel::edited);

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

void MachinePanel::SetGear(int slot, const QString& text) {
  gears_[static_cast<std::size_t>(slot - 1)]->setText(text);
}

QLineEdit* MachinePanel::Field(int field) const {
  if (field == kLeadscrewField) return leadscrew_;
  if (field == kKludgeField) return kludge_;
  if (field == kMaxErrorField) return maxError_;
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
