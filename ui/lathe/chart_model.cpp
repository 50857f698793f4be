/*
 * Turns a chart document into the rows and cells of a two-level Qt tree. Prepare writes the cell
 * texts, the CSV records and the lookup tables into a Content without touching a model, and
 * SetContent swaps that in under a model reset. For a view's request, PlaceOf turns an index into
 * a line and train, and RecordOf turns those into a record number. That number ties the tables
 * together: record 0 is the header, so a train row's texts stand at its record number less one.
 */
#include "ui/lathe/chart_model.h"

#include <QBrush>
#include <QColor>
#include <algorithm>

#include "chart/html_layout.h"

namespace kestrova::lathe {

namespace {

// Tests the characters only and does not parse: "-1.5e3" passes, "3/4" does not. Empty text fails,
// so Prepare skips empty values before asking.
bool LooksNumeric(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789.-e+") == std::string::npos;
}

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

}  // namespace

ChartModel::Content ChartModel::Prepare(chart::ChartDocument document) {
  Content content{.document = std::move(document)};
  for (const ChartColumn& column : ChartColumns()) {
    // These point into the table behind ChartColumns(), whose entries must stay in place for as
    // long as a Content is in use.
    if (column.present(content.document)) content.columns.push_back(&column);
  }
  // Texts and records are paired by position alone, so this must give a header and then one record
  // per train row, in the order of the loop below.
  content.records = chart::ChartCsvRecords(content.document);
  std::size_t record = 1;
  for (const chart::ChartLine& line : content.document.lines) {
    content.firstRecord.push_back(record);
    // A line without trains still takes one row and one record. Lines with 3, 0 and 2 trains start
    // at records 1, 4 and 5.
    const std::size_t trains = std::max<std::size_t>(line.trains.size(), 1);
    record += trains;
    for (std::size_t train = 0; train < trains; ++train) {
      const TrainCell cell{content.document, line,
                           line.trains.empty() ? std::nullopt : std::optional(train)};
      std::vector<QString>& texts = content.texts.emplace_back();
      texts.reserve(content.columns.size());
      for (const ChartColumn* column : content.columns) texts.push_back(Text(column->text(cell)));
    }
  }
  const std::vector<std::string>& header = content.records.front();
  const std::size_t shown = content.columns.size();
  // The search starts from record 1, the first below the header. A chart without lines has no such
  // record, so LongestIndex checks for lines before it uses these numbers.
  content.longestRecord.assign(shown + header.size(), 1);
  for (std::size_t n = 1; n < content.records.size(); ++n) {
    for (std::size_t column = 0; column < content.longestRecord.size(); ++column) {
      std::size_t& longest = content.longestRecord[column];
      // The chart's own columns are compared in texts, which has no header row, hence the less
      // one; CSV fields are compared in records. Of equally long texts the first stays.
      if (column < shown
              ? content.texts[n - 1][column].size() > content.texts[longest - 1][column].size()
              : content.records[n][column - shown].size() >
                    content.records[longest][column - shown].size())
        longest = n;
    }
  }
  // A field is numeric when every one of its values that has text is a number.
  content.numeric.assign(header.size(), true);
  for (std::size_t n = 1; n < content.records.size(); ++n) {
    for (std::size_t field = 0; field < header.size(); ++field) {
      const std::string& value = content.records[n][field];
      // One value that is not a number settles the field as text; a field whose values are all
      // empty stays numeric.
      if (!value.empty() && !LooksNumeric(value)) content.numeric[field] = false;
    }
  }
  return content;
}

ChartModel::ChartModel(QObject* parent) : QAbstractItemModel(parent) {}

void ChartModel::SetContent(Content content) {
  beginResetModel();
  // The content has to be in place before endResetModel, which emits modelReset: ChartView answers
  // that by measuring the columns from it.
  content_ = std::move(content);
  endResetModel();
}

QModelIndex ChartModel::LongestIndex(int column) const {
  if (content_.document.lines.empty() || column < 0 || column >= columnCount()) return {};
  const std::size_t record = content_.longestRecord[static_cast<std::size_t>(column)];
  const std::vector<std::size_t>& first = content_.firstRecord;
  const auto line = static_cast<std::size_t>(std::upper_bound(first.begin(), first.end(), record) -
                                             first.begin() - 1);
  const QModelIndex lineIndex = index(static_cast<int>(line), column);
  if (record == first[line]) return lineIndex;
  // The parent is moved to column 0 because rowCount gives children to that column alone; under
  // another column index would return an invalid index.
  return index(static_cast<int>(record - first[line] - 1), column, lineIndex.siblingAtColumn(0));
}

// A line's row has internal id 0; an alternative's, its line plus one.
QModelIndex ChartModel::index(int row, int column, const QModelIndex& parent) const {
  // Since rowCount is 0 below an alternative, this check also keeps the tree to two levels.
  if (row < 0 || column < 0 || column >= columnCount() || row >= rowCount(parent)) return {};
  return createIndex(row, column,
                     parent.isValid() ? static_cast<quintptr>(parent.row()) + 1 : quintptr{0});
}

QModelIndex ChartModel::parent(const QModelIndex& child) const {
  if (!child.isValid() || child.internalId() == 0) return {};
  return createIndex(static_cast<int>(child.internalId() - 1), 0, quintptr{0});
}

int ChartModel::rowCount(const QModelIndex& parent) const {
  const std::vector<chart::ChartLine>& lines = content_.document.lines;
  if (!parent.isValid()) return static_cast<int>(lines.size());
  if (parent.internalId() != 0 || parent.column() != 0) return 0;
  const std::size_t trains = lines[static_cast<std::size_t>(parent.row())].trains.size();
  // The set-up train is the line's own row, so three trains give two children, and one train or
  // none gives no children.
  return trains > 1 ? static_cast<int>(trains - 1) : 0;
}

int ChartModel::columnCount(const QModelIndex& /*parent*/) const {
  // Until the first SetContent there is no header record to count the fields of.
  return content_.records.empty()
             ? 0
             : static_cast<int>(content_.columns.size() + content_.records.front().size());
}

std::size_t ChartModel::RecordOf(const RowPlace& place) const {
  // A line without a train counts as train 0 here, which leads to the single record Prepare set
  // aside for it.
  return content_.firstRecord[place.line] + place.train.value_or(0);
}

ChartModel::RowPlace ChartModel::PlaceOf(const QModelIndex& index) const {
  if (index.internalId() == 0) {
    const auto line = static_cast<std::size_t>(index.row());
    return {line, content_.document.lines[line].trains.empty() ? std::nullopt
                                                               : std::optional<std::size_t>(0)};
  }
  // Child rows start after the set-up train, so child row 0 is train 1.
  return {static_cast<std::size_t>(index.internalId() - 1),
          static_cast<std::size_t>(index.row()) + 1};
}

QVariant ChartModel::data(const QModelIndex& index, int role) const {
  // Refuses indexes that are invalid, out of range or from another model, since PlaceOf uses the
  // row and internal id as subscripts unchecked.
  if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
  const RowPlace place = PlaceOf(index);
  const TrainCell cell{content_.document, content_.document.lines[place.line], place.train};
  // These roles hold for the whole row, so they are answered before the column is looked at and
  // work on CSV fields too.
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
  const std::vector<const ChartColumn*>& columns = content_.columns;
  if (column >= columns.size()) return CsvData(place, column - columns.size(), role);
  const ChartColumn& shown = *columns[column];
  switch (role) {
    case Qt::DisplayRole:
      return content_.texts[RecordOf(place) - 1][column];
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
  const std::string& value = content_.records[RecordOf(place)][field];
  switch (role) {
    case Qt::DisplayRole:
      return Text(value);
    case Qt::TextAlignmentRole:
      return QVariant::fromValue(content_.numeric[field] ? Qt::AlignRight | Qt::AlignVCenter
                                                         : Qt::AlignLeft | Qt::AlignVCenter);
    case kSortRole:
      return content_.numeric[field] && !value.empty() ? QVariant(Text(value).toDouble())
                                                       : QVariant(Text(value));
    default:
      return {};
  }
}

QVariant ChartModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  const auto column = static_cast<std::size_t>(section);
  const std::vector<const ChartColumn*>& columns = content_.columns;
  const bool csv = column >= columns.size();
  switch (role) {
    case Qt::DisplayRole:
      return csv ? Text(content_.records.front()[column - columns.size()])
                 : tr(columns[column]->header);
    case Qt::ToolTipRole:
      return csv ? tr("The CSV export's field of this name") : tr(columns[column]->toolTip);
    case kShownByDefaultRole:
      return !csv && columns[column]->shownByDefault;
    case kWidestCharactersRole:
      return csv ? 0 : columns[column]->widestCharacters;
    default:
      return {};
  }
}

}  // namespace kestrova::lathe
