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

}  // namespace

ChartModel::ChartModel(QObject* parent) : QAbstractTableModel(parent) {}

void ChartModel::SetDocument(chart::ChartDocument document) {
  beginResetModel();
  document_ = std::move(document);
  records_ = chart::ChartCsvRecords(document_);
  lineOfRow_.clear();
  trainOfRow_.clear();
  for (std::size_t line = 0; line < document_.lines.size(); ++line) {
    const std::size_t trains = std::max<std::size_t>(document_.lines[line].trains.size(), 1);
    for (std::size_t train = 0; train < trains; ++train) {
      lineOfRow_.push_back(static_cast<int>(line));
      trainOfRow_.push_back(static_cast<int>(train));
    }
  }
  const std::vector<std::string>& header = records_.front();
  const auto within = std::find(header.begin(), header.end(), "within");
  withinColumn_ = within == header.end() ? -1 : static_cast<int>(within - header.begin());
  // A column is numeric when every field in it that has text is a number.
  numeric_.assign(header.size(), true);
  for (std::size_t record = 1; record < records_.size(); ++record) {
    for (std::size_t column = 0; column < header.size(); ++column) {
      const std::string& field = records_[record][column];
      if (!field.empty() && !LooksNumeric(field)) numeric_[column] = false;
    }
  }
  endResetModel();
}

int ChartModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() || records_.empty() ? 0 : static_cast<int>(records_.size() - 1);
}

int ChartModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() || records_.empty() ? 0 : static_cast<int>(records_.front().size());
}

QVariant ChartModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  const auto column = static_cast<std::size_t>(index.column());
  switch (role) {
    case Qt::DisplayRole:
      return QString::fromStdString(records_[row + 1][column]);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(numeric_[column] ? Qt::AlignRight | Qt::AlignVCenter
                                                  : Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
      if (withinColumn_ >= 0 &&
          records_[row + 1][static_cast<std::size_t>(withinColumn_)] != "yes") {
        return QBrush(QColor(chart::kOutOfReachColour));
      }
      return {};
    case kChartLineRole:
      return lineOfRow_[row];
    case kTrainRole:
      return trainOfRow_[row];
    default:
      return {};
  }
}

QVariant ChartModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || records_.empty()) return {};
  if (orientation == Qt::Vertical) return section + 1;
  if (section < 0 || section >= columnCount()) return {};
  return QString::fromStdString(records_.front()[static_cast<std::size_t>(section)]);
}

}  // namespace kestrova::lathe
