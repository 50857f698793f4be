// The machine panel's gearbox offscreen: a lever edited is the box the chart searches and
// Save writes; a bad lever is marked while the chart keeps its last good box; and the
// plate dialog learns a box from pasted rows, or names the row that stops it.
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

#include "calc/gearbox_inference.h"
#include "tests/ui/lathe/lathe_test_support.h"
#include "ui/lathe/chart_options_panel.h"
#include "ui/lathe/chart_view.h"
#include "ui/lathe/gearbox_reading.h"
#include "ui/lathe/lathe_reading.h"
#include "ui/lathe/lathe_window.h"
#include "ui/lathe/machine_panel.h"
#include "ui/lathe/plate_dialog.h"

namespace kestrova::lathe {

namespace {

using testing::ChartSettles;
using testing::FileText;

// Three gears and a 4 TPI leadscrew: 8 TPI is cut exactly by 40 to 20 through a box of 1
// alone, A 1 here.
constexpr const char* kSmallBox =
    "[lathe]\nleadscrew = \"4\"\ngears = [20, 40, 25]\n"
    "[gearbox]\nlevers = [\n"
    "  { name = \"range\", positions = [\"A\", \"B\"], ratios = [\"2\", \"1\"] },\n"
    "  { name = \"tumbler\", positions = [\"1\", \"2\"], ratios = [\"1/2\", \"1/3\"] },\n"
    "]\n";

// The lever positions of the chart's first row's first train.
std::string FirstPositions(const LatheWindow& window) {
  const chart::ChartDocument& document = window.Model()->Document();
  if (document.lines.empty() || document.lines.front().levers.empty()) return "no positions";
  return PositionsText(document.gearbox, document.lines.front().levers.front());
}

void SetCell(QTableWidget* table, int row, int column, const QString& text) {
  QTableWidgetItem* item = table->item(row, column);
  if (item == nullptr) {
    table->setItem(row, column, new QTableWidgetItem(text));
  } else {
    item->setText(text);
  }
}

// Opens the plate dialog from the panel, lets `act` work in it, and closes it if `act`
// did not.
void InPlateDialog(LatheWindow& window, const std::function<void(PlateDialog&)>& act) {
  QTimer::singleShot(0, &window, [&act] {
    auto* dialog = qobject_cast<PlateDialog*>(QApplication::activeModalWidget());
    QVERIFY(dialog != nullptr);
    act(*dialog);
    if (dialog->isVisible()) dialog->reject();
  });
  emit window.Machine()->learnRequested();
}

// The box of the plate: a three-position range lever and an eight-position
// tumbler.
Gearbox ThreeByEight() {
  const auto ratios = [](std::initializer_list<const char*> texts) {
    std::vector<ExactRatio> read;
    for (const char* text : texts) read.push_back(*ExactRatioText(text));
    return read;
  };
  return {{{"range", {"A", "B", "C"}, ratios({"2", "1", "1/2"})},
           {"tumbler",
            {"1", "2", "3", "4", "5", "6", "7", "8"},
            ratios({"1", "9/10", "4/5", "11/16", "2/3", "13/20", "7/12", "1/2"})}}};
}

// The plate of that box behind an 8 TPI leadscrew as CSV with its header, the trains
// unquoted, but for the settings left out. Where 40 to 40 would make a thread of no
// exact decimal, the train carries the tumbler's ratio instead.
QString PlateOf(const Gearbox& box, const std::vector<std::string>& leftOut) {
  const ExactRatio lead{8, 1};
  QString plate = QStringLiteral("thread,train,positions\n");
  for (const GearboxSetting& setting : GearboxSettings(box)) {
    const std::string positions = PositionsText(box, setting.positions);
    if (std::find(leftOut.begin(), leftOut.end(), positions) != leftOut.end()) continue;
    const ExactRatio tumbler = box.levers[1].ratios[setting.positions[1]];
    const bool plain = tumbler.denominator % 3 != 0 && tumbler.numerator % 9 != 0 &&
                       tumbler.numerator % 11 != 0 && tumbler.numerator % 13 != 0;
    const ExactRatio train = plain ? ExactRatio{} : tumbler;
    const std::string teeth =
        plain ? "40,40"
              : std::to_string(train.numerator * 10) + "," + std::to_string(train.denominator * 10);
    const ExactRatio thread = *ThreadCut(lead, train, setting.ratio);
    plate += QStringLiteral("%1tpi,%2,%3\n")
                 .arg(QString::fromStdString(DecimalText(thread, 9)), QString::fromStdString(teeth),
                      QString::fromStdString(positions));
  }
  return plate;
}

}  // namespace

class GearboxPanelTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    QVERIFY(folder_.isValid());
    qputenv("XDG_CONFIG_HOME", folder_.path().toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrova"));
    QCoreApplication::setApplicationName(QStringLiteral("kestrova-gearbox-test"));
    small_ = folder_.filePath(QStringLiteral("small-box.toml"));
    std::ofstream(small_.toStdString()) << kSmallBox;
  }

