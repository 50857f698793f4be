#pragma once

#include <QHash>
#include <QString>
#include <QTreeView>

class QSortFilterProxyModel;

namespace kestrova::lathe {

class ChartModel;

// The chart's table as any Qt table behaves: sorted by a click on a header, rows selected
// and copied with Ctrl+C as tab-separated text, and the header's context menu showing or
// hiding each column. A column the user has not chosen shows as the model's default.
class ChartView : public QTreeView {
  Q_OBJECT

 public:
  explicit ChartView(ChartModel* model, QWidget* parent = nullptr);

  // The selected rows, in the order shown, with the columns shown: one line each, the
  // cells separated by tabs.
  QString SelectedText() const;
  void CopySelection() const;
  // The model's row (as ChartModel's index) of a row of the view.
  QModelIndex SourceIndex(const QModelIndex& index) const;
  QModelIndex ViewIndex(const QModelIndex& source) const;
  // Shows or hides a column by its header, and remembers it for the charts to come.
  void SetColumnShown(const QString& header, bool shown);
  // The columns the user chose to show (true) or hide (false), by header.
  const QHash<QString, bool>& ColumnChoices() const { return choices_; }
  void SetColumnChoices(QHash<QString, bool> choices);

 private:
  void ApplyColumns();
  int ContentWidth(int column) const;
  void ShowHeaderMenu(const QPoint& position);

  ChartModel* source_;
  QSortFilterProxyModel* proxy_;
  QHash<QString, bool> choices_;
};

}  // namespace kestrova::lathe
