/*
 * Checks the window as it first appears, then its keyboard order and its behaviour when resized.
 * The kControls table is the reference for the controls: one test compares its order with the
 * parent's child list, another turns each row into a test case for text, tooltip and geometry.
 * TabStops supplies the separate reference for focus movement. Windows are built hidden, and tests
 * that need focus or scroll bars show them first.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <memory>

#include "tests/ui/window_fixture.h"
#include "ui/form_label.h"
#include "ui/main_window.h"

using kestrova::TINPT;

namespace {

// One row of the reference table. The name is the object name used for lookup, and the order of
// the rows is itself checked.
struct Control {
  const char* name;
  // Left, top, width and height within the parent. For labels only the position is compared,
  // because their size follows the font.
  QRect place;
  const char* shown;  // caption or text
  const char* hint;   // the tooltip, empty where none is shown
};

// Shared by the odd-numbered gear entries g1 to g17; g19 and g24 have a differently worded hint.
constexpr const char* kGearHint = "Enter No of teeth or 0";

// Every control in declaration order, as the window starts.
const Control kControls[] = {
    {"Label1", {64, 49, 130, 13}, "Leads screw  turns per inch", ""},
    {"Ldst", {16, 48, 33, 21}, "8", "Enter a number, not 0"},
    {"Label3", {208, 112, 55, 13}, "Max error %", "Double click here for explanation"},
    {"errormax", {160, 112, 25, 21}, "1", "Pitch error, 0 is perfect match"},
    {"Label4", {64, 112, 63, 13}, "Required TPI", ""},
    {"Reqd", {16, 112, 33, 21}, "12", "Enter a number, not 0"},
    {"Label5", {67, 144, 3, 13}, "", ""},
    {"g1", {120, 152, 25, 21}, "32", kGearHint},
    {"g2", {120, 176, 25, 21}, "36", ""},
    {"g3", {120, 200, 25, 21}, "44", kGearHint},
    {"g4", {120, 224, 25, 21}, "48", ""},
    {"g5", {120, 248, 25, 21}, "50", kGearHint},
    {"g6", {120, 272, 25, 21}, "60", ""},
    {"g7", {160, 152, 25, 21}, "80", kGearHint},
    {"g8", {160, 176, 25, 21}, "80", ""},
    {"g9", {160, 200, 25, 21}, "32", kGearHint},
    {"g10", {160, 224, 25, 21}, "0", ""},
    {"g11", {160, 248, 25, 21}, "0", kGearHint},
    {"g12", {160, 272, 25, 21}, "0", ""},
    {"g13", {200, 152, 25, 21}, "0", kGearHint},
    {"g14", {200, 176, 25, 21}, "0", ""},
    {"g15", {200, 200, 25, 21}, "0", kGearHint},
    {"g16", {200, 224, 25, 21}, "0", ""},
    {"g17", {200, 248, 25, 21}, "0", kGearHint},
    {"g18", {200, 272, 25, 21}, "0", ""},
    {"Bt1", {296, 16, 97, 25}, "Press to calculate", "Calculate each time a change is made"},
    {"bt2", {296, 56, 97, 25}, "Press to stop", "Click to Quit application"},
    {"Bt3", {296, 96, 97, 25}, "Help", "Click for help notes"},
    {"RadioButton2", {16, 80, 97, 25}, "Inch thread reqd.", ""},
    {"RadioButton1", {136, 80, 113, 25}, "Metric thread reqd.", ""},
    {"Bt4", {296, 136, 97, 25}, "About", "Find out more"},
    {"CheckBox1",
     {16, 8, 169, 25},
     "Tick box for a Metric leadscrew",
     "Leave blank for TPI leadscew"},
    {"Label2", {16, 152, 78, 13}, "Enter number of ", "Enter gears or load a gearset"},
    {"RESULTS", {8, 304, 393, 209}, "RESULTS", "Cut & paste results from here for printing "},
    {"Label6", {16, 168, 90, 13}, "teeth on each gear", ""},
    {"KF", {16, 240, 25, 21}, "1", "Enter a number normally 1"},
    {"KFlabel", {16, 272, 63, 13}, "Kludge factor", "Double click here for explanation"},
    {"Loadgearset", {296, 176, 97, 25}, "Load gearset", "Load previously saved gearset"},
    {"Savegearset", {296, 216, 97, 25}, "Save gearset", "Save this gearset"},
    {"g19", {240, 152, 25, 21}, "0", "Enter no of teeth"},
    {"g20", {240, 176, 25, 21}, "0", ""},
    {"g21", {240, 200, 25, 21}, "0", ""},
    {"g22", {240, 224, 25, 21}, "0", ""},
    {"g23", {240, 248, 25, 21}, "0", ""},
    {"g24", {240, 272, 25, 21}, "0", "Enter no of teeth"},
};

// Tries each kind of control in turn. The last cast is dereferenced unchecked, so a control of a
// further kind needs its own branch before it.
QString ShownText(const QWidget& control) {
  if (auto* entry = qobject_cast<const QLineEdit*>(&control)) return entry->text();
  if (auto* label = qobject_cast<const QLabel*>(&control)) return label->text();
  if (auto* button = qobject_cast<const QAbstractButton*>(&control)) return button->text();
  return qobject_cast<const QPlainTextEdit*>(&control)->toPlainText();
}

// Lists 37 stops in declaration order. Labels are left out, and the two radio buttons share one
// stop, held by whichever is checked.
QStringList TabStops(bool radioButton1Checked) {
  QStringList stops = {"Ldst", "errormax", "Reqd"};
  for (int slot = 1; slot <= 18; ++slot) stops.append(QStringLiteral("g%1").arg(slot));
  stops << "Bt1"
        << "bt2"
        << "Bt3" << (radioButton1Checked ? "RadioButton1" : "RadioButton2") << "Bt4"
        << "CheckBox1"
        << "RESULTS"
        << "KF"
        << "Loadgearset"
        << "Savegearset";
  // These six come after Savegearset, not after g18, because they are declared last.
  for (int slot = 19; slot <= 24; ++slot) stops.append(QStringLiteral("g%1").arg(slot));
  return stops;
}

}  // namespace

class MainWindowStartTest : public QObject {
  Q_OBJECT

 private slots:
  // The recorder is not cleared here, so the check for no errors in windowStartsAsDesigned also
  // covers windows built by earlier tests.
  void init() { window_ = std::make_unique<TINPT>(errors_); }
  void cleanup() { window_.reset(); }

  void controlsAreDeclaredInOrder() {
    QStringList expected;
    for (const Control& control : kControls) expected.append(control.name);
    QStringList declared;
    // children() lists objects in the order they were added to the parent, and may include objects
    // that are not widgets, which are skipped.
    for (QObject* child : window_->Ldst->parentWidget()->children()) {
      if (child->isWidgetType()) declared.append(child->objectName());
    }
    QCOMPARE(declared, expected);
  }

  void controlStartsAsDesigned_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("hint");
    for (const Control& control : kControls) {
      // QtTest stores a streamed const char* as a QString, which is why the text columns are
      // declared with that type.
      QTest::newRow(control.name) << control.name << control.place << control.shown << control.hint;
    }
  }

  void controlStartsAsDesigned() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, shown);
    QFETCH(QString, hint);
    const auto* control = window_->findChild<QWidget*>(name);
    // Stops here when a name is not found, before the pointer is dereferenced.
    QVERIFY(control != nullptr);
    QCOMPARE(ShownText(*control), shown);
    QCOMPARE(control->toolTip(), hint);
    QCOMPARE(control->pos(), place.topLeft());
    if (qobject_cast<const QLabel*>(control) != nullptr) {
      // A label fits its caption, whatever the font's widths.
      QCOMPARE(control->size(), control->sizeHint());
    } else if (qobject_cast<const QAbstractButton*>(control) != nullptr &&
               qobject_cast<const QPushButton*>(control) == nullptr) {
      // A switch may be wider where the toolkit's indicator needs more room.
      QCOMPARE(control->height(), place.height());
      // The table gives a minimum width: CheckBox1 must be 25 high exactly but may be wider than
      // 169.
      QVERIFY(control->width() >= place.width());
      QVERIFY(control->width() >= control->sizeHint().width());
    } else {
      // Entries, push buttons and the results area must match the table exactly.
      QCOMPARE(control->size(), place.size());
    }
  }

  void windowStartsAsDesigned() {
    QCOMPARE(window_->objectName(), QStringLiteral("INPT"));
    QCOMPARE(window_->windowTitle(), QStringLiteral("Kestrova"));
    // Read while the window is still hidden, since a window manager may move it once shown.
    QCOMPARE(window_->pos(), QPoint(369, 34));
    QVERIFY(!window_->CheckBox1->isChecked());
    QVERIFY(window_->RadioButton2->isChecked());
    QVERIFY(!window_->RadioButton1->isChecked());
    QCOMPARE(kestrova::LinesOf(*window_->RESULTS), QStringList{"RESULTS"});
    QCOMPARE(window_->palette().color(QPalette::Window), QColor(0, 128, 128));
    // pixelSize() returns -1 for a font sized in points, so this also checks that the size was set
    // in pixels.
    QCOMPARE(window_->font().pixelSize(), 11);
    // This is the family asked for, not the one the system substitutes, so the font need not be
    // installed.
    QCOMPARE(window_->font().families().value(0), QStringLiteral("MS Sans Serif"));
    QVERIFY(errors_.shown.isEmpty());
  }

  void resultsAreaWrapsWithoutScrollBars() {
    const QPlainTextEdit& results = *window_->RESULTS;
    QCOMPARE(results.lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QCOMPARE(results.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(results.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The area must stay editable, as users can type into it.
    QVERIFY(!results.isReadOnly());
  }

  void focusStartsOnLeadscrew() {
    window_->show();
    // Until the window is active, focusWidget() can be null.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    QCOMPARE(QApplication::focusWidget(), window_->Ldst);
  }

  void tabVisitsTheOrderAndWrapsAround_data() {
    QTest::addColumn<bool>("metricThread");
    QTest::addColumn<bool>("backwards");
    QTest::newRow("inch thread, Tab") << false << false;
    QTest::newRow("metric thread, Tab") << true << false;
    QTest::newRow("inch thread, Shift+Tab") << false << true;
    QTest::newRow("metric thread, Shift+Tab") << true << true;
  }

  void tabVisitsTheOrderAndWrapsAround() {
    QFETCH(bool, metricThread);
    QFETCH(bool, backwards);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    if (metricThread) QTest::mouseClick(window_->RadioButton1, Qt::LeftButton);
    // The click on the radio button can take the focus, so the starting point is set after it.
    window_->Ldst->setFocus();

    QStringList expected = TabStops(metricThread);
    // The first stop stays in place and the rest are reversed: Ldst, g24, g23 and so on down to
    // errormax.
    if (backwards) std::reverse(expected.begin() + 1, expected.end());
    // Ending on Ldst again proves the wrap: 37 stops make 38 expected names and 37 key presses.
    expected.append("Ldst");
    QStringList visited = {QApplication::focusWidget()->objectName()};
    for (qsizetype step = 1; step < expected.size(); ++step) {
      // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, so the simulated press uses
      // that pair.
      QTest::keyClick(QApplication::focusWidget(), backwards ? Qt::Key_Backtab : Qt::Key_Tab,
                      backwards ? Qt::ShiftModifier : Qt::NoModifier);
      visited.append(QApplication::focusWidget()->objectName());
    }
    QCOMPARE(visited, expected);
  }

  void resizingScrollsInsteadOfMovingControls_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("scrollBars");
    // RESULTS reaches furthest, to 8 + 393 = 401 across and 304 + 209 = 513 down, so 410 x 515
    // holds everything without scroll bars.
    QTest::newRow("as it opens") << QSize(410, 515) << false;
    QTest::newRow("smaller than the controls") << QSize(300, 300) << true;
    QTest::newRow("larger than the controls") << QSize(800, 700) << false;
  }

  void resizingScrollsInsteadOfMovingControls() {
    QFETCH(QSize, size);
    QFETCH(bool, scrollBars);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    window_->resize(size);
    // Lets pending layout work finish so that the scroll bars reflect the new size.
    QApplication::processEvents();
    // RESULTS is a QPlainTextEdit, which is not a QScrollArea, so this lookup cannot return it.
    const auto* scroller = window_->findChild<QScrollArea*>();
    QCOMPARE(scroller->horizontalScrollBar()->isVisible(), scrollBars);
    QCOMPARE(scroller->verticalScrollBar()->isVisible(), scrollBars);
    // Geometry is relative to the parent, so it stays the same even when the contents are
    // scrolled.
    QCOMPARE(window_->Ldst->geometry(), QRect(16, 48, 33, 21));
    QCOMPARE(window_->RESULTS->geometry(), QRect(8, 304, 393, 209));
  }

 private:
  // Declared first so that it outlives the window constructed with it.
  kestrova::RecordingErrorBox errors_;
  std::unique_ptr<TINPT> window_;
};

// Supplies main() with a QApplication. The moc include after it is needed because the Q_OBJECT
// class is defined in a source file.
QTEST_MAIN(MainWindowStartTest)
#include "main_window_start_test.moc"
