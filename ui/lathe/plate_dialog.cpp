#include "ui/lathe/plate_dialog.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <sstream>
#include <string>
#include <vector>

#include "calc/gearbox_inference.h"
#include "chart/csv_record.h"
#include "chart/gearbox_plate.h"
#include "chart/learned_gearbox.h"
#include "platform/escaped_text.h"
#include "ui/lathe/gearbox_reading.h"

namespace kestrova::lathe {

namespace {

constexpr int kThreadColumn = 0;
constexpr int kTrainColumn = 1;
constexpr int kPositionsColumn = 2;
constexpr int kColumnCount = 3;
constexpr int kFirstRows = 8;

// A message as the window shows one: control characters escaped, so that a pasted cell
// cannot turn it around.
QString Message(const std::string& text) {
  return QString::fromStdString(EscapeControlCharacters(text));
}

std::string CellText(const QTableWidget* table, int row, int column) {
  const QTableWidgetItem* item = table->item(row, column);
  return item == nullptr ? std::string() : item->text().trimmed().toStdString();
}

bool RowIsBlank(const QTableWidget* table, int row) {
  for (int column = 0; column < kColumnCount; ++column) {
    if (!CellText(table, row, column).empty()) return false;
  }
  return true;
}

// One pasted line's cells: a spreadsheet copies tab-separated cells, a CSV file commas.
std::vector<std::string> PastedCells(const QString& line) {
  std::vector<std::string> cells;
  if (line.contains(QLatin1Char('\t'))) {
    for (const QString& cell : line.split(QLatin1Char('\t'))) cells.push_back(cell.toStdString());
  } else if (const auto record = chart::CsvRecord(line.toStdString())) {
    cells = *record;
  } else {
    cells.push_back(line.toStdString());
  }
  // An unquoted train's commas split it: the thread is the first cell, the positions the
  // last, the train all between.
  if (cells.size() > kColumnCount) {
    std::string train = cells[1];
    for (std::size_t n = 2; n + 1 < cells.size(); ++n) train += "," + cells[n];
    cells = {cells.front(), train, cells.back()};
  }
  for (std::string& cell : cells) cell = QString::fromStdString(cell).trimmed().toStdString();
  return cells;
}

bool IsHeader(const std::vector<std::string>& cells) {
  std::string joined;
  for (const std::string& cell : cells) joined += (joined.empty() ? "" : ",") + cell;
  return QString::fromStdString(joined).compare(QStringLiteral("thread,train,positions"),
                                                Qt::CaseInsensitive) == 0;
}

}  // namespace

PlateDialog::PlateDialog(std::optional<ExactRatio> lead, QString noLead, QWidget* parent)
    : QDialog(parent), lead_(lead), noLead_(std::move(noLead)) {
  setWindowTitle(tr("Learn the Gearbox from the Plate"));
  auto* about = new QLabel(
      tr("Type or paste (Ctrl+V) the plate's rows: the thread as a chart takes it (13tpi, "
         "1.5mm), the banjo's train as A,B,C,D or A,D, and the lever positions separated by "
         "spaces (B 5). The levers' ratios are worked out from the leadscrew and kludge factor "
         "in the machine panel."),
      this);
  about->setWordWrap(true);

  rows_ = new QTableWidget(kFirstRows, kColumnCount, this);
  rows_->setAccessibleName(tr("Plate rows"));
  rows_->setHorizontalHeaderLabels({tr("Thread"), tr("Train"), tr("Positions")});
  rows_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  rows_->verticalHeader()->setDefaultSectionSize(rows_->fontMetrics().height() + 8);
  auto* paste = new QAction(tr("&Paste Rows"), rows_);
  paste->setShortcut(QKeySequence::Paste);
  paste->setShortcutContext(Qt::WidgetShortcut);
  rows_->addAction(paste);
  rows_->setContextMenuPolicy(Qt::ActionsContextMenu);
  connect(paste, &QAction::triggered, this,
          [this] { Paste(QGuiApplication::clipboard()->text()); });

  names_ = new QLineEdit(this);
  names_->setAccessibleName(tr("Lever names"));
  names_->setToolTip(
      tr("The levers' names in the order the positions name them, separated by "
         "spaces; without them the levers are lever1, lever2…"));
  auto* form = new QFormLayout;
  form->addRow(tr("Lever &names (optional):"), names_);

  verdict_ = new QLabel(this);
  verdict_->setWordWrap(true);
  verdict_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  verdict_->setAccessibleName(tr("Verdict"));
  result_ = new QPlainTextEdit(this);
  result_->setReadOnly(true);
  result_->setLineWrapMode(QPlainTextEdit::NoWrap);  // lines as the machine file takes them
  result_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  result_->setAccessibleName(tr("Learned gearbox"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  ok_ = buttons->button(QDialogButtonBox::Ok);
  ok_->setText(tr("&Use These Levers"));
  connect(buttons, &QDialogButtonBox::accepted, this, [this] {
    if (learned_) accept();
  });
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(about);
  layout->addWidget(rows_, 3);
  layout->addLayout(form);
  layout->addWidget(verdict_);
  layout->addWidget(result_, 2);
  layout->addWidget(buttons);
  resize(720, 640);

  connect(rows_, &QTableWidget::itemChanged, this, [this] {
    KeepARowFree();
    Learn();
  });
  connect(names_, &QLineEdit::textChanged, this, &PlateDialog::Learn);
  Learn();
}

QString PlateDialog::Result() const {
  return learned_ ? result_->toPlainText() : verdict_->text();
}

void PlateDialog::Paste(const QString& text) {
  int row = std::max(rows_->currentRow(), 0);
  const int column = std::max(rows_->currentColumn(), 0);
  {
    const QSignalBlocker blocker(rows_);
    for (QString line : text.split(QLatin1Char('\n'))) {
      if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
      if (line.trimmed().isEmpty()) continue;
      const std::vector<std::string> cells = PastedCells(line);
      if (IsHeader(cells)) continue;
      if (row >= rows_->rowCount()) rows_->setRowCount(row + 1);
      for (std::size_t cell = 0;
           cell < cells.size() && column + static_cast<int>(cell) < kColumnCount; ++cell) {
        rows_->setItem(row, column + static_cast<int>(cell),
                       new QTableWidgetItem(QString::fromStdString(cells[cell])));
      }
      ++row;
    }
    KeepARowFree();
  }
  Learn();
}

void PlateDialog::KeepARowFree() {
  const int last = rows_->rowCount() - 1;
  if (last < 0 || !RowIsBlank(rows_, last)) rows_->setRowCount(last + 2);
}

void PlateDialog::MarkRow(int row) {
  const QSignalBlocker blocker(rows_);
  const auto paint = [this](int at, const QColor& background) {
    for (int column = 0; column < kColumnCount; ++column) {
      QTableWidgetItem* item = rows_->item(at, column);
      if (item == nullptr) {
        item = new QTableWidgetItem;
        rows_->setItem(at, column, item);
      }
      item->setData(Qt::BackgroundRole, background.isValid() ? QVariant(background) : QVariant());
    }
  };
  if (marked_ >= 0 && marked_ < rows_->rowCount()) paint(marked_, QColor());
  marked_ = row;
  if (row >= 0) {
    paint(row, QColor(0xff, 0xd6, 0xd6));
    rows_->scrollToItem(rows_->item(row, 0));
  }
}

void PlateDialog::Learn() {
  learned_.reset();
  ok_->setEnabled(false);
  result_->clear();
  MarkRow(-1);
  const auto refuse = [this](int row, const QString& message) {
    MarkRow(row);
    verdict_->setText(message);
  };
  std::vector<chart::PlateEntry> plate;
  std::vector<int> tableRows;  // each plate entry's row in the table
  for (int row = 0; row < rows_->rowCount(); ++row) {
    if (RowIsBlank(rows_, row)) continue;
    try {
      plate.push_back(chart::ReadPlateCells(CellText(rows_, row, kThreadColumn),
                                            CellText(rows_, row, kTrainColumn),
                                            CellText(rows_, row, kPositionsColumn)));
    } catch (const chart::PlateError& error) {
      refuse(row, tr("Row %1: %2").arg(row + 1).arg(Message(error.reason)));
      return;
    }
    plate.back().line = static_cast<std::size_t>(row) + 1;
    tableRows.push_back(row);
  }
  if (plate.empty()) {
    verdict_->setText(tr("No rows yet."));
    return;
  }
  if (!lead_) {
    refuse(-1, noLead_);
    return;
  }
  std::vector<PlateRow> rows;
  rows.reserve(plate.size());
  for (const chart::PlateEntry& entry : plate) rows.push_back(entry.row);
  Gearbox box;
  try {
    box = InferGearbox(rows, *lead_).box;
  } catch (const GearboxInferenceError& error) {
    if (error.row) {
      refuse(tableRows[*error.row],
             tr("Row %1: %2").arg(tableRows[*error.row] + 1).arg(Message(error.reason)));
    } else {
      refuse(-1, tr("The plate: %1").arg(Message(error.reason)));
    }
    return;
  }
  const std::vector<std::string> names = Words(names_->text().toStdString());
  if (!names.empty()) {
    if (names.size() != box.levers.size()) {
      refuse(-1, tr("The plate names %n lever(s): give a name for each, or none.", nullptr,
                    static_cast<int>(box.levers.size())));
      return;
    }
    for (std::size_t lever = 0; lever < names.size(); ++lever)
      box.levers[lever].name = names[lever];
    if (const auto fault = GearboxFault(box)) {
      refuse(-1, tr("Lever names: %1").arg(Message(*fault)));
      return;
    }
  }
  try {
    result_->setPlainText(
        QString::fromStdString(chart::LearnedGearboxTable(plate, *lead_, box.levers)));
  } catch (const chart::PlateError& error) {
    refuse(-1, Message(error.reason));
    return;
  }
  verdict_->setText(
      tr("The plate gives the box below; its settings on no row are listed with "
         "the thread each cuts."));
  learned_ = box;
  ok_->setEnabled(true);
}

}  // namespace kestrova::lathe
