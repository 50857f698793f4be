#pragma once

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace kestrova::lathe {

// What the chart shows: the built-in thread sets, custom threads and ranges, the
// fewest-changes plan and the number of alternatives.
class ChartOptionsPanel : public QWidget {
  Q_OBJECT

 public:
  // The most characters the custom threads take. A longer paste is held to one more, so
  // that the list is refused with this limit named rather than read cut short.
  static constexpr int kCustomMaxLength = 100000;

  explicit ChartOptionsPanel(QWidget* parent = nullptr);

  // The thread list as kestrova-chart's --threads takes it: the checked sets in the
  // catalogue's order, then the custom text.
  QString ThreadList() const;
  QStringList CheckedSets() const;
  void SetCheckedSets(const QStringList& names);
  QLineEdit* Custom() const { return custom_; }
  QCheckBox* FewestChanges() const { return fewest_; }
  QSpinBox* Alternatives() const { return alternatives_; }
  const std::vector<QCheckBox*>& SetBoxes() const { return sets_; }

  void MarkCustomBad(const QString& message);

 signals:
  void changed();

 private:
  std::vector<QCheckBox*> sets_;
  QLineEdit* custom_;
  QCheckBox* fewest_;
  QSpinBox* alternatives_;
};

}  // namespace kestrova::lathe
