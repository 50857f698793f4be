#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <cmath>
#include <memory>

#include "tests/ui/window_fixture.h"
#include "ui/main_window.h"

using kestrova::TINPT;

namespace {

const QColor kTeal(0, 128, 128);

// The columns in which two pictures of the same size differ, as [first, last].
struct Columns {
  int first = -1;
  int last = -1;
  int Width() const { return first < 0 ? 0 : last - first + 1; }
};

Columns ChangedColumns(const QImage& before, const QImage& after) {
  Columns columns;
  for (int x = 0; x < before.width(); ++x) {
    for (int y = 0; y < before.height(); ++y) {
      if (before.pixel(x, y) != after.pixel(x, y)) {
        if (columns.first < 0) columns.first = x;
        columns.last = x;
        break;
      }
    }
  }
  return columns;
}

// Where the text's ink lies in the entry, from pictures with and without it.
Columns InkColumns(QLineEdit& entry, const QString& text) {
  entry.setText(QString());
  const QImage blank = entry.grab().toImage();
  entry.setText(text);
  return ChangedColumns(blank, entry.grab().toImage());
}

// Relative luminance and contrast ratio as the WCAG define them.
double Luminance(const QColor& colour) {
  const auto linear = [](double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
         0.0722 * linear(colour.blueF());
}

double Contrast(const QColor& a, const QColor& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Pixels that change between the two pictures to a colour that stands out on teal.
int ContrastingChanges(const QImage& before, const QImage& after) {
  int count = 0;
  for (int y = 0; y < before.height(); ++y) {
    for (int x = 0; x < before.width(); ++x) {
      if (before.pixel(x, y) != after.pixel(x, y) &&
          Contrast(QColor(after.pixel(x, y)), kTeal) >= 3) {
        ++count;
      }
    }
  }
  return count;
}

}  // namespace

class MainWindowLookTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    window_ = std::make_unique<TINPT>(errors_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }
  void cleanup() { window_.reset(); }

  // The text shows as wide as in an entry with room to spare, inside the frame.
  void fourCharactersFitTheNarrowBoxes_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("text");
    QTest::newRow("gear 1000") << "g1"
                               << "1000";
    QTest::newRow("gear 9999") << "g24"
                               << "9999";
    QTest::newRow("max error 0.25") << "errormax"
                                    << "0.25";
    QTest::newRow("kludge factor 1.05") << "KF"
                                        << "1.05";
  }

  void fourCharactersFitTheNarrowBoxes() {
    QFETCH(QString, entry);
    QFETCH(QString, text);
    auto* narrow = window_->findChild<QLineEdit*>(entry);
    QCOMPARE(narrow->width(), 25);
    QLineEdit wide(window_.get());
    wide.setFont(narrow->font());
    wide.setGeometry(0, 0, 200, narrow->height());
    wide.show();

    const Columns shown = InkColumns(*narrow, text);
    QCOMPARE(shown.Width(), InkColumns(wide, text).Width());
    QVERIFY2(
        shown.first >= 1 && shown.last <= narrow->width() - 2,
        qPrintable(QStringLiteral("ink in columns %1 to %2").arg(shown.first).arg(shown.last)));
  }

  // Focus reached by the keyboard shows as a mark that contrasts with the teal form.
  void keyboardFocusStandsOutOnTeal_data() {
    QTest::addColumn<QString>("control");
    QTest::newRow("check box") << "CheckBox1";
    QTest::newRow("inch radio button") << "RadioButton2";
    QTest::newRow("metric radio button") << "RadioButton1";
  }

  void keyboardFocusStandsOutOnTeal() {
    QFETCH(QString, control);
    auto* target = window_->findChild<QAbstractButton*>(control);
    const QImage unfocused = target->grab().toImage();
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());
    const QImage focused = target->grab().toImage();
    // At least a dotted outline of the caption's length.
    const int wanted = target->fontMetrics().horizontalAdvance(target->text()) / 2;
    const int changed = ContrastingChanges(unfocused, focused);
    QVERIFY2(
        changed >= wanted,
        qPrintable(QStringLiteral("%1 contrasting pixels, %2 wanted").arg(changed).arg(wanted)));
  }

 private:
  kestrova::RecordingErrorBox errors_;
  std::unique_ptr<TINPT> window_;
};

QTEST_MAIN(MainWindowLookTest)
#include "main_window_look_test.moc"
