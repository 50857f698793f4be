// The chart's model and view: the columns a machinist reads, then the CSV's fields; the
// alternatives as children; rows that cannot be set up marked in words; sorting and the
// copied text.
#include "ui/lathe/chart_model.h"

#include <QClipboard>
#include <QHeaderView>
#include <QMenu>
#include <QSignalSpy>
#include <QtTest>
#include <algorithm>

#include "calc/fit.h"
#include "chart/chart_formats.h"
#include "chart/chart_texts.h"
#include "chart/thread_list.h"
#include "tests/support/example_banjo.h"
#include "tests/support/fake_window.h"
#include "ui/lathe/chart_view.h"

namespace kestrova::lathe {

namespace {

chart::ChartDocument Chart(const char* threads, std::size_t alternatives,
                           const std::vector<std::string_view>& gears,
                           std::optional<Geometry> geometry = std::nullopt) {
  testing::FakeWindow window;
  window.SetGears(gears);
  const Lathe lathe = ReadLathe(window.entries, '.');
  return {lathe,
          chart::BuildChart(lathe, chart::MergeRows(chart::ParseThreadList(threads)),
                            {.alternatives = alternatives, .geometry = geometry}),
          alternatives,
          "2026-12-16",
          '.',
          geometry,
          ""};
}

// The example machine's banjo, whose reach is cut short when `reachMax` is small.
Geometry Banjo(double reachMax) {
  Geometry banjo = kestrova::testing::kExampleBanjo;
  banjo.reachMax = reachMax;
  return banjo;
}

const std::vector<std::string_view> kGears{"20", "24", "30", "32", "36", "40", "44", "48",
                                           "50", "52", "56", "60", "64", "72", "80", "127"};

QStringList Headers(const QAbstractItemModel& model) {
  QStringList headers;
  for (int column = 0; column < model.columnCount(); ++column)
    headers << model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  return headers;
}

int Column(const QAbstractItemModel& model, const QString& header) {
  return static_cast<int>(Headers(model).indexOf(header));
}

QString Cell(const QAbstractItemModel& model, int row, const QString& header,
             int role = Qt::DisplayRole) {
  return model.index(row, Column(model, header)).data(role).toString();
}

}  // namespace

class ChartModelTest : public QObject {
  Q_OBJECT

 private slots:
  // The machinist's columns lead, shown; the dial's and the fit's only where the chart has
  // them; then every CSV field by its name, hidden until asked for.
  void theHeadersAreTheReadableColumnsThenTheCsvFields() {
    struct Case {
      const char* name;
      bool dial;
      bool geometry;
      QStringList shown;
    };
    const QStringList always{"Thread", "Threads", "Set-up", "Error %", "Lead error", "Engagement"};
    for (const Case& test : {
             Case{"plain", false, false, always + QStringList{"Changes"}},
             Case{"dial and geometry", true, true, always + QStringList{"Dial", "Changes", "Fits"}},
         }) {
      chart::ChartDocument document =
          Chart("M10", 0, kGears, test.geometry ? std::optional(Banjo(130)) : std::nullopt);
      if (test.dial) document.dial = ThreadDial{{16}, 8};
      ChartModel model;
      model.SetDocument(document);
      const chart::CsvRecords records = chart::ChartCsvRecords(document);
      QStringList csv;
      for (const std::string& field : records.front()) csv << QString::fromStdString(field);
      QCOMPARE(Headers(model), test.shown + csv);
      for (int column = 0; column < model.columnCount(); ++column) {
        QCOMPARE(model.headerData(column, Qt::Horizontal, ChartModel::kShownByDefaultRole).toBool(),
                 column < test.shown.size());
        QVERIFY2(!model.headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString().isEmpty(),
                 test.name);
      }
    }
  }