  void theMachineFilesLeversAreShown() {
    LatheWindow window;
    QVERIFY(window.OpenMachine(small_));
    const std::vector<LeverTexts> levers = window.Machine()->LeverEntries();
    QCOMPARE(levers.size(), std::size_t{2});
    QCOMPARE(levers[0].positions, std::string("A B"));
    QCOMPARE(levers[0].ratios, std::string("2 1"));
    QCOMPARE(levers[1].ratios, std::string("1/2 1/3"));
  }

  // 8 TPI takes the box's setting of ratio 1: A 1, then B 1 once A and B swap ratios; the box
  // edited is the one saved; with no levers left the chart has no box.
  void anEditedLeverIsTheBoxTheChartSearchesAndSaveWrites() {
    LatheWindow window;
    QVERIFY(window.OpenMachine(small_));
    window.Options()->SetCheckedSets({});
    window.Options()->Custom()->setText(QStringLiteral("8tpi"));
    QVERIFY(ChartSettles(window));
    QCOMPARE(FirstPositions(window), std::string("A 1"));

    SetCell(window.Machine()->Levers(), 0, kLeverRatiosColumn, QStringLiteral("1 2"));
    QVERIFY(ChartSettles(window));
    QCOMPARE(FirstPositions(window), std::string("B 1"));
    QVERIFY(window.isWindowModified());
    const QString saved = folder_.filePath(QStringLiteral("edited-box.toml"));
    QVERIFY(window.SaveMachine(saved));
    QVERIFY2(FileText(saved).find("ratios = [\"1\", \"2\"]") != std::string::npos,
             FileText(saved).c_str());

    window.Machine()->Levers()->setRowCount(0);
    emit window.Machine()->edited();
    QVERIFY(ChartSettles(window));
    QVERIFY(window.Model()->Document().gearbox.levers.empty());
    QVERIFY(window.SaveMachine(saved));
    QVERIFY(FileText(saved).find("[gearbox]") == std::string::npos);
  }

  void aBadLeverIsMarkedAndTheChartKeepsItsLastGoodBox_data() {
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("marked");  // the column marked, -1 for the whole row
    QTest::addColumn<QString>("said");
    QTest::newRow("a ratio that does not read") << kLeverRatiosColumn << QStringLiteral("1/2 x")
                                                << kLeverRatiosColumn << QStringLiteral("\"x\"");
    QTest::newRow("a zero ratio") << kLeverRatiosColumn << QStringLiteral("1/2 0")
                                  << kLeverRatiosColumn << QStringLiteral("above 0");
    QTest::newRow("fewer ratios than positions")
        << kLeverRatiosColumn << QStringLiteral("1/2") << -1 << QStringLiteral("tumbler");
    QTest::newRow("a position twice")
        << kLeverPositionsColumn << QStringLiteral("1 1") << -1 << QStringLiteral("twice");
    QTest::newRow("a lever named as the other")
        << kLeverNameColumn << QStringLiteral("range") << -1 << QStringLiteral("named twice");
  }

