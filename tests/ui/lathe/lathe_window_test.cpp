// kestrova-lathe's window offscreen: the chart follows the entries, a bad entry is marked
// on its field while the last chart stays, the plan runs without blocking the window, and
// the exports are kestrova-chart's bytes, and the machine is saved as it is shown.
#include "ui/lathe/lathe_window.h"

#include <QLineEdit>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>
#include <sstream>

#include "tests/cli/child_process.h"
#include "ui/lathe/chart_model.h"
#include "ui/lathe/chart_options_panel.h"
#include "ui/lathe/geometry_reading.h"
#include "ui/lathe/lathe_reading.h"
#include "ui/lathe/machine_panel.h"

namespace kestrova::lathe {

namespace {

std::string Cell(const ChartModel& model, int row, const char* column) {
  for (int n = 0; n < model.columnCount(); ++n) {
    if (model.headerData(n, Qt::Horizontal, Qt::DisplayRole).toString() == column) {
      return model.index(row, n).data().toString().toStdString();
    }
  }
  return "no column " + std::string(column);
}

std::string FileText(const QString& path) {
  std::ifstream file(path.toStdString(), std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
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
    QVERIFY(window.ChartIsCurrent());
    const auto firstTrain = [&window] {
      return Cell(*window.Model(), 0, "driven_a") + " " + Cell(*window.Model(), 0, "driven_b") +
             " " + Cell(*window.Model(), 0, "driver_c") + " " +
             Cell(*window.Model(), 0, "driver_d");
    };
    const std::string before = firstTrain();
    // Half the leadscrew's TPI asks for twice the ratio: another train, at once.
    window.Machine()->Field(kLeadscrewField)->setText(QStringLiteral("4"));
    QVERIFY(window.ChartIsCurrent());
    QCOMPARE(window.Model()->Document().lathe.leadscrew, 4.0);
    QVERIFY(firstTrain() != before);
  }

  void aBadEntryIsMarkedAndTheLastChartStaysGreyed() {
    LatheWindow window;
    window.Options()->SetCheckedSets({QStringLiteral("me")});
    window.Options()->Custom()->setText(QStringLiteral("1mm"));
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
    QVERIFY(window.ChartIsCurrent());
    QVERIFY(window.Table()->isEnabled());
    QCOMPARE(gear->toolTip(), usualTip);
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

  void thePlanRunsWithoutBlockingTheWindow() {
    LatheWindow window;
    window.Options()->Custom()->setText(QStringLiteral("mm:0.2-6:0.01"));
    int ticks = 0;
    QTimer tick;
    connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(0);
    window.Options()->FewestChanges()->setChecked(true);
    QVERIFY(window.Busy());
    // The chart shown is the one planned, with fewest changes, once the worker is done.
    QTRY_VERIFY_WITH_TIMEOUT(!window.Busy(), 60000);
    QVERIFY2(ticks > 0, "the event loop did not run while the plan was worked out");
    QVERIFY(window.ChartIsCurrent());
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
    const auto geometry = [&window] { return window.Model()->Document().geometry; };
    QVERIFY(geometry().has_value());
    QCOMPARE(geometry()->largestGear, 127);
    const auto field = [&window](int geometryField) {
      return window.Machine()->Field(MachinePanel::kFirstGeometryField + geometryField);
    };
    field(kLargestGearField)->setText(QStringLiteral("80"));
    QVERIFY(window.ChartIsCurrent());
    QCOMPARE(geometry()->largestGear, 80);
    field(kReachMaxField)->setText(QStringLiteral("100.5"));
    QCOMPARE(geometry()->reachMax, 100.5);
    window.Machine()->SizeKind()->setCurrentIndex(1);  // 1.5 read as a diametral pitch
    QCOMPARE(geometry()->module, 25.4 / 1.5);
    for (int n = 0; n < kGeometryFieldCount; ++n) field(n)->clear();
    QVERIFY(window.ChartIsCurrent());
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
        {"in part", "",
         "The geometry is given only in part: Stud to leadscrew missing (fill every geometry "
         "field, or empty them all)",
         -1, kStudToLeadscrewField},
    };
    for (const Case& test : cases) {
      LatheWindow window;
      QVERIFY(window.OpenMachine(QStringLiteral(KESTROVA_EXAMPLE_MACHINE)));
      window.Options()->SetCheckedSets({QStringLiteral("metric-coarse")});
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
    QVERIFY(window.ChartIsCurrent());
    // 36/24 of 8 TPI: 3 pitches make 2 leads, every second pitch is a line.
    QCOMPARE(Cell(*window.Model(), 0, "dial"), std::string("any line"));
    window.Machine()->Field(kKludgeField)->setText(QStringLiteral("0.5"));
    QVERIFY(window.ChartIsCurrent());
    QCOMPARE(Cell(*window.Model(), 0, "dial"), std::string("every 2 lines"));
    const QString saved = settings_.filePath(QStringLiteral("saved-dial.toml"));
    QVERIFY(window.SaveMachine(saved));
    QVERIFY(FileText(saved).find("[dial]\nteeth = 16\nlines = 8\n") != std::string::npos);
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
    window.Table()->selectRow(12);
    QTRY_VERIFY_WITH_TIMEOUT(!window.Busy(), 60000);
    QVERIFY(window.grab().save(path));
  }

 private:
  QTemporaryDir settings_;
};

}  // namespace kestrova::lathe

QTEST_MAIN(kestrova::lathe::LatheWindowTest)
#include "lathe_window_test.moc"
