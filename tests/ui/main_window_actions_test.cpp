/*
 * Drives the main window with simulated clicks and key presses, then compares captions, the
 * RESULTS lines and the recorded error boxes with expected values. Each test runs on a new window
 * that init builds around the shared error recorder and cleanup destroys. A slot ending in _data
 * fills a table, and the slot of the same name without the suffix runs once per row, fetching the
 * columns by name. Several tests share kDefaultResults, which holds only while the entries keep
 * their starting values.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <memory>

#include "tests/ui/window_fixture.h"
#include "ui/application_title.h"
#include "ui/form_label.h"
#include "ui/main_window.h"
#include "ui/texts.h"

using kestrova::LinesOf;
using kestrova::TINPT;

namespace {

// With the starting leadscrew of 8 and required thread of 12, a train needs the ratio 12 / 8 =
// 1.5. The first line gives 36 x 80 / (32 x 60) = 2880 / 1920 = 1.5. Lines are compared exactly,
// spacing included.
const QStringList kDefaultResults = {
    "Driven gears  36  80  Driver gears  32  60    TPI   12    error %  0",
    "Driven gear  48   Driver gear  32    TPI   12    error %  0  (Simple)",
    "Driven gears  48  80  Driver gears  32  80    TPI   12    error %  0",
};

// Sets the regional setting the decimal separator is read from, for one test.
class LocaleOverride {
 public:
  // Both members read the variable before the body overwrites it. qgetenv returns an empty array
  // for an unset variable as well as an empty one, so had_ keeps the two apart.
  explicit LocaleOverride(const char* name)
      : saved_(qgetenv("LC_ALL")), had_(qEnvironmentVariableIsSet("LC_ALL")) {
    qputenv("LC_ALL", name);
  }
  ~LocaleOverride() {
    if (had_) {
      qputenv("LC_ALL", saved_);
    } else {
      // Putting back an empty value would leave the variable set, so one that was absent is
      // removed.
      qunsetenv("LC_ALL");
    }
  }

 private:
  QByteArray saved_;
  bool had_;
};

}  // namespace

class MainWindowActionsTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = std::make_unique<TINPT>(errors_);
    // The recorder outlives the windows, so boxes from an earlier test must be dropped or the size
    // checks would count them.
    errors_.shown.clear();
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
  }
  void cleanup() { window_.reset(); }

  // Each switch named is clicked in turn; the captions follow, the results stay.
  void switchesRelabelAndLeaveResults_data() {
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("label1");
    QTest::addColumn<QString>("label4");
    QTest::addColumn<bool>("metricThread");
    const QString inchLead = "Leads screw  turns per inch";
    QTest::newRow("tick") << QStringList{"CheckBox1"} << "Leadscrew pitch in mm"
                          << "Required TPI" << false;
    // After an untick Label1 carries a caption of its own rather than the starting one, so this
    // row cannot use inchLead.
    QTest::newRow("tick, untick") << QStringList{"CheckBox1", "CheckBox1"}
                                  << "Leadscew turns per inch"
                                  << "Required TPI" << false;
    QTest::newRow("metric") << QStringList{"RadioButton1"} << inchLead << "Reqd. pitch mm" << true;
    QTest::newRow("metric, inch") << QStringList{"RadioButton1", "RadioButton2"} << inchLead
                                  << "Required TPI" << false;
    // RadioButton2 starts checked, and clicking the checked button of an exclusive pair leaves it
    // checked.
    QTest::newRow("checked one again")
        << QStringList{"RadioButton2"} << inchLead << "Required TPI" << false;
    QTest::newRow("metric twice") << QStringList{"RadioButton1", "RadioButton1"} << inchLead
                                  << "Reqd. pitch mm" << true;
  }

  void switchesRelabelAndLeaveResults() {
    QFETCH(QStringList, clicks);
    QFETCH(QString, label1);
    QFETCH(QString, label4);
    QFETCH(bool, metricThread);
    // Marker text: a switch that started a calculation or cleared the area would replace it.
    window_->RESULTS->setPlainText("typed by the user");
    for (const QString& name : clicks) {
      // The lookup goes by object name, and QAbstractButton covers both the check box and the
      // radio buttons.
      QTest::mouseClick(window_->findChild<QAbstractButton*>(name), Qt::LeftButton);
    }
    QCOMPARE(window_->Label1->text(), label1);
    QCOMPARE(window_->Label4->text(), label4);
    QCOMPARE(window_->RadioButton1->isChecked(), metricThread);
    QCOMPARE(window_->RadioButton2->isChecked(), !metricThread);
    // A longer caption is not cut off.
    QVERIFY(window_->Label4->width() >= window_->Label4->sizeHint().width());
    QCOMPARE(LinesOf(*window_->RESULTS), QStringList{"typed by the user"});
  }

  void calculateWithDefaults() {
    QTest::mouseClick(window_->Bt1, Qt::LeftButton);
    QCOMPARE(LinesOf(*window_->RESULTS), kDefaultResults);
    QVERIFY(errors_.shown.isEmpty());
  }

  // The calculation reads the switches as they are when it runs.
  void calculateAfterSwitchChange() {
    // The starting leadscrew of 8 per inch advances 25.4 / 8 = 3.175 mm. The first line's train is
    // 36 x 60 / (32 x 32) = 2.109, which gives 3.175 / 2.109 = 1.505. The exact ratio would be
    // 3.175 / 1.5 = 2.117, and the train falls 0.344 % short of it.
    window_->Reqd->setText("1.5");
    window_->errormax->setText("2");
    QTest::mouseClick(window_->RadioButton1, Qt::LeftButton);
    QTest::mouseClick(window_->Bt1, Qt::LeftButton);
    const QStringList lines = LinesOf(*window_->RESULTS);
    // A failed QCOMPARE leaves the test, so first() is not reached on an empty list.
    QCOMPARE(lines.size(), 9);
    QCOMPARE(lines.first(),
             "Driven gears  36  60  Driver gears  32  32   Pitch 1.505    error %  0.344");
  }

  // Entries are given as "name=text"; after the error the entries are put back and the
  // next press runs normally.
  void failedCalculationShowsErrorAndRecovers_data() {
    QTest::addColumn<QStringList>("badEntries");
    QTest::addColumn<QString>("message");
    // Shows how far the failed run got: a bad leadscrew leaves the previous lines standing, while
    // a bad gear or a required thread of 0 leaves the area empty, which reads as one empty line.
    QTest::addColumn<QStringList>("linesLeft");
    QTest::newRow("leadscrew not a number")
        << QStringList{"Ldst=abc"} << "'abc' is not a valid floating point value."
        << kDefaultResults;
    QTest::newRow("first bad gear wins over a later entry")
        << QStringList{"g5=abc", "Reqd=xyz"} << "'abc' is not a valid integer value."
        << QStringList{""};
    QTest::newRow("empty gear") << QStringList{"g24="} << "'' is not a valid integer value."
                                << QStringList{""};
    QTest::newRow("search divides by a required thread of 0")
        << QStringList{"Reqd=0"} << "Floating point division by zero." << QStringList{""};
    // 32/36 is listed first; the empty slot g10 then gives a train of 1E308 x 32 x 32.
    QTest::newRow("overflow after a train was listed")
        << QStringList{"Ldst=1E308", "Reqd=8.9E307"} << "Floating point overflow."
        << QStringList{
               "Driven gear  32   Driver gear  36    TPI   8.88888888888889E307    error %  0.12"};
  }

  void failedCalculationShowsErrorAndRecovers() {
    QFETCH(QStringList, badEntries);
    QFETCH(QString, message);
    QFETCH(QStringList, linesLeft);
    // A good run first fills the area, so lines left standing can be told from lines cleared.
    QTest::mouseClick(window_->Bt1, Qt::LeftButton);
    QMap<QLineEdit*, QString> good;
    for (const QString& assignment : badEntries) {
      auto* entry = window_->findChild<QLineEdit*>(assignment.section('=', 0, 0));
      // The old text is stored before it is overwritten. A row must name an entry only once, or
      // the second insert would store the bad text as the good one.
      good.insert(entry, entry->text());
      // Takes everything after the first equals sign, so "g24=" yields an empty text.
      entry->setText(assignment.section('=', 1));
    }

    QTest::mouseClick(window_->Bt1, Qt::LeftButton);
    QCOMPARE(LinesOf(*window_->RESULTS), linesLeft);
    // One box even when two entries are bad: the run stops at the first error.
    QCOMPARE(errors_.shown.size(), 1);
    QCOMPARE(errors_.shown[0].text, message);
    QCOMPARE(errors_.shown[0].caption, kestrova::RunningApplicationTitle());

    for (auto entry = good.begin(); entry != good.end(); ++entry) entry.key()->setText(*entry);
    QTest::mouseClick(window_->Bt1, Qt::LeftButton);
    QCOMPARE(LinesOf(*window_->RESULTS), kDefaultResults);
    // Still the one box from before, so the repaired run raised no error.
    QCOMPARE(errors_.shown.size(), 1);
  }

  // Return and keypad Enter click the focused button; in an entry they start nothing.
  void enterClicksTheFocusedButton_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<QStringList>("lines");
    // The column is declared as int, and QtTest insists on the exact type, hence the explicit
    // conversion of the enumerator.
    QTest::newRow("Return on calculate") << "Bt1" << int{Qt::Key_Return} << kDefaultResults;
    QTest::newRow("keypad Enter on calculate") << "Bt1" << int{Qt::Key_Enter} << kDefaultResults;
    QTest::newRow("Return on Help")
        << "Bt3" << int{Qt::Key_Return} << kestrova::ToLines(kestrova::kHelpText);
    QTest::newRow("keypad Enter on About")
        << "Bt4" << int{Qt::Key_Enter} << kestrova::ToLines(kestrova::kAboutText);
    // "RESULTS" is the area's starting text, so finding it again means that the key started
    // nothing.
    QTest::newRow("Return in the leadscrew entry")
        << "Ldst" << int{Qt::Key_Return} << QStringList{"RESULTS"};
    QTest::newRow("keypad Enter in a gear entry")
        << "g1" << int{Qt::Key_Enter} << QStringList{"RESULTS"};
  }

  void enterClicksTheFocusedButton() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(QStringList, lines);
    // Focus takes effect only in an active window; without the wait focusWidget() could be null
    // below.
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
    window_->findChild<QWidget*>(control)->setFocus(Qt::TabFocusReason);
    const Qt::KeyboardModifiers modifiers =
        key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    // The key goes to whichever widget really has the focus, so a control that refused it would
    // fail the name check that follows.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
    QCOMPARE(QApplication::focusWidget()->objectName(), control);
    QCOMPARE(LinesOf(*window_->RESULTS), lines);
    QVERIFY(errors_.shown.isEmpty());
  }

  // The separator is read on every press, so a changed regional setting counts at once.
  void decimalSeparatorFollowsTheRegionalSetting() {
    window_->errormax->setText("1,5");
    {
      // The inner scope ends the override before the next one begins, and its destructor also runs
      // when a check returns early.
      LocaleOverride german("de_DE.UTF-8");
      QTest::mouseClick(window_->Bt1, Qt::LeftButton);
      QVERIFY(errors_.shown.isEmpty());
    }
    {
      LocaleOverride plain("C");
      QTest::mouseClick(window_->Bt1, Qt::LeftButton);
      QCOMPARE(errors_.shown.size(), 1);
      QCOMPARE(errors_.shown[0].text, "'1,5' is not a valid floating point value.");
    }
  }

  void explanationReplacesResults_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Help") << "Bt3" << kestrova::ToLines(kestrova::kHelpText);
    QTest::newRow("About") << "Bt4" << kestrova::ToLines(kestrova::kAboutText);
    QTest::newRow("max error") << "Label3" << kestrova::ToLines(kestrova::kMaxErrorText);
    QTest::newRow("kludge factor") << "KFlabel" << kestrova::ToLines(kestrova::kKludgeFactorText);
  }

  // Shown twice after a calculation: the lines appear once, exactly.
  void explanationReplacesResults() {
    QFETCH(QString, control);
    QFETCH(QStringList, lines);
    QTest::mouseClick(window_->Bt1, Qt::LeftButton);
    for (int time = 0; time < 2; ++time) {
      auto* target = window_->findChild<QWidget*>(control);
      // Buttons answer a single click, whereas the explanation labels are tested with a double
      // click.
      if (qobject_cast<QAbstractButton*>(target) != nullptr) {
        QTest::mouseClick(target, Qt::LeftButton);
      } else {
        QTest::mouseDClick(target, Qt::LeftButton);
      }
      QCOMPARE(LinesOf(*window_->RESULTS), lines);
    }
    QVERIFY(errors_.shown.isEmpty());
  }

  // A line wider than the area wraps on screen but is copied as one line.
  void wrappedLineCopiesWhole() {
    const QString longLine = QString("gear ").repeated(30).trimmed();
    window_->RESULTS->setFocus();
    // Selecting everything makes the typed line replace the starting text instead of joining it.
    QTest::keySequence(window_->RESULTS, QKeySequence::SelectAll);
    QTest::keyClicks(window_->RESULTS, longLine);
    // Without this check the copy test would also pass on a line that never wrapped. The text has
    // 30 x 5 - 1 = 149 characters.
    QVERIFY(window_->RESULTS->document()->firstBlock().layout()->lineCount() > 1);
    QTest::keySequence(window_->RESULTS, QKeySequence::SelectAll);
    QTest::keySequence(window_->RESULTS, QKeySequence::Copy);
    QCOMPARE(QApplication::clipboard()->text(), longLine);
  }

 private:
  // Declared before window_ so that it is destroyed after the window that reports to it.
  kestrova::RecordingErrorBox errors_;
  std::unique_ptr<TINPT> window_;
};

QTEST_MAIN(MainWindowActionsTest)
#include "main_window_actions_test.moc"