  void aBadLeverIsMarkedAndTheChartKeepsItsLastGoodBox() {
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(int, marked);
    QFETCH(QString, said);
    LatheWindow window;
    QVERIFY(window.OpenMachine(small_));
    window.Options()->SetCheckedSets({});
    window.Options()->Custom()->setText(QStringLiteral("8tpi"));
    QVERIFY(ChartSettles(window));
    const Gearbox good = window.Model()->Document().gearbox;
    QTableWidget* levers = window.Machine()->Levers();
    const QString before = levers->item(1, column)->text();

    levers->item(1, column)->setText(text);
    QVERIFY(!window.ChartIsCurrent());
    QVERIFY(!window.Table()->isEnabled());
    const QString message = window.statusBar()->currentMessage();
    QVERIFY2(message.contains(said), qPrintable(message));
    for (int cell = 0; cell < kLeverColumnCount; ++cell) {
      const bool isMarked = marked < 0 || cell == marked;
      QCOMPARE(levers->item(1, cell)->toolTip(), isMarked ? message : QString());
      QCOMPARE(levers->item(0, cell)->toolTip(), QString());
    }
    QTest::qWait(50);
    QCOMPARE(window.Model()->Document().gearbox, good);
    QCOMPARE(FirstPositions(window), std::string("A 1"));
    const QString unsaved = folder_.filePath(QStringLiteral("unsaved.toml"));
    QVERIFY(!window.SaveMachine(unsaved));
    QVERIFY(!QFile::exists(unsaved));

    levers->item(1, column)->setText(before);
    QVERIFY(ChartSettles(window));
    QCOMPARE(levers->item(1, column)->toolTip(), QString());
  }

  // An added lever is no fault until something is typed into it.
  void anAddedLeverWaitsForItsEntries() {
    LatheWindow window;
    QVERIFY(window.OpenMachine(small_));
    QVERIFY(ChartSettles(window));
    window.Machine()->Levers()->insertRow(2);
    emit window.Machine()->edited();
    QVERIFY(ChartSettles(window));
    SetCell(window.Machine()->Levers(), 2, kLeverNameColumn, QStringLiteral("back gear"));
    QVERIFY(!window.ChartIsCurrent());
    QVERIFY(window.statusBar()->currentMessage().contains(QStringLiteral("no positions")));
  }

  void theDialogLearnsTheBoxFromAPastedPlateAndFillsThePanel() {
    LatheWindow window;
    window.Machine()->Field(kLeadscrewField)->setText(QStringLiteral("8"));
    window.Options()->SetCheckedSets({});
    window.Options()->Custom()->setText(QStringLiteral("10tpi"));
    const Gearbox box = ThreeByEight();
    InPlateDialog(window, [&box](PlateDialog& dialog) {
      QVERIFY(!dialog.Ok()->isEnabled());
      dialog.Names()->setText(QStringLiteral("range tumbler"));
      // Pasted as a user pastes: Ctrl+V on the table.
      QGuiApplication::clipboard()->setText(PlateOf(box, {"B 3", "C 6", "A 8"}));
      dialog.Rows()->setFocus();
      QVERIFY(QTest::qWaitForWindowActive(&dialog));
      QTest::keySequence(dialog.Rows(), QKeySequence::Paste);
      QVERIFY2(dialog.Ok()->isEnabled(), qPrintable(dialog.Result()));
      // The settings on no row are listed with the thread each cuts.
      QVERIFY2(dialog.Result().contains(QStringLiteral("C 6")), qPrintable(dialog.Result()));
      dialog.Ok()->click();
      QVERIFY(!dialog.isVisible());
    });
    const GearboxReading filled = ReadGearboxEntries(window.Machine()->LeverEntries());
    QVERIFY(filled.box.has_value());
    QCOMPARE(*filled.box, box);
    QVERIFY(window.isWindowModified());
    QVERIFY(ChartSettles(window));
    QCOMPARE(window.Model()->Document().gearbox, box);
    QVERIFY(FirstPositions(window) != "no positions");
  }

