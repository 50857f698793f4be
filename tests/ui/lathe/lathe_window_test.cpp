// kestrova-lathe's window offscreen: the chart follows the entries, a bad entry is marked
// on its field while the last chart stays, the plan runs without blocking the window, and
// the exports are kestrova-chart's bytes, and the machine is saved as it is shown.
#include "ui/lathe/lathe_window.h"

#include <sys/stat.h>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>

#include "gearset/machine_file.h"
#include "tests/cli/child_process.h"
#include "tests/ui/lathe/lathe_test_support.h"
#include "ui/lathe/advisor_panel.h"
#include "ui/lathe/chart_model.h"
#include "ui/lathe/chart_options_panel.h"
#include "ui/lathe/chart_view.h"
#include "ui/lathe/geometry_reading.h"
#include "ui/lathe/lathe_reading.h"
#include "ui/lathe/machine_panel.h"

namespace kestrova::lathe {

namespace {

using testing::ChartSettles;
using testing::FileText;

std::string Cell(const ChartModel& model, int row, const char* column) {
  for (int n = 0; n < model.columnCount(); ++n) {
    if (model.headerData(n, Qt::Horizontal, Qt::DisplayRole).toString() == column) {
      return model.index(row, n).data().toString().toStdString();
    }
  }
  return "no column " + std::string(column);
}

}  // namespace

class LatheWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // The window remembers its settings: keep the user's out of it.
    QVERIFY(settings_.isValid());
    qputenv("XDG_CONFIG_HOME", settings_.path().toUtf8());
    QCoreApplication::setOrganizationName(QStringLiteral("Kestrova"));
    QCoreApplication::setApplicationName(QStringLiteral("kestrova-lathe-test"));
  }

  void anEditUpdatesTheTable() {
    LatheWindow window;
    window.Options()->SetCheckedSets({QStringLiteral("me")});
    window.Options()->Custom()->setText(QStringLiteral("1.5mm"));
    QVERIFY(ChartSettles(window));
    const auto firstTrain = [&window] {
      return Cell(*window.Model(), 0, "driven_a") + " " + Cell(*window.Model(), 0, "driven_b") +
             " " + Cell(*window.Model(), 0, "driver_c") + " " +
             Cell(*window.Model(), 0, "driver_d");
    };
    const std::string before = firstTrain();
    // Half the leadscrew's TPI asks for twice the ratio: another train.
    window.Machine()->Field(kLeadscrewField)->setText(QStringLiteral("4"));
    QVERIFY(ChartSettles(window));
    QCOMPARE(window.Model()->Document().lathe.leadscrew, 4.0);
    QVERIFY(firstTrain() != before);
  }

  void aBadEntryIsMarkedAndTheLastChartStaysGreyed() {
    LatheWindow window;
    window.Options()->SetCheckedSets({QStringLiteral("me")});
    window.Options()->Custom()->setText(QStringLiteral("1mm"));
    QVERIFY(ChartSettles(window));
    const int rows = window.Model()->rowCount();
    const std::string first = Cell(*window.Model(), 0, "error_text");
    QLineEdit* gear = window.Machine()->Field(kFirstGearField + 2);
    const QString usualTip = gear->toolTip();
    gear->setText(QStringLiteral("4x"));
    QVERIFY(!window.ChartIsCurrent());
    QVERIFY(!window.Table()->isEnabled());
    QVERIFY(!gear->toolTip().isEmpty());
    QCOMPARE(window.statusBar()->currentMessage(), gear->toolTip());
    QCOMPARE(window.Model()->rowCount(), rows);
    QCOMPARE(Cell(*window.Model(), 0, "error_text"), first);
    // Only the bad field is marked, and the mark goes with the fault.
    QCOMPARE(window.Machine()->Field(kFirstGearField + 1)->toolTip(), usualTip);
    gear->setText(QStringLiteral("44"));
    QVERIFY(ChartSettles(window));
    QVERIFY(window.Table()->isEnabled());
    QCOMPARE(gear->toolTip(), usualTip);
  }

  // More trains than a chart shows are refused before any work, on the thread list's
  // field as a bad entry, while the last chart stays greyed.
  void tooManyTrainsAreMarkedAndTheLastChartStays() {
    LatheWindow window;
    window.Options()->SetCheckedSets({});
    window.Options()->Custom()->setText(QStringLiteral("mm:0.1-9:0.001"));
    QVERIFY(ChartSettles(window));
    const QString usualTip = window.Options()->Custom()->toolTip();
    window.Options()->Alternatives()->setValue(100);
    const QString message = QStringLiteral(
        "Too many trains to show: 8901 rows x (1 + 100 alternatives) is more than 50000 "
        "trains; ask for fewer threads or alternatives");
    QVERIFY(!window.ChartIsCurrent());
    QVERIFY(!window.Table()->isEnabled());
    QCOMPARE(window.Options()->Custom()->toolTip(), message);
    QCOMPARE(window.statusBar()->currentMessage(), message);
    QCOMPARE(window.Model()->Document().alternatives, std::size_t{0});
    window.Options()->Alternatives()->setValue(4);
    QVERIFY(ChartSettles(window));
    QCOMPARE(window.Model()->Document().alternatives, std::size_t{4});
    QCOMPARE(window.Options()->Custom()->toolTip(), usualTip);
  }

  // The first bad entry in reading order is the one marked, as the window reports it.
  void theFirstBadEntryInReadingOrderIsNamed() {
    struct Case {
      int field;
      const char* text;
    };
    for (const Case& test :
         {Case{kLeadscrewField, ""}, Case{kFirstGearField, "x"}, Case{kFirstGearField + 23, "1.5"},
          Case{kKludgeField, "k"}, Case{kMaxErrorField, ""}}) {
      LatheWindow window;
      window.Machine()->Field(kMaxErrorField)->setText(QStringLiteral("oops"));
      window.Machine()->Field(test.field)->setText(QString::fromLatin1(test.text));
      const LatheReading reading = ReadLatheEntries(window.Machine()->Entries(), '.');
      QCOMPARE(reading.badField, test.field);
      QVERIFY(!window.Machine()->Field(test.field)->toolTip().isEmpty());
    }
  }

  // Neither the chart nor its plan is worked out on the window's thread: right after an
  // edit the chart is still to come, and the event loop runs until it is there.
  void theChartRunsWithoutBlockingTheWindow() {
    for (const bool fewest : {false, true}) {
      LatheWindow window;
      window.Options()->FewestChanges()->setChecked(fewest);
      QVERIFY(ChartSettles(window));
      int ticks = 0;
      QTimer tick;
      connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
      tick.start(0);
      window.Options()->Custom()->setText(QStringLiteral("mm:0.2-6:0.01"));
      QVERIFY(window.Busy());
      QVERIFY(!window.ChartIsCurrent());
      QVERIFY(ChartSettles(window));
      QVERIFY2(ticks > 0, "the event loop did not run while the chart was worked out");
      QVERIFY(window.Model()->rowCount() > 500);
    }
  }

  // A leadscrew or kludge factor of 0 (as "0.5" reads while it is typed) is a bad entry at
  // once, as on the command line: nothing is worked out for it.
  void aLatheOfZeroIsABadEntry() {
    struct Case {
      int field;
      const char* text;
      const char* message;
    };
    for (const Case& test : {Case{kKludgeField, "0", "Kludge factor must not be 0."},
                             Case{kKludgeField, "0.000", "Kludge factor must not be 0."},
                             Case{kLeadscrewField, "0", "Leadscrew must not be 0."}}) {
      LatheWindow window;
      QTRY_VERIFY_WITH_TIMEOUT(!window.Busy(), 60000);
      window.Machine()->Field(test.field)->setText(QString::fromLatin1(test.text));
      QVERIFY2(!window.Busy(), test.text);
      QVERIFY(!window.ChartIsCurrent());
      QCOMPARE(window.Machine()->Field(test.field)->toolTip(), QString::fromLatin1(test.message));
      QCOMPARE(window.Advisor()->Summary()->text(), QString::fromLatin1(test.message));
    }
    // A bad entry read before the kludge factor is the one named.
    LatheWindow window;
    window.Machine()->Field(kKludgeField)->setText(QStringLiteral("0"));
    window.Machine()->Field(kFirstGearField)->setText(QStringLiteral("x"));
    QVERIFY(!window.Machine()->Field(kFirstGearField)->toolTip().isEmpty());
    QVERIFY(window.Machine()->Field(kFirstGearField)->toolTip() !=
            QStringLiteral("Kludge factor must not be 0."));
    QCOMPARE(window.Machine()->Field(kKludgeField)->toolTip(),
             window.Machine()->Field(kKludgeField)->property("usualToolTip").toString());
  }

  // The chart and the advice still being worked out when an entry turns bad are dropped:
  // the bad entry's message stays, not a result for the entries before it.
  void aStaleResultIsNeverShown() {
    LatheWindow window;
    window.Options()->Custom()->setText(QStringLiteral("mm:0.2-6:0.01"));
    window.Advisor()->RoundsBox()->setValue(6);
    QVERIFY(window.Busy());
    window.Machine()->Field(kKludgeField)->setText(QStringLiteral("0"));
    QTRY_VERIFY_WITH_TIMEOUT(!window.Busy(), 60000);
    QCOMPARE(window.Advisor()->Summary()->text(), QStringLiteral("Kludge factor must not be 0."));
    QCOMPARE(window.Advisor()->List()->topLevelItemCount(), 0);
    QVERIFY(!window.ChartIsCurrent());
    QCOMPARE(window.statusBar()->currentMessage(), QStringLiteral("Kludge factor must not be 0."));
  }

  // A thread list longer than the box takes is refused with the limit named, never read
  // cut short; one at the limit is read.
  void aThreadListOverTheLimitIsRefused() {
    LatheWindow window;
    QLineEdit* custom = window.Options()->Custom();
    const int limit = ChartOptionsPanel::kCustomMaxLength;
    custom->setText(QStringLiteral("1mm") + QString(limit - 3, QLatin1Char(' ')));
    QVERIFY(ChartSettles(window));
    custom->setText(QStringLiteral("1mm,") + QString(qsizetype{2} * limit, QLatin1Char('4')));
    QCOMPARE(custom->text().size(), limit + 1);
    QVERIFY(!window.ChartIsCurrent());
    const QString message = QStringLiteral("Custom threads take at most %1 characters, not %2")
                                .arg(limit)
                                .arg(limit + 1);
    QCOMPARE(custom->toolTip(), message);
    QCOMPARE(window.statusBar()->currentMessage(), message);
  }

  // A control or bidirectional character in an entry is shown escaped in the messages, so
  // that it cannot turn them around.
  void controlCharactersInMessagesAreEscaped() {
    LatheWindow window;
    QLineEdit* gear = window.Machine()->Field(kFirstGearField);
    gear->setText(QStringLiteral("\u202e4x\u0007"));
    const QString shown = window.statusBar()->currentMessage();
    QVERIFY2(shown.contains(QStringLiteral("\\u202e4x\\x07")), qPrintable(shown));
    QVERIFY(!shown.contains(QChar(0x202e)));
    QCOMPARE(gear->toolTip(), shown);
    QCOMPARE(window.Advisor()->Summary()->text(), shown);
    window.Options()->Custom()->setText(QStringLiteral("4\u202emm"));
    gear->setText(QStringLiteral("20"));
    QVERIFY(window.Options()->Custom()->toolTip().contains(QStringLiteral("\\u202e")));
    QVERIFY(!window.Options()->Custom()->toolTip().contains(QChar(0x202e)));
    // Only the message is escaped: a gear loaded from a gearset file is the text it holds.
    const QString gearset = settings_.filePath(QStringLiteral("tab.txt"));
    std::ofstream(gearset.toStdString(), std::ios::binary) << "2\t0\r\n";
    QVERIFY(window.OpenGearset(gearset));
    QCOMPARE(gear->text(), QStringLiteral("2\t0"));
    QVERIFY(gear->toolTip().contains(QStringLiteral("2\\t0")));
  }

  // An edit while the plan runs supersedes it: the chart shown is the newest entries'.
  void aNewerEditSupersedesTheRunningPlan() {
    LatheWindow window;
    window.Options()->Custom()->setText(QStringLiteral("mm:0.2-6:0.01"));
    window.Options()->FewestChanges()->setChecked(true);
    window.Machine()->Field(kMaxErrorField)->setText(QStringLiteral("2"));
    window.Machine()->Field(kLeadscrewField)->setText(QStringLiteral("6"));
    QTRY_VERIFY_WITH_TIMEOUT(!window.Busy(), 60000);
    QCOMPARE(window.Model()->Document().lathe.leadscrew, 6.0);
    QCOMPARE(window.Model()->Document().lathe.maxErrorPercent, 2.0);
  }

  void exportsAreKestrovaChartsBytes() {
    LatheWindow window;
    QVERIFY(window.OpenMachine(QStringLiteral(KESTROVA_EXAMPLE_MACHINE)));
    window.Options()->SetCheckedSets({QStringLiteral("metric-coarse"), QStringLiteral("bsw")});
    window.Options()->Custom()->setText(QStringLiteral("tpi:10-12"));
    window.Options()->Alternatives()->setValue(2);
    window.Options()->FewestChanges()->setChecked(true);
    QTRY_VERIFY_WITH_TIMEOUT(!window.Busy(), 60000);
    for (const char* format : {"csv", "json", "markdown", "html"}) {
      const QString path = settings_.filePath(QStringLiteral("chart.") + format);
      QVERIFY(window.ExportTo(path, *chart::ChartFormatNamed(format)));
      const auto chart = testing::RunProcess(
          KESTROVA_CHART_PATH,
          {"--machine", KESTROVA_EXAMPLE_MACHINE, "--threads", "metric-coarse,bsw,tpi:10-12",
           "--alternatives", "2", "--fewest-changes", "--format", format});
      QCOMPARE(chart.exitCode, 0);
      QVERIFY2(FileText(path) == chart.out, format);
    }
  }

  // An export goes through the safe writer: a FIFO or a folder is refused at once, saying
  // why, where a plain stream would wait for a reader or fail without a reason.
  void anExportIsRefusedWhereItIsNotSafe() {
    LatheWindow window;
    QTRY_VERIFY_WITH_TIMEOUT(!window.Busy(), 60000);
    const QString fifo = settings_.filePath(QStringLiteral("fifo.csv"));
    QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0666), 0);
    const QString folder = settings_.filePath(QStringLiteral("folder.csv"));
    QVERIFY(QDir().mkdir(folder));
    for (const QString& path : {fifo, folder}) {
      QVERIFY(!window.ExportTo(path, chart::ChartFormat::kCsv));
      QVERIFY2(window.statusBar()->currentMessage().endsWith(QStringLiteral("File access denied.")),
               qPrintable(window.statusBar()->currentMessage()));
    }
  }

  void theTitleNamesTheMachineFile() {
    LatheWindow window;
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("Kestrova")));
    QVERIFY(window.OpenMachine(QStringLiteral(KESTROVA_EXAMPLE_MACHINE)));
    QVERIFY(window.windowTitle().startsWith(QStringLiteral("Kestrova")));
    QVERIFY(window.windowTitle().contains(QStringLiteral("lathe.toml")));
    QVERIFY(!window.OpenMachine(settings_.filePath(QStringLiteral("missing.toml"))));
    QVERIFY(window.windowTitle().contains(QStringLiteral("lathe.toml")));
    QVERIFY(window.statusBar()->currentMessage().contains(QStringLiteral("missing.toml")));
  }

  void aGeometryEditUpdatesTheChart() {
    LatheWindow window;
    QVERIFY(window.OpenMachine(QStringLiteral(KESTROVA_EXAMPLE_MACHINE)));
    window.Options()->SetCheckedSets({QStringLiteral("metric-coarse")});
    QVERIFY(ChartSettles(window));
    const auto geometry = [&window] { return window.Model()->Document().geometry; };
    QVERIFY(geometry().has_value());
    QCOMPARE(geometry()->largestGear, 127);
    const auto field = [&window](int geometryField) {
      return window.Machine()->Field(MachinePanel::kFirstGeometryField + geometryField);
    };
    field(kLargestGearField)->setText(QStringLiteral("80"));
    QVERIFY(ChartSettles(window));
    QCOMPARE(geometry()->largestGear, 80);
    field(kReachMaxField)->setText(QStringLiteral("100.5"));
    QVERIFY(ChartSettles(window));
    QCOMPARE(geometry()->reachMax, 100.5);
    window.Machine()->SizeKind()->setCurrentIndex(1);  // 1.5 read as a diametral pitch
    QVERIFY(ChartSettles(window));
    QCOMPARE(geometry()->module, 25.4 / 1.5);
    for (int n = 0; n < kGeometryFieldCount; ++n) field(n)->clear();
    QVERIFY(ChartSettles(window));
    QVERIFY(!geometry().has_value());
  }

  // A geometry field that cannot be read, or a geometry given in part, is marked on its
  // field while the last chart stays, greyed.
  void aBadGeometryIsMarkedAndTheLastChartStays() {
    struct Case {
      const char* name;
      const char* text;
      const char* message;
      int field;  // the one typed into
      int marked;
    };
    const Case cases[] = {
        {"decimal comma", "1,5", "Module takes a number of mm above 0, not '1,5'", kSizeField,
         kSizeField},
        {"no teeth", "0", "Largest gear takes a whole number of teeth from 1 to 100000, not '0'",
         kLargestGearField, kLargestGearField},
        {"reach reversed", "140", "Greatest reach is below least reach", kReachMinField,
         kReachMaxField},
        {"smallest above largest", "128", "Smallest gear is above largest gear", kSmallestGearField,
         kSmallestGearField},
        {"in part", "",
         "The geometry is given only in part: Stud to leadscrew missing (fill every geometry "
         "field, or empty them all)",
         -1, kStudToLeadscrewField},
    };
    for (const Case& test : cases) {
      LatheWindow window;
      QVERIFY(window.OpenMachine(QStringLiteral(KESTROVA_EXAMPLE_MACHINE)));
      window.Options()->SetCheckedSets({QStringLiteral("metric-coarse")});
      QVERIFY(ChartSettles(window));
      const int rows = window.Model()->rowCount();
      const auto field = [&window](int geometryField) {
        return window.Machine()->Field(MachinePanel::kFirstGeometryField + geometryField);
      };
      if (test.field >= 0) {
        field(test.field)->setText(QString::fromUtf8(test.text));
      } else {
        field(kStudToLeadscrewField)->clear();
      }
      QVERIFY2(!window.ChartIsCurrent(), test.name);
      QVERIFY2(!window.Table()->isEnabled(), test.name);
      QCOMPARE(window.Model()->rowCount(), rows);
      QCOMPARE(field(test.marked)->toolTip(), QString::fromUtf8(test.message));
      QCOMPARE(window.statusBar()->currentMessage(), QString::fromUtf8(test.message));
      QVERIFY2(!window.SaveMachine(settings_.filePath(QStringLiteral("partial.toml"))), test.name);
      QVERIFY2(!QFile::exists(settings_.filePath(QStringLiteral("partial.toml"))), test.name);
    }
  }

  // The advisor judges rows as the chart does, geometry included: after an edit its count of
  // rows not within is the status bar's, and it suggests only gears the banjo takes.
  void theAdvisorAndTheStatusBarCountTheSameRows() {
    LatheWindow window;
    QVERIFY(window.OpenMachine(QStringLiteral(KESTROVA_EXAMPLE_MACHINE)));
    window.Options()->SetCheckedSets({QStringLiteral("metric-coarse"), QStringLiteral("ba")});
    const auto field = [&window](int geometryField) {
      return window.Machine()->Field(MachinePanel::kFirstGeometryField + geometryField);
    };
    // Without the 127 many rows have trains within the error, none of which goes on.
    field(kLargestGearField)->setText(QStringLiteral("65"));
    field(kSmallestGearField)->setText(QStringLiteral("20"));
    QTRY_VERIFY_WITH_TIMEOUT(!window.Busy(), 60000);
    QVERIFY(window.ChartIsCurrent());
    const QRegularExpression status(QStringLiteral("(\\d+) out of reach"));
    const QRegularExpressionMatch charted = status.match(window.statusBar()->currentMessage());
    QVERIFY(charted.hasMatch());
    const QString summary = window.Advisor()->Summary()->text();
    const QRegularExpression counts(
        QStringLiteral("^(\\d+) row\\S* out of reach and (\\d+) where no train fits"));
    const QRegularExpressionMatch advised = counts.match(summary);
    QVERIFY2(advised.hasMatch(), qPrintable(summary));
    QVERIFY(advised.captured(2).toInt() > 0);
    QCOMPARE(advised.captured(1).toInt() + advised.captured(2).toInt(),
             charted.captured(1).toInt());
    const QRegularExpression gear(QStringLiteral("^Add an? (\\d+)-tooth gear"));
    QTreeWidget* list = window.Advisor()->List();
    QVERIFY(list->topLevelItemCount() > 0);
    for (int n = 0; n < list->topLevelItemCount(); ++n) {
      const QRegularExpressionMatch added = gear.match(list->topLevelItem(n)->text(0));
      QVERIFY2(added.hasMatch(), qPrintable(list->topLevelItem(n)->text(0)));
      QVERIFY(added.captured(1).toInt() >= 20 && added.captured(1).toInt() <= 65);
    }
    // A geometry that cannot be read stops the advice as it stops the chart.
    field(kSmallestGearField)->setText(QStringLiteral("66"));
    QTRY_VERIFY_WITH_TIMEOUT(!window.Busy(), 60000);
    QCOMPARE(window.Advisor()->Summary()->text(), window.statusBar()->currentMessage());
  }

  void saveThenOpenGivesTheSameMachine() {
    const QString path = settings_.filePath(QStringLiteral("saved.toml"));
    LatheWindow saved;
    QVERIFY(saved.OpenMachine(QStringLiteral(KESTROVA_EXAMPLE_MACHINE)));
    QVERIFY(!saved.isWindowModified());
    saved.Machine()->Field(kLeadscrewField)->setText(QStringLiteral("2,5"));
    saved.Machine()->Field(kFirstGearField + 20)->setText(QStringLiteral("33"));
    saved.Machine()->SizeKind()->setCurrentIndex(1);
    saved.Machine()->Field(MachinePanel::kFirstGeometryField + kSizeField)->setText("16");
    QVERIFY(saved.isWindowModified());
    QVERIFY(saved.SaveMachine(path));
    QVERIFY(!saved.isWindowModified());
    QVERIFY(saved.windowTitle().contains(QStringLiteral("saved.toml")));
    // The classes the panel does not show are kept as the opened file wrote them.
    QVERIFY(FileText(path).find("[tolerance]\nmetric = \"6g\"\nunified = \"2A\"\n") !=
            std::string::npos);

    LatheWindow opened;
    QVERIFY(opened.OpenMachine(path));
    QCOMPARE(opened.Machine()->Entries().leadscrew, std::string("2,5"));
    QVERIFY(opened.Machine()->Entries().gears == saved.Machine()->Entries().gears);
    QVERIFY(opened.Machine()->Geometry() == saved.Machine()->Geometry());
    QCOMPARE(opened.Machine()->Geometry().texts[kSizeField], std::string("16"));
    QVERIFY(opened.Machine()->Geometry().diametralPitch);
  }

  // A machine file that names a gearset keeps naming it while the gears are the gearset's;
  // once they are edited, the file lists them and the gearset file is left as it was.
  void saveNamesTheGearsetWhileItsGearsStand() {
    const QString gearset = settings_.filePath(QStringLiteral("gears.txt"));
    std::string gearsetText = "20\r\n40\r\n127\r\n";
    for (int n = 3; n < 24; ++n) gearsetText += "\r\n";
    std::ofstream(gearset.toStdString(), std::ios::binary) << gearsetText;
    const QString machine = settings_.filePath(QStringLiteral("named.toml"));
    std::ofstream(machine.toStdString()) << "[lathe]\ngearset = \"gears.txt\"\n";

    LatheWindow window;
    QVERIFY(window.OpenMachine(machine));
    QCOMPARE(window.Machine()->Entries().gears[2], std::string("127"));
    const QString saved = settings_.filePath(QStringLiteral("saved-named.toml"));
    QVERIFY(window.SaveMachine(saved));
    QVERIFY(FileText(saved).find("gearset = \"gears.txt\"\n") != std::string::npos);
    QVERIFY(FileText(saved).find("gears =") == std::string::npos);

    window.Machine()->Field(kFirstGearField + 1)->setText(QStringLiteral("44"));
    QVERIFY(window.SaveMachine(saved));
    QVERIFY(FileText(saved).find("gears = [ 20, 44, 127 ]\n") != std::string::npos);
    QVERIFY(FileText(saved).find("gearset") == std::string::npos);
    QCOMPARE(FileText(gearset), gearsetText);
  }

  // The machine file's dial gives the table its column, follows the kludge factor typed
  // into the panel, and is saved again.
  void theDialIsShownAndSaved() {
    const QString machine = settings_.filePath(QStringLiteral("dial.toml"));
    std::ofstream(machine.toStdString())
        << "[lathe]\nleadscrew = \"8\"\ngears = [24, 36]\n[dial]\nteeth = 16\nlines = 8\n";
    LatheWindow window;
    QVERIFY(window.OpenMachine(machine));
    window.Options()->SetCheckedSets({});
    window.Options()->Custom()->setText(QStringLiteral("12tpi"));
    QVERIFY(ChartSettles(window));
    // 36/24 of 8 TPI: 3 pitches make 2 leads, every second pitch is a line.
    QCOMPARE(Cell(*window.Model(), 0, "dial"), std::string("any line"));
    window.Machine()->Field(kKludgeField)->setText(QStringLiteral("0.5"));
    QVERIFY(ChartSettles(window));
    QCOMPARE(Cell(*window.Model(), 0, "dial"), std::string("every 2 lines"));
    const QString saved = settings_.filePath(QStringLiteral("saved-dial.toml"));
    QVERIFY(window.SaveMachine(saved));
    QVERIFY(FileText(saved).find("[dial]\nteeth = 16\nlines = 8\n") != std::string::npos);
  }

  // The machine file's pairs show in the panel and decide the chart's trains; a choice
  // there is what Save writes. The fewest-changes plan stays a choice with three pairs.
  void thePairsChartTheTrainsAndAreSaved() {
    const QString machine = settings_.filePath(QStringLiteral("pairs.toml"));
    // 8 TPI without a 127: 25·50·80 / 30·35·45 cuts M10's 1.5 mm within 0.0125 %.
    std::ofstream(machine.toStdString())
        << "[lathe]\nleadscrew = \"8\"\n"
           "gears = [20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 80]\npairs = 3\n";
    LatheWindow window;
    window.Options()->SetCheckedSets({});
    window.Options()->Custom()->setText(QStringLiteral("M10"));
    window.Options()->FewestChanges()->setChecked(true);
    QVERIFY(window.OpenMachine(machine));
    QVERIFY(ChartSettles(window));
    QCOMPARE(window.Machine()->Pairs(), 3);
    QVERIFY(window.Options()->FewestChanges()->isEnabled());
    // The plan weighs the best train, of three pairs, against trains of fewer gears.
    const std::optional<chart::ChartLine::Unplanned> unplanned =
        window.Model()->Document().lines.at(0).unplanned;
    QVERIFY(unplanned.has_value());
    QCOMPARE(unplanned->train.kind, TrainKind::kThreePair);
    window.Options()->FewestChanges()->setChecked(false);
    QVERIFY(ChartSettles(window));
    QCOMPARE(window.Model()->Document().lines.at(0).trains.at(0).kind, TrainKind::kThreePair);
    // stud · middle stud · second middle stud · leadscrew
    const ShaftSetup& six = window.Model()->Document().lines.at(0).setups.at(0);
    QCOMPARE(Cell(*window.Model(), 0, "Set-up"),
             std::to_string(six.stud) + " · " + std::to_string(six.middleIn) + "/" +
                 std::to_string(six.middleOut) + " · " + std::to_string(six.middle2In) + "/" +
                 std::to_string(six.middle2Out) + " · " + std::to_string(six.leadscrew));
    const QString saved = settings_.filePath(QStringLiteral("saved-pairs.toml"));
    QVERIFY(window.SaveMachine(saved));
    QCOMPARE(ReadMachineFile(saved.toStdString()).lathe.pairs, std::optional<int>(3));

    QComboBox* choice = window.Machine()->PairsChoice();
    choice->setCurrentIndex(0);
    emit choice->activated(0);
    QVERIFY(ChartSettles(window));
    QVERIFY(window.Options()->FewestChanges()->isEnabled());
    QCOMPARE(window.Model()->Document().lines.at(0).trains.at(0).kind, TrainKind::kSimple);
    QVERIFY(window.isWindowModified());
    QVERIFY(window.SaveMachine(saved));
    QCOMPARE(ReadMachineFile(saved.toStdString()).lathe.pairs, std::optional<int>(1));
  }

  // Opened by a path from the working folder, the machine's gearset is found again by
  // the file Save writes, which opens as it was.
  void saveOfAMachineOpenedByARelativePathOpensAgain() {
    QVERIFY(QDir(settings_.path()).mkpath(QStringLiteral("L2")));
    const QString folder = settings_.filePath(QStringLiteral("L2"));
    std::ofstream((folder + "/kestrova.txt").toStdString(), std::ios::binary) << "20\r\n40\r\n";
    std::ofstream((folder + "/lathe.toml").toStdString())
        << "[lathe]\ngearset = \"kestrova.txt\"\n";
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(settings_.path()));
    LatheWindow window;
    const bool opened = window.OpenMachine(QStringLiteral("L2/lathe.toml"));
    window.Machine()->Field(kMaxErrorField)->setText(QStringLiteral("2"));
    QAction* save = nullptr;
    for (QAction* action : window.findChildren<QAction*>()) {
      if (action->shortcut() == QKeySequence(QKeySequence::Save)) save = action;
    }
    if (save != nullptr) save->trigger();
    LatheWindow reopened;
    const bool reopenedOk = reopened.OpenMachine(QStringLiteral("L2/lathe.toml"));
    QVERIFY(QDir::setCurrent(working));
    QVERIFY(opened);
    QVERIFY(save != nullptr);
    QVERIFY(!window.isWindowModified());
    QVERIFY(FileText(folder + "/lathe.toml").find("gearset = \"kestrova.txt\"\n") !=
            std::string::npos);
    QVERIFY2(reopenedOk, qPrintable(reopened.statusBar()->currentMessage()));
    QCOMPARE(reopened.Machine()->Entries().maxError, std::string("2"));
    QCOMPARE(reopened.Machine()->Entries().gears[1], std::string("40"));
  }

  // A gearset file gone or changed since the machine was opened no longer holds the gears
  // shown: the saved file lists them, and they are not lost.
  void saveListsTheGearsWhenTheNamedGearsetNoLongerHoldsThem() {
    struct Case {
      const char* name;
      const char* gearsetAfterOpening;  // none: deleted
    };
    for (const Case& test : {Case{"deleted", nullptr}, Case{"other gears", "20\r\n44\r\n"}}) {
      const QString gearset = settings_.filePath(QStringLiteral("changing.txt"));
      std::ofstream(gearset.toStdString(), std::ios::binary) << "20\r\n40\r\n127\r\n";
      const QString machine = settings_.filePath(QStringLiteral("changing.toml"));
      std::ofstream(machine.toStdString()) << "[lathe]\ngearset = \"changing.txt\"\n";
      LatheWindow window;
      QVERIFY(window.OpenMachine(machine));
      if (test.gearsetAfterOpening == nullptr) {
        QVERIFY(QFile::remove(gearset));
      } else {
        std::ofstream(gearset.toStdString(), std::ios::binary) << test.gearsetAfterOpening;
      }
      QVERIFY2(window.SaveMachine(machine), test.name);
      QVERIFY2(FileText(machine).find("gears = [ 20, 40, 127 ]\n") != std::string::npos, test.name);
      QVERIFY2(FileText(machine).find("gearset") == std::string::npos, test.name);
      LatheWindow reopened;
      QVERIFY2(reopened.OpenMachine(machine), test.name);
      QCOMPARE(reopened.Machine()->Entries().gears[2], std::string("127"));
    }
  }

  // File > Open Recent holds the last eight files opened, the latest first, each opening
  // its file again; Clear List empties it.
  void theRecentFilesAreTheLastEightOpened() {
    QSettings().remove(QStringLiteral("recentFiles"));
    LatheWindow window;
    const auto menu = [&window] {
      QStringList files;
      for (QAction* action : window.findChild<QMenu*>(QStringLiteral("recentMenu"))->actions())
        if (!action->toolTip().isEmpty() && action->toolTip().endsWith(QStringLiteral(".toml")))
          files << action->text() + QStringLiteral(" = ") + QFileInfo(action->toolTip()).fileName();
      return files;
    };
    QMenu* recent = window.findChild<QMenu*>(QStringLiteral("recentMenu"));
    if (recent == nullptr) QFAIL("no Open Recent menu");
    QVERIFY(!recent->isEnabled());
    for (int n = 1; n <= 9; ++n) {
      const QString path = settings_.filePath(QStringLiteral("recent%1.toml").arg(n));
      std::ofstream(path.toStdString()) << "[lathe]\nleadscrew = \"" << n + 2 << "\"\n";
      QVERIFY(window.OpenMachine(path));
    }
    QVERIFY(window.OpenMachine(settings_.filePath(QStringLiteral("recent5.toml"))));
    QVERIFY(recent->isEnabled());
    QCOMPARE(menu(),
             (QStringList{"&1 recent5.toml = recent5.toml", "&2 recent9.toml = recent9.toml",
                          "&3 recent8.toml = recent8.toml", "&4 recent7.toml = recent7.toml",
                          "&5 recent6.toml = recent6.toml", "&6 recent4.toml = recent4.toml",
                          "&7 recent3.toml = recent3.toml", "&8 recent2.toml = recent2.toml"}));
    recent->actions().at(2)->trigger();
    QVERIFY(window.windowTitle().contains(QStringLiteral("recent8.toml")));
    QCOMPARE(window.Machine()->Entries().leadscrew, std::string("10"));
    QVERIFY(menu().front().endsWith(QStringLiteral("recent8.toml")));
    QAction* clear = recent->actions().back();
    QCOMPARE(clear->text(), QStringLiteral("&Clear List"));
    clear->trigger();
    QVERIFY(menu().isEmpty());
    QVERIFY(!recent->isEnabled());
    // Another window reads the same list.
    QVERIFY(window.OpenMachine(settings_.filePath(QStringLiteral("recent1.toml"))));
    LatheWindow other;
    const QList<QAction*> otherRecent =
        other.findChild<QMenu*>(QStringLiteral("recentMenu"))->actions();
    QVERIFY(otherRecent.front()->toolTip().endsWith(QStringLiteral("recent1.toml")));
  }

  // The machine shown when the window closed, and the columns chosen, are there again at
  // the next start; a machine file gone since leaves an untitled window.
  void theLastMachineReopensAtStart() {
    const QString path = settings_.filePath(QStringLiteral("last.toml"));
    std::ofstream(path.toStdString()) << "[lathe]\nleadscrew = \"7\"\n";
    {
      LatheWindow window;
      QVERIFY(window.OpenMachine(path));
      window.Table()->SetColumnShown(QStringLiteral("tpi"), true);
      QVERIFY(window.close());
    }
    {
      LatheWindow reopened;
      QVERIFY(reopened.windowTitle().contains(QStringLiteral("last.toml")));
      QCOMPARE(reopened.Machine()->Entries().leadscrew, std::string("7"));
      QCOMPARE(reopened.Table()->ColumnChoices().value(QStringLiteral("tpi")), true);
      reopened.Table()->SetColumnChoices({});
      QVERIFY(reopened.close());
    }
    QVERIFY(QFile::remove(path));
    LatheWindow untitled;
    QVERIFY(untitled.windowTitle().contains(QStringLiteral("Untitled")));
    QSettings().remove(QStringLiteral("machine/lastFile"));
  }

  // File > Print Preview shows the wall chart's pages before any printer is chosen; it
  // waits for a current chart.
  void printPreviewShowsTheWallChartsPages() {
    LatheWindow window;
    window.Options()->SetCheckedSets({QStringLiteral("metric-coarse")});
    QAction* preview = nullptr;
    for (QAction* action : window.findChildren<QAction*>()) {
      if (action->text() == QStringLiteral("Print Pre&view…")) preview = action;
    }
    if (preview == nullptr) QFAIL("no Print Preview action");
    window.Machine()->Field(kLeadscrewField)->setText(QStringLiteral("x"));
    QVERIFY(!preview->isEnabled());
    window.Machine()->Field(kLeadscrewField)->setText(QStringLiteral("8"));
    QVERIFY(ChartSettles(window));
    QVERIFY(preview->isEnabled());
    int pages = -1;
    QTimer::singleShot(0, &window, [&pages] {
      auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) return;
      if (auto* shown = dialog->findChild<QPrintPreviewWidget*>()) {
        shown->updatePreview();
        pages = shown->pageCount();
      }
      dialog->reject();
    });
    preview->trigger();
    QVERIFY2(pages >= 1, qPrintable(QString::number(pages)));
  }

  // With KESTROVA_SCREENSHOT set, the window after loading the example machine, for a
  // person to look at.
  void screenshot() {
    const QString path = qEnvironmentVariable("KESTROVA_SCREENSHOT");
    if (path.isEmpty()) QSKIP("KESTROVA_SCREENSHOT names no file");
    LatheWindow window;
    window.resize(1280, 800);
    QVERIFY(window.OpenMachine(QStringLiteral(KESTROVA_EXAMPLE_MACHINE)));
    window.show();
    QVERIFY(ChartSettles(window));
    window.Table()->setCurrentIndex(window.Table()->model()->index(12, 0));
    QTRY_VERIFY_WITH_TIMEOUT(!window.Busy(), 60000);
    // At 1280 pixels the columns shown at first need no scrolling sideways.
    const QHeaderView* header = window.Table()->header();
    QVERIFY2(header->length() <= window.Table()->viewport()->width(),
             qPrintable(QStringLiteral("%1 > %2")
                            .arg(header->length())
                            .arg(window.Table()->viewport()->width())));
    QTRY_VERIFY(!window.Table()->horizontalScrollBar()->isVisible());
    QVERIFY(window.grab().save(path));
  }

 private:
  QTemporaryDir settings_;
};

}  // namespace kestrova::lathe

QTEST_MAIN(kestrova::lathe::LatheWindowTest)
#include "lathe_window_test.moc"