  // Each row's figures as the text chart writes them, never a double's noise; the CSV
  // fields behind them are the export's.
  void cellsReadAsTheTextChartWritesThem() {
    const chart::ChartDocument document = Chart("M10,19tpi,1/4-20", 1, kGears, Banjo(130));
    ChartModel model;
    model.SetDocument(document);
    QCOMPARE(model.rowCount(), 3);
    struct Case {
      const char* thread;
      const char* names;
    };
    for (const Case& test :
         {Case{"1.5 mm", "M10"}, Case{"19 TPI", ""}, Case{"20 TPI", "1/4-20 UNC"}}) {
      int row = 0;
      while (row < model.rowCount() && Cell(model, row, "Thread") != test.thread) ++row;
      QVERIFY2(row < model.rowCount(), test.thread);
      QVERIFY2(Cell(model, row, "Threads").startsWith(QString::fromUtf8(test.names)),
               qPrintable(Cell(model, row, "Threads")));
      const chart::ChartLine& line = document.lines[static_cast<std::size_t>(row)];
      QCOMPARE(Cell(model, row, "Error %"),
               QString::fromStdString(chart::ErrorText(line.trains[0], '.')));
    }
    // M10 on this lathe: 60 · 80/32 ... the teeth of the set-up on its three shafts.
    const ShaftSetup& setup = document.lines[0].setups[0];
    QVERIFY(setup.Compound());
    QCOMPARE(Cell(model, 0, "Set-up"), QStringLiteral("%1 · %2/%3 · %4")
                                           .arg(setup.stud)
                                           .arg(setup.middleIn)
                                           .arg(setup.middleOut)
                                           .arg(setup.leadscrew));
    QCOMPARE(Cell(model, 0, "Fits"), QStringLiteral("yes"));
    QVERIFY(Cell(model, 0, "Engagement").startsWith(QStringLiteral("✓")));
    // The CSV's fields of the alternative stand in the child row.
    const chart::CsvRecords records = chart::ChartCsvRecords(document);
    const QModelIndex alternative = model.index(0, Column(model, "driven_a"), model.index(0, 0));
    QCOMPARE(alternative.data().toString().toStdString(), records[2][5]);
    QCOMPARE(Cell(model, 0, "pitch_mm"), QStringLiteral("1.5"));
  }

  // The set-up train is the line's row, its alternatives its children; each knows its line
  // and train.
  void alternativesAreChildRows() {
    const chart::ChartDocument document = Chart("ba,me", 2, {"20", "30", "40", "50", "127"});
    ChartModel model;
    model.SetDocument(document);
    QCOMPARE(model.rowCount(), static_cast<int>(document.lines.size()));
    for (int line = 0; line < model.rowCount(); ++line) {
      const QModelIndex row = model.index(line, 0);
      const auto trains =
          static_cast<int>(document.lines[static_cast<std::size_t>(line)].trains.size());
      QCOMPARE(model.rowCount(row), std::max(trains - 1, 0));
      QCOMPARE(row.data(ChartModel::kChartLineRole).toInt(), line);
      QCOMPARE(row.data(ChartModel::kTrainRole).toInt(), 0);
      for (int child = 0; child < model.rowCount(row); ++child) {
        const QModelIndex alternative = model.index(child, 1, row);
        QCOMPARE(alternative.parent(), row);
        QCOMPARE(alternative.data(ChartModel::kChartLineRole).toInt(), line);
        QCOMPARE(alternative.data(ChartModel::kTrainRole).toInt(), child + 1);
        QVERIFY(alternative.data().toString().isEmpty());  // the names stand on the line
        QCOMPARE(alternative.siblingAtColumn(0).data().toString(),
                 QStringLiteral("#%1").arg(child + 2));
        QCOMPARE(model.rowCount(alternative), 0);
      }
    }
  }

  // A train outside the error, and the best of a row where no train fits, say so in words
  // as well as in colour; the fit's short word gives the rule whole in its tooltip.
  void rowsThatCannotBeSetUpAreMarkedInWords() {
    ChartModel model;
    model.SetDocument(Chart("ba", 0, {"20", "40"}));
    int outOfReach = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      const bool marked = model.index(row, 0).data(Qt::ForegroundRole).isValid();
      QCOMPARE(Cell(model, row, "Error %").endsWith(QStringLiteral("(out of reach)")), marked);
      outOfReach += marked;
    }
    QVERIFY(outOfReach > 0);