  void aPlateThatGivesNoBoxIsNamedAndNothingIsFilled_data() {
    QTest::addColumn<QString>("extra");
    QTest::addColumn<QStringList>("leftOut");
    QTest::addColumn<QString>("said");
    // B 1 cuts 8 TPI with 40 to 40: a row saying 9 contradicts the 23 others.
    QTest::newRow("a contradicting row, tab-separated")
        << QStringLiteral("9tpi\t40,40\tB 1\n") << QStringList{} << QStringLiteral("Row 25:");
    // A with the first four tumbler positions, B and C with the last four: nothing ties
    // the one half to the other.
    QTest::newRow("a ratio the rows leave free")
        << QString() << QStringList{"A 5", "A 6", "A 7", "A 8", "B 1", "B 2",
                                    "B 3", "B 4", "C 1", "C 2", "C 3", "C 4"}
        << QStringLiteral("free");
  }

  void aPlateThatGivesNoBoxIsNamedAndNothingIsFilled() {
    QFETCH(QString, extra);
    QFETCH(QStringList, leftOut);
    QFETCH(QString, said);
    std::vector<std::string> left;
    for (const QString& setting : leftOut) left.push_back(setting.toStdString());
    LatheWindow window;
    window.Machine()->Field(kLeadscrewField)->setText(QStringLiteral("8"));
    InPlateDialog(window, [&](PlateDialog& dialog) {
      dialog.Paste(PlateOf(ThreeByEight(), left) + extra);
      QVERIFY(!dialog.Ok()->isEnabled());
      QVERIFY2(dialog.Result().contains(said), qPrintable(dialog.Result()));
      dialog.Ok()->click();
      QVERIFY(dialog.isVisible());
    });
    QVERIFY(window.Machine()->LeverEntries().empty());
    QVERIFY(!window.isWindowModified());
  }

  // With KESTROVA_SCREENSHOT set, the window on the example gearbox lathe scrolled to its
  // levers, and the plate dialog over it with a plate pasted, for a person to look at.
  void screenshot() {
    const QString path = qEnvironmentVariable("KESTROVA_SCREENSHOT");
    if (path.isEmpty()) QSKIP("KESTROVA_SCREENSHOT names no file");
    LatheWindow window;
    window.resize(1280, 800);
    QVERIFY(window.OpenMachine(QStringLiteral(KESTROVA_GEARBOX_MACHINE)));
    window.show();
    QVERIFY(ChartSettles(window));
    auto* scroll = qobject_cast<QScrollArea*>(window.Machine()->parentWidget()->parentWidget());
    QVERIFY(scroll != nullptr);
    scroll->ensureWidgetVisible(window.Machine()->Levers());
    window.Table()->setCurrentIndex(window.Table()->model()->index(20, 0));
    QTRY_VERIFY_WITH_TIMEOUT(!window.Busy(), 60000);
    QVERIFY(window.grab().save(path));
    InPlateDialog(window, [&path](PlateDialog& dialog) {
      dialog.Names()->setText(QStringLiteral("range tumbler"));
      dialog.Paste(PlateOf(ThreeByEight(), {"B 3", "C 6", "A 8"}));
      QVERIFY(dialog.grab().save(QString(path).replace(QStringLiteral(".png"), "-plate.png")));
    });
  }

 private:
  QTemporaryDir folder_;
  QString small_;
};

}  // namespace kestrova::lathe

QTEST_MAIN(kestrova::lathe::GearboxPanelTest)
#include "gearbox_panel_test.moc"
