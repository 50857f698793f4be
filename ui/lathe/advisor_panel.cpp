#include "ui/lathe/advisor_panel.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "chart/chart_texts.h"
#include "chart/english_article.h"

namespace kestrova::lathe {

namespace {

QString RowText(const chart::ChartRow& row, char separator) {
  return QString::fromStdString(chart::RowLabel(row, separator) + "  " +
                                chart::JoinedNames(row, ", "));
}

}  // namespace

AdvisorPanel::AdvisorPanel(QWidget* parent) : QWidget(parent) {
  rounds_ = new QSpinBox(this);
  rounds_->setRange(1, 24);
  rounds_->setValue(3);
  rounds_->setAccessibleName(tr("Gears to buy"));
  from_ = new QSpinBox(this);
  to_ = new QSpinBox(this);
  for (QSpinBox* box : {from_, to_}) box->setRange(2, 1000);
  from_->setValue(chart::TeethRange{}.from);
  to_->setValue(chart::TeethRange{}.to);
  from_->setAccessibleName(tr("Fewest teeth"));
  to_->setAccessibleName(tr("Most teeth"));
  auto* teeth = new QHBoxLayout;
  teeth->addWidget(from_);
  teeth->addWidget(new QLabel(tr("to"), this));
  teeth->addWidget(to_);
  auto* form = new QFormLayout;
  form->addRow(tr("&Buy up to:"), rounds_);
  form->addRow(tr("&Teeth from:"), teeth);
  summary_ = new QLabel(this);
  summary_->setWordWrap(true);
  list_ = new QTreeWidget(this);
  list_->setHeaderHidden(true);
  list_->setAccessibleName(tr("Suggested gears"));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(form);
  layout->addWidget(summary_);
  layout->addWidget(list_, 1);
  for (QSpinBox* box : {rounds_, from_, to_}) {
    connect(box, &QSpinBox::valueChanged, this, &AdvisorPanel::changed);
  }
  // The form's labels give the boxes their mnemonics.
  static_cast<QLabel*>(form->labelForField(rounds_))->setBuddy(rounds_);
  static_cast<QLabel*>(form->labelForField(teeth))->setBuddy(from_);
}

void AdvisorPanel::ShowResult(const std::vector<chart::ChartRow>& rows,
                              const chart::SuggestionResult& result, char decimalSeparator) {
  list_->clear();
  const auto count = [](const std::vector<std::size_t>& rows) {
    return static_cast<int>(rows.size());
  };
  QString summary = tr("%n row(s) out of reach", nullptr, count(result.initiallyOutOfReach));
  if (!result.initiallyNoTrainFits.empty()) {
    summary += tr(" and %n where no train fits", nullptr, count(result.initiallyNoTrainFits));
  }
  summary_->setText(summary + tr(" with the gears on hand."));
  for (const chart::GearSuggestion& gear : result.rounds) {
    const QLatin1String article(chart::IndefiniteArticle(static_cast<std::uint64_t>(gear.teeth)));
    auto* item =
        new QTreeWidgetItem(list_, {tr("Add %1 %2-tooth gear: %n more row(s) within the error",
                                       nullptr, static_cast<int>(gear.rowsReached.size()))
                                        .arg(article)
                                        .arg(gear.teeth)});
    for (const std::size_t row : gear.rowsReached) {
      new QTreeWidgetItem(item, {RowText(rows[row], decimalSeparator)});
    }
  }
  if (result.rounds.empty() &&
      (!result.initiallyOutOfReach.empty() || !result.initiallyNoTrainFits.empty())) {
    new QTreeWidgetItem(list_, {tr("No gear in the range brings another row within the error")});
  }
  list_->expandAll();
}

void AdvisorPanel::ShowBusy() {
  summary_->setText(tr("Working out the gears to buy…"));
}

void AdvisorPanel::ShowProblem(const QString& message) {
  list_->clear();
  summary_->setText(message);
}

}  // namespace kestrova::lathe
