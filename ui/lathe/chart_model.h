#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "chart/chart_document.h"
#include "chart/chart_formats.h"

namespace kestrova::lathe {

// The chart as a table with the CSV export's columns and fields, one row per train.
class ChartModel : public QAbstractTableModel {
  Q_OBJECT

 public:
  // The chart line (index into the document's lines) a table row belongs to.
  static constexpr int kChartLineRole = Qt::UserRole;
  // The train's rank within its line, 0 for the set-up train.
  static constexpr int kTrainRole = Qt::UserRole + 1;

  explicit ChartModel(QObject* parent = nullptr);

  void SetDocument(chart::ChartDocument document);
  const chart::ChartDocument& Document() const { return document_; }

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  chart::ChartDocument document_;
  chart::CsvRecords records_;  // header first
  std::vector<int> lineOfRow_;
  std::vector<int> trainOfRow_;
  std::vector<bool> numeric_;  // per column
  int withinColumn_ = -1;
};

}  // namespace kestrova::lathe
