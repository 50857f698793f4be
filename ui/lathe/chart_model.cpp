#include "ui/lathe/chart_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

#include "chart/html_layout.h"

namespace kestrova::lathe {

namespace {

bool LooksNumeric(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789.-e+") == std::string::npos;
}

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

ChartModel::ChartModel(QObject* parent) : QAbstractItemModel(parent) {}

void ChartModel::SetDocument(chart::ChartDocument document) {
  beginResetModel();
  document_ = std::move(document);
  columns_.clear();
  for (const ChartColumn& column : ChartColumns()) {
    if (column.present(document_)) columns_.push_back(&column);
  }
  records_ = chart::ChartCsvRecords(document_);
  firstRecord_.clear();
  std::size_t record = 1;
  for (const chart::ChartLine& line : document_.lines) {
    firstRecord_.push_back(record);
    record += std::max<std::size_t>(line.trains.size(), 1);
  }
  const std::vector<std::string>& header = records_.front();
  // A field is numeric when every one of its values that has text is a number.
  numeric_.assign(header.size(), true);
  for (std::size_t n = 1; n < records_.size(); ++n) {
    for (std::size_t field = 0; field < header.size(); ++field) {
      const std::string& value = records_[n][field];
      if (!value.empty() && !LooksNumeric(value)) numeric_[field] = false;
    }
  }
  endResetModel();
}

// A line's row has internal id 0; an alternative's, its line plus one.
QModelIndex ChartModel::index(int row, int column, const QModelIndex& parent) const {
  if (row < 0 || column < 0 || column >= columnCount() || row >= rowCount(parent)) return {};
  return createIndex(row, column,
                     parent.isValid() ? static_cast<quintptr>(parent.row()) + 1 : quintptr{0});
}

QModelIndex ChartModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == 0) return {};
  return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr{0});
}

int ChartModel::rowCount(const QModelIndex& parent) const {
  if (!parent.isValid()) return static_cast<int>(document_.lines.size());
  if (parent.internalId() != 0 || parent.column() != 0) return 0;
  const std::size_t trains = document_.lines[static_cast<std::size_t>(parent.row())].trains.size();
  return trains > 1 ? static_cast<int>(trains - 1) : 0;
}

int ChartModel::columnCount(const QModelIndex& /*parent*/) const {
  return records_.empty() ? 0 : static_cast<int>(columns_.size() + records_.front().size());
}

ChartModel::RowPlace ChartModel::PlaceOf(const QModelIndex& index) const {
  if (index.internalId() == 0) {
    const auto line = static_cast<std::size_t>(index.row());
    return {line,
            document_.lines[line].trains.empty() ? std::nullopt : std::optional<std::size_t>(0)};
  }
  return {static_cast<std::size_t>(index.internalId() - 1),
          static_cast<std::size_t>(index.row()) + 1};
}

QVariant ChartModel::data(const QModelIndex& index, int role) const {
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const RowPlace place = PlaceOf(index);
  const TrainCell cell{document_, document_.lines[place.line], place.train};
  switch (role) {
    case kChartLineRole:
      return static_cast<int>(place.line);
    case kTrainRole:
      return static_cast<int>(place.train.value_or(0));
    case Qt::ForegroundRole:
      return TrainIsMarked(cell) ? QVariant(QBrush(QColor(chart::kOutOfReachColour))) : QVariant();
    default:
      break;
  }
  const auto column = static_cast<std::size_t>(index.column());
  if (column >= columns_.size()) return CsvData(place, column - columns_.size(), role);
  const ChartColumn& shown = *columns_[column];
  switch (role) {
    case Qt::DisplayRole:
      return Text(shown.text(cell));
    case Qt::ToolTipRole:
      return shown.cellToolTip == nullptr ? QVariant() : Text(shown.cellToolTip(cell));
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(shown.alignRight ? Qt::AlignRight | Qt::AlignVCenter
                                                  : Qt::AlignLeft | Qt::AlignVCenter);
    case kSortRole:
      return shown.sortKey == nullptr ? QVariant(Text(shown.text(cell)))
                                      : QVariant(shown.sortKey(cell));
    default:
      return {};
  }
}

QVariant ChartModel::CsvData(const RowPlace& place, std::size_t field, int role) const {
  const std::string& value = records_[firstRecord_[place.line] + place.train.value_or(0)][field];
  switch (role) {
    case Qt::DisplayRole:
      return Text(value);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(numeric_[field] ? Qt::AlignRight | Qt::AlignVCenter
                                                 : Qt::AlignLeft | Qt::AlignVCenter);
    case kSortRole:
      return numeric_[field] && !value.empty() ? QVariant(Text(value).toDouble())
                                               : QVariant(Text(value));
    default:
      return {};
  }
}

QVariant ChartModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const auto column = static_cast<std::size_t>(section);
  const bool csv = column >= columns_.size();
  switch (role) {
    case Qt::DisplayRole:
      return csv ? Text(records_.front()[column - columns_.size()]) : tr(columns_[column]->header);
    case Qt::ToolTipRole:
      return csv ? tr("The CSV export's field of this name") : tr(columns_[column]->toolTip);
    case kShownByDefaultRole:
      return !csv && columns_[column]->shownByDefault;
    case kWidestCharactersRole:
      return csv ? 0 : columns_[column]->widestCharacters;
    default:
      return {};
  }
}

}  // namespace kestrova::lathe
