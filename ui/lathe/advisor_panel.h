#pragma once

#include <QLabel>
#include <QSpinBox>
#include <QTreeWidget>
#include <QWidget>
#include <vector>

#include "chart/chart_rows.h"
#include "chart/gear_suggestion.h"

namespace kestrova::lathe {

// The gears to buy: how many, of which teeth, and for each suggested gear the rows it
// brings within the error.
class AdvisorPanel : public QWidget {
  Q_OBJECT

 public:
  explicit AdvisorPanel(QWidget* parent = nullptr);

  std::size_t Rounds() const { return static_cast<std::size_t>(rounds_->value()); }
  chart::TeethRange Teeth() const { return {from_->value(), to_->value()}; }
  QSpinBox* RoundsBox() const { return rounds_; }
  QTreeWidget* List() const { return list_; }
  QLabel* Summary() const { return summary_; }

  void ShowResult(const std::vector<chart::ChartRow>& rows, const chart::SuggestionResult& result,
                  char decimalSeparator);
  void ShowBusy();
  void ShowProblem(const QString& message);

 signals:
  void changed();

 private:
  QSpinBox* rounds_;
  QSpinBox* from_;
  QSpinBox* to_;
  QLabel* summary_;
  QTreeWidget* list_;
};

}  // namespace kestrova::lathe
