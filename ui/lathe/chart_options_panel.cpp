/*
 * Builds the row of chart options and reports edits to them through the one signal, changed, which
 * carries no value: a listener reads the state back through ThreadList and the accessors. The set
 * boxes are made from the built-in catalogue, and their object names serve as the keys by which
 * sets are listed and restored.
 */
#include "ui/lathe/chart_options_panel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>

#include "chart/thread_catalogue.h"

namespace kestrova::lathe {

ChartOptionsPanel::ChartOptionsPanel(QWidget* parent) : QWidget(parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* setsLabel = new QLabel(tr("Thread sets:"), this);
  layout->addWidget(setsLabel, 0, 0);
  auto* setRow = new QGridLayout;
  constexpr int kSetsPerRow = 8;
  for (const chart::ThreadSet& set : chart::BuiltInThreadSets()) {
    const QString name = QString::fromUtf8(set.name.data(), static_cast<int>(set.name.size()));
    auto* box = new QCheckBox(name, this);
    box->setObjectName(name);
    box->setAccessibleName(tr("Thread set %1").arg(name));
    // Checked before the connection is made, so building the panel emits no changed.
    box->setChecked(true);
    connect(box, &QCheckBox::toggled, this, &ChartOptionsPanel::changed);
    const auto index = static_cast<int>(sets_.size());
    // Fills rows of eight: the tenth box, index 9, goes to row 1, column 1.
    setRow->addWidget(box, index / kSetsPerRow, index % kSetsPerRow);
    sets_.push_back(box);
  }
  layout->addLayout(setRow, 0, 1, 1, 3);

  custom_ = new QLineEdit(this);
  custom_->setObjectName(QStringLiteral("custom"));
  custom_->setMaxLength(kCustomMaxLength + 1);
  custom_->setAccessibleName(tr("Custom threads"));
  custom_->setPlaceholderText(tr("e.g. 1.25mm, 11.5tpi, tpi:10-20, mm:0.5-3:0.25"));
  custom_->setToolTip(tr("More threads, as kestrova-chart --threads takes them"));
  auto* customLabel = new QLabel(tr("C&ustom threads:"), this);
  customLabel->setBuddy(custom_);
  layout->addWidget(customLabel, 1, 0);
  layout->addWidget(custom_, 1, 1);

  fewest_ = new QCheckBox(tr("&Fewest changes"), this);
  fewest_->setAccessibleName(tr("Fewest changes"));
  fewest_->setToolTip(tr("Set up each row for the fewest gear changes over the whole chart"));
  layout->addWidget(fewest_, 1, 2);

  alternatives_ = new QSpinBox(this);
  alternatives_->setRange(0, 100);
  alternatives_->setAccessibleName(tr("Alternatives"));
  auto* alternativesLabel = new QLabel(tr("&Alternatives:"), this);
  alternativesLabel->setBuddy(alternatives_);
  auto* alternativesRow = new QHBoxLayout;
  alternativesRow->addWidget(alternativesLabel);
  alternativesRow->addWidget(alternatives_);
  layout->addLayout(alternativesRow, 1, 3);
  layout->setColumnStretch(1, 1);

  connect(custom_, &QLineEdit::textChanged, this, &ChartOptionsPanel::changed);
  connect(fewest_, &QCheckBox::toggled, this, &ChartOptionsPanel::changed);
  connect(alternatives_, &QSpinBox::valueChanged, this, &ChartOptionsPanel::changed);
}

// Custom text is trimmed at its ends and otherwise passed on as typed, so spaces alone add no
// empty item. With no set checked and no custom text the list is empty.
QString ChartOptionsPanel::ThreadList() const {
  QStringList items = CheckedSets();
  const QString custom = custom_->text().trimmed();
  if (!custom.isEmpty()) items << custom;
  return items.join(',');
}

QStringList ChartOptionsPanel::CheckedSets() const {
  QStringList names;
  for (const QCheckBox* box : sets_) {
    if (box->isChecked()) names << box->objectName();
  }
  return names;
}

void ChartOptionsPanel::SetCheckedSets(const QStringList& names) {
  // The boxes still toggle, but the panel's own changed is held back until this returns, so a
  // caller that needs the chart updated must see to it. Names without a box are ignored, and boxes
  // not named are unchecked.
  const QSignalBlocker blocker(this);
  for (QCheckBox* box : sets_) box->setChecked(names.contains(box->objectName()));
}

// An empty message clears the mark. The default palette then sets no colours of its own, so the
// field takes its inherited ones again; otherwise just the background of the current palette is
// replaced.
void ChartOptionsPanel::MarkCustomBad(const QString& message) {
  QPalette palette;
  if (!message.isEmpty()) {
    palette = custom_->palette();
    palette.setColor(QPalette::Base, QColor(0xff, 0xd6, 0xd6));
  }
  custom_->setPalette(palette);
  custom_->setToolTip(message.isEmpty() ? tr("More threads, as kestrova-chart --threads takes them")
                                        : message);
}

}  // namespace kestrova::lathe
