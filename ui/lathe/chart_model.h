#pragma once

#include <QAbstractItemModel>
#include <cstddef>
#include <optional>
#include <vector>

#include "chart/chart_document.h"
#include "chart/chart_formats.h"
#include "ui/lathe/chart_columns.h"

namespace kestrova::lathe {

// The chart as a tree: one top-level row per chart line, its set-up train, with the
// alternatives as its children. The columns are ChartColumns() the chart has, then every
// field of the CSV export, hidden at first.
class ChartModel : public QAbstractItemModel {
  Q_OBJECT

 public:
  // The chart line (index into the document's lines) a row belongs to.
  static constexpr int kChartLineRole = Qt::UserRole;
  // The train's rank within its line, 0 for the set-up train.
  static constexpr int kTrainRole = Qt::UserRole + 1;
  // What the column sorts by: a number where the text would sort wrongly.
  static constexpr int kSortRole = Qt::UserRole + 2;
  // On the header: whether the column is shown before the user asks.
  static constexpr int kShownByDefaultRole = Qt::UserRole + 3;
  // On the header: the widest the column starts, in average characters; 0 for no limit.
  static constexpr int kWidestCharactersRole = Qt::UserRole + 4;

  // A chart with its cells written: made on a worker, so that the window's thread only
  // shows it.
  struct Content {
    chart::ChartDocument document;
    std::vector<const ChartColumn*> columns = {};  // the chart's, before the CSV fields
    std::vector<std::vector<QString>> texts = {};  // per train row, a text per column
    chart::CsvRecords records = {};                // header first, then a record per train row
    std::vector<std::size_t> firstRecord = {};     // per line, its set-up's record
    std::vector<bool> numeric = {};                // per CSV field
    // Per column, the record whose text has the most characters: the one to measure.
    std::vector<std::size_t> longestRecord = {};
  };
  static Content Prepare(chart::ChartDocument document);

  explicit ChartModel(QObject* parent = nullptr);

  void SetContent(Content content);
  void SetDocument(chart::ChartDocument document) { SetContent(Prepare(std::move(document))); }
  const chart::ChartDocument& Document() const { return content_.document; }
  // The cell of the column whose text has the most characters, which a view measures for
  // the column's width rather than every cell; invalid without rows.
  QModelIndex LongestIndex(int column) const;

  QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
  QModelIndex parent(const QModelIndex& child) const override;
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  // The line and train of a row; no train on a line without one.
  struct RowPlace {
    std::size_t line;
    std::optional<std::size_t> train;
  };
  RowPlace PlaceOf(const QModelIndex& index) const;
  QVariant CsvData(const RowPlace& place, std::size_t field, int role) const;

  // The record, header first, of a row.
  std::size_t RecordOf(const RowPlace& place) const;

  Content content_;
};

}  // namespace kestrova::lathe
