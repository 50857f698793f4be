#include "ui/error_box.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <memory>

namespace {

constexpr QChar kZeroWidthSpace(0x200B);

QString RejectedEntry(const QString& entry) {
  return QStringLiteral("'%1' is not a valid floating point value.").arg(entry);
}

}  // namespace

// The box as the user sees it, shown without blocking.
class ErrorBoxTest : public QObject {
  Q_OBJECT

 private slots:
  void boxShowsTheWholeMessageOnScreen_data() {
    QTest::addColumn<QString>("message");
    // Whether the box's copy of the text gains break opportunities.
    QTest::addColumn<bool>("breaksAdded");
    // Whether the box shows only the start and end of the message, the whole of it behind
    // "Show Details...".
    QTest::addColumn<bool>("elided");
    QTest::newRow("ordinary message") << RejectedEntry("abc") << false << false;
    QTest::newRow("file error") << QStringLiteral("File not found.") << false << false;
    QTest::newRow("400 characters without a space")
        << RejectedEntry(QString(400, 'x')) << true << false;
    QTest::newRow("long number") << RejectedEntry(QString("1234567890").repeated(40)) << true
                                 << false;
    QTest::newRow("characters of two code units")
        << RejectedEntry(QString("😀").repeated(200)) << true << false;
    QTest::newRow("markup in the entry") << RejectedEntry("<b>12</b>") << false << false;
    // As long as a box holds: shown whole, it would reach far below any screen.
    QTest::newRow("longest entry") << RejectedEntry(QString(32767, '7')) << true << true;
    QTest::newRow("longest entry of words")
        << RejectedEntry(QString("12 ").repeated(10922)) << false << true;
    QTest::newRow("longest entry of emoji")
        << RejectedEntry(QString("😀").repeated(16383)) << true << true;
  }

  void boxShowsTheWholeMessageOnScreen() {
    QFETCH(QString, message);
    QFETCH(bool, breaksAdded);
    QFETCH(bool, elided);
    const std::unique_ptr<QMessageBox> box =
        kestrova::NewErrorMessageBox(nullptr, "Kestrova", message);
    box->show();
    QVERIFY(QTest::qWaitForWindowExposed(box.get()));

    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->standardButtons(), QMessageBox::Ok);
    const QRect screen = box->screen()->availableGeometry();
    QVERIFY2(screen.contains(box->frameGeometry()),
             qPrintable(QStringLiteral("box %1 x %2 on a screen %3 wide")
                            .arg(box->frameGeometry().width())
                            .arg(box->frameGeometry().height())
                            .arg(screen.width())));

    // Only break opportunities are added, and never inside a character.
    const auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    if (label == nullptr) QFAIL("the box has no message label");
    QVERIFY(label->text().isValidUtf16());
    const QString shown = QString(label->text()).remove(kZeroWidthSpace);
    if (elided) {
      // The start and the end of the message, and all of it in the details.
      QVERIFY(shown.size() < message.size());
      const qsizetype cut = shown.indexOf(QStringLiteral(" \u2026 "));
      QVERIFY(cut > 0);
      QVERIFY(message.startsWith(shown.left(cut)));
      QVERIFY(message.endsWith(shown.mid(cut + 3)));
      QCOMPARE(box->detailedText(), message);
    } else {
      QCOMPARE(shown, message);
      QCOMPARE(box->detailedText(), QString());
    }
    QCOMPARE(label->text() != shown, breaksAdded);
    QCOMPARE(label->textFormat(), Qt::PlainText);

    // Wrapped at the label's width, the text fits within the label.
    const QRect room = label->contentsRect();
    const QRect needed =
        QFontMetrics(label->font())
            .boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label->text());
    QVERIFY2(needed.width() <= room.width() && needed.height() <= room.height(),
             qPrintable(QStringLiteral("needs %1 x %2 in %3 x %4")
                            .arg(needed.width())
                            .arg(needed.height())
                            .arg(room.width())
                            .arg(room.height())));
  }
};

QTEST_MAIN(ErrorBoxTest)
#include "error_box_test.moc"
