#include "ui/lathe/chart_view.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <algorithm>

#include "ui/lathe/chart_model.h"

namespace kestrova::lathe {

ChartView::ChartView(ChartModel* model, QWidget* parent)
    : QTreeView(parent), source_(model), proxy_(new QSortFilterProxyModel(this)) {
  proxy_->setSourceModel(model);
  proxy_->setSortRole(ChartModel::kSortRole);
  setModel(proxy_);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::ExtendedSelection);
  setUniformRowHeights(true);
  setAllColumnsShowFocus(true);
  setAlternatingRowColors(true);
  setIndentation(fontMetrics().horizontalAdvance(QStringLiteral("00")));
  // Until a header is clicked the rows stand in the chart's order, which Changes counts by.
  setSortingEnabled(true);
  header()->setSortIndicator(-1, Qt::AscendingOrder);
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(true);
  header()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(header(), &QHeaderView::customContextMenuRequested, this, &ChartView::ShowHeaderMenu);
  connect(model, &QAbstractItemModel::modelReset, this, &ChartView::ApplyColumns);

  auto* copy = new QAction(tr("&Copy"), this);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WidgetShortcut);
  connect(copy, &QAction::triggered, this, &ChartView::CopySelection);
  addAction(copy);
}

QModelIndex ChartView::SourceIndex(const QModelIndex& index) const {
  return proxy_->mapToSource(index);
}

QModelIndex ChartView::ViewIndex(const QModelIndex& source) const {
  return proxy_->mapFromSource(source);
}

QString ChartView::SelectedText() const {
  QList<int> columns;
  for (int visual = 0; visual < header()->count(); ++visual) {
    const int logical = header()->logicalIndex(visual);
    if (!header()->isSectionHidden(logical)) columns << logical;
  }
  QStringList lines;
  const auto addRow = [&](const QModelIndex& row) {
    if (!selectionModel()->isRowSelected(row.row(), row.parent())) return;
    QStringList cells;
    for (int column : columns) cells << row.siblingAtColumn(column).data().toString();
    lines << cells.join(QLatin1Char('\t'));
  };
  for (int row = 0; row < proxy_->rowCount(); ++row) {
    const QModelIndex line = proxy_->index(row, 0);
    addRow(line);
    for (int child = 0; child < proxy_->rowCount(line); ++child)
      addRow(proxy_->index(child, 0, line));
  }
  return lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void ChartView::CopySelection() const {
  const QString text = SelectedText();
  if (!text.isEmpty()) QApplication::clipboard()->setText(text);
}

void ChartView::SetColumnShown(const QString& header, bool shown) {
  choices_.insert(header, shown);
  ApplyColumns();
}

void ChartView::SetColumnChoices(QHash<QString, bool> choices) {
  choices_ = std::move(choices);
  ApplyColumns();
}

// The header's width or the longest text's, whichever is more. Only the longest text is
// measured: measuring every cell after each edit took longer than a frame's half. The
// longest in characters need not be the widest drawn ("idler" is narrower than "127"), so
// it is given a tenth more: a set-up cut short would hide the levers.
int ChartView::ContentWidth(int column) const {
  int width = header()->sectionSizeHint(column);
  const QModelIndex longest = proxy_->mapFromSource(source_->LongestIndex(column));
  if (!longest.isValid()) return width;
  int text = sizeHintForIndex(longest).width() * 11 / 10;
  if (header()->visualIndex(column) == 0) {
    // The first column shown also holds the tree's branches.
    text += indentation() * (longest.parent().isValid() ? 2 : 1);
  }
  return std::max(width, text);
}

// Each shown column as wide as its header and its widest text, so that nothing is cut.
void ChartView::ApplyColumns() {
  QAbstractItemModel* shown = model();
  // The columns cut short, and the width their whole text takes.
  QList<std::pair<int, int>> cut;
  for (int column = 0; column < shown->columnCount(); ++column) {
    const QString name = shown->headerData(column, Qt::Horizontal).toString();
    const bool byDefault =
        shown->headerData(column, Qt::Horizontal, ChartModel::kShownByDefaultRole).toBool();
    const bool hidden = !choices_.value(name, byDefault);
    setColumnHidden(column, hidden);
    if (hidden) continue;
    setColumnWidth(column, ContentWidth(column));
    const int widest =
        shown->headerData(column, Qt::Horizontal, ChartModel::kWidestCharactersRole).toInt();
    if (widest > 0) {
      const int limit =
          std::max(fontMetrics().averageCharWidth() * widest, header()->sectionSizeHint(column));
      if (columnWidth(column) > limit) {
        cut.append({column, columnWidth(column)});
        setColumnWidth(column, limit);
      }
    }
  }
  // Room the view has to spare goes to them, leaving room for a vertical scroll bar to come.
  const int room = viewport()->width() -
                   (verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width());
  for (const auto& [column, whole] : cut) {
    const int spare = room - header()->length();
    if (spare > 0) setColumnWidth(column, std::min(whole, columnWidth(column) + spare));
  }
}

void ChartView::ShowHeaderMenu(const QPoint& position) {
  QMenu menu(this);
  QAbstractItemModel* shown = model();
  menu.addAction(tr("Chart &Order"), this,
                 [this] { header()->setSortIndicator(-1, Qt::AscendingOrder); });
  menu.addSeparator();
  for (int column = 0; column < shown->columnCount(); ++column) {
    const QString name = shown->headerData(column, Qt::Horizontal).toString();
    QAction* action = menu.addAction(name);
    action->setCheckable(true);
    action->setChecked(!isColumnHidden(column));
    action->setToolTip(shown->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString());
    connect(action, &QAction::toggled, this,
            [this, name](bool checked) { SetColumnShown(name, checked); });
  }
  menu.setToolTipsVisible(true);
  menu.exec(header()->viewport()->mapToGlobal(position));
}

}  // namespace kestrova::lathe
