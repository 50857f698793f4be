// The chart's table model: the CSV's columns and fields, the roles the view reads, and a
// reset when the chart changes.
#include "ui/lathe/chart_model.h"

#include <QSignalSpy>
#include <QtTest>
#include <algorithm>
#include <sstream>

#include "chart/chart_formats.h"
#include "chart/thread_list.h"
#include "tests/support/fake_window.h"

namespace kestrova::lathe {

namespace {

chart::ChartDocument Chart(const char* threads, std::size_t alternatives,
                           const std::vector<std::string_view>& gears) {
  testing::FakeWindow window;
  window.SetGears(gears);
  const Lathe lathe = ReadLathe(window.entries, '.');
  return {lathe,
          chart::BuildChart(lathe, chart::MergeRows(chart::ParseThreadList(threads)),
                            {.alternatives = alternatives}),
          alternatives,
          "2026-12-16",
          '.',
          std::nullopt,
          ""};
}

}  // namespace

class ChartModelTest : public QObject {
  Q_OBJECT

 private slots:
  // M10 and 1/4-20 are judged by a tolerance, so their engagement fields have text too.
  void rowsAndColumnsAreTheCsvRecords() {
    const chart::ChartDocument document =
        Chart("ba,1.5mm,M10,1/4-20", 2, {"20", "30", "40", "50", "127"});
    ChartModel model;
    model.SetDocument(document);
    const chart::CsvRecords records = chart::ChartCsvRecords(document);
    QCOMPARE(model.rowCount(), static_cast<int>(records.size() - 1));
    QCOMPARE(model.columnCount(), static_cast<int>(records.front().size()));
    for (int column = 0; column < model.columnCount(); ++column) {
      QCOMPARE(model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(),
               records.front()[static_cast<std::size_t>(column)]);
      for (int row = 0; row < model.rowCount(); ++row) {
        QCOMPARE(model.index(row, column).data().toString().toStdString(),
                 records[static_cast<std::size_t>(row + 1)][static_cast<std::size_t>(column)]);
      }
    }
    const auto& header = records.front();
    const auto longest = std::find(header.begin(), header.end(), "longest_engagement_mm");
    QVERIFY(longest != header.end());
    const int column = static_cast<int>(longest - header.begin());
    int judged = 0;
    for (int row = 0; row < model.rowCount(); ++row) {
      judged += !model.index(row, column).data().toString().isEmpty();
    }
    QVERIFY(judged > 0);
  }

  // Each table row knows its chart line and train; numbers stand right; a train outside
  // the error is drawn in the out-of-reach colour.
  void rolesNameTheLineTrainAlignmentAndReach() {
    const chart::ChartDocument document = Chart("ba,me", 1, {"20", "40"});
    ChartModel model;
    model.SetDocument(document);
    int row = 0;
    for (std::size_t line = 0; line < document.lines.size(); ++line) {
      for (std::size_t train = 0; train < document.lines[line].trains.size(); ++train, ++row) {
        const QModelIndex index = model.index(row, 0);
        QCOMPARE(index.data(ChartModel::kChartLineRole).toInt(), static_cast<int>(line));
        QCOMPARE(index.data(ChartModel::kTrainRole).toInt(), static_cast<int>(train));
        const bool within =
            document.lines[line].trains[train].errorPercent < document.lathe.maxErrorPercent;
        QCOMPARE(index.data(Qt::ForegroundRole).isValid(), !within);
      }
    }
    QCOMPARE(row, model.rowCount());
    const auto alignment = [&model](int column) {
      return model.index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
             Qt::AlignHorizontal_Mask;
    };
    QCOMPARE(alignment(0), Qt::AlignRight);  // pitch_mm
    QCOMPARE(alignment(2), Qt::AlignLeft);   // names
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
};

}  // namespace kestrova::lathe

QTEST_MAIN(kestrova::lathe::ChartModelTest)
#include "chart_model_test.moc"