    const chart::ChartDocument cramped = Chart("metric-coarse", 0, kGears, Banjo(55));
    model.SetDocument(cramped);
    int noFit = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      const chart::ChartLine& line = cramped.lines[static_cast<std::size_t>(row)];
      if (!line.noTrainFits) continue;
      ++noFit;
      QVERIFY(model.index(row, 0).data(Qt::ForegroundRole).isValid());
      QVERIFY2(Cell(model, row, "Fits").startsWith(QStringLiteral("no fit: ")),
               qPrintable(Cell(model, row, "Fits")));
      QVERIFY(Cell(model, row, "Fits", Qt::ToolTipRole)
                  .endsWith(QString::fromStdString(FitText(line.fits[0]))));
    }
    QVERIFY(noFit > 0);
    QCOMPARE(Cell(model, 0, "fits"), QStringLiteral("no"));
  }

  void aNewChartResetsTheModel() {
    ChartModel model;
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    model.SetDocument(Chart("me", 0, {"20", "40"}));
    const int before = model.rowCount();
    model.SetDocument(Chart("me,ba", 0, {"20", "40"}));
    QCOMPARE(resets.count(), 2);
    QVERIFY(model.rowCount() > before);
    model.SetDocument(Chart("me", 0, {"20", "40"}));
    QCOMPARE(model.rowCount(), before);
  }

  // Ctrl+C copies the selected rows, in the order shown, with the columns shown.
  void copiedRowsAreTabSeparatedShownColumns() {
    ChartModel model;
    ChartView view(&model);
    model.SetDocument(Chart("M10,19tpi", 0, kGears));
    const QStringList shown{"Thread",     "Threads",    "Set-up", "Error %",
                            "Lead error", "Engagement", "Changes"};
    QCOMPARE(view.header()->count() - view.header()->hiddenSectionCount(), shown.size());
    view.selectionModel()->select(view.model()->index(1, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    view.selectionModel()->select(view.model()->index(0, 0),
                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const auto expected = [&model](const QStringList& columns) {
      QString text;
      for (int row = 0; row < 2; ++row) {
        QStringList cells;
        for (const QString& header : columns) cells << Cell(model, row, header);
        text += cells.join('\t') + '\n';
      }
      return text;
    };
    QCOMPARE(view.SelectedText(), expected(shown));
    view.show();
    view.activateWindow();
    view.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    QApplication::clipboard()->clear();
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), expected(shown));
    QVERIFY(view.SelectedText().startsWith(QStringLiteral("1.5 mm\tM10\t")));
    // The header's context menu lists every column, each shown one checked.
    QStringList checked;
    QTimer::singleShot(0, &view, [&checked] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (QAction* action : menu->actions()) {
        if (action->isChecked()) checked << action->text();
        if (action->text() == QStringLiteral("tpi")) action->trigger();
      }
      menu->close();
    });
    emit view.header()->customContextMenuRequested(QPoint(1, 1));
    QCOMPARE(checked, shown);
    view.SetColumnShown(QStringLiteral("Set-up"), false);
    QCOMPARE(view.SelectedText(), expected({"Thread", "Threads", "Error %", "Lead error",
                                            "Engagement", "Changes", "tpi"}));
    // A new chart keeps the columns chosen.
    model.SetDocument(Chart("M12", 0, kGears));
    QVERIFY(view.isColumnHidden(Column(model, "Set-up")));
    QVERIFY(!view.isColumnHidden(Column(model, "tpi")));
  }

  // Sorting goes by the figure, not its text; until a header is clicked the chart's order
  // stands.
  void sortingGoesByTheFigure() {
    ChartModel model;
    ChartView view(&model);
    const chart::ChartDocument document = Chart("0.5mm,10mm,2mm,tpi:8-12", 0, kGears);
    model.SetDocument(document);
    const auto pitches = [&view] {
      std::vector<double> shown;
      for (int row = 0; row < view.model()->rowCount(); ++row)
        shown.push_back(view.model()->index(row, 0).data(ChartModel::kSortRole).toDouble());
      return shown;
    };
    std::vector<double> chartOrder;
    for (const chart::ChartLine& line : document.lines)
      chartOrder.push_back(chart::RowPitchMillimetres(line.row));
    QVERIFY(pitches() == chartOrder);
    QVERIFY(!std::is_sorted(chartOrder.begin(), chartOrder.end()));
    view.sortByColumn(Column(model, "Thread"), Qt::AscendingOrder);
    const std::vector<double> sorted = pitches();
    QVERIFY(std::is_sorted(sorted.begin(), sorted.end()));
    // "10 mm" sorts after "8 TPI" (3.175 mm), where its text would sort it first.
    QCOMPARE(view.model()->index(view.model()->rowCount() - 1, 0).data().toString(),
             QStringLiteral("10 mm"));
  }
};

}  // namespace kestrova::lathe

QTEST_MAIN(kestrova::lathe::ChartModelTest)
#include "chart_model_test.moc"
