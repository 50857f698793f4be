#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>

#include "tests/ui/window_fixture.h"
#include "ui/main_window.h"

using kestrova::TINPT;

// The window's entry boxes take the first line of whatever the user pastes or drops, so
// that a line break never reaches the gearset file; the text Load puts there is the
// file's, line feeds included.
class SingleLineEntryTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(folder_.emplace().isValid());
    QVERIFY(QDir::setCurrent(folder_->path()));
    window_ = std::make_unique<TINPT>(errors_);
  }

  void cleanup() {
    window_.reset();
    QDir::setCurrent(QDir::tempPath());
    folder_.reset();
  }

  // Pasted between the "a" and the "b" of "ab", or over the whole "ab" when selectAll.
  void pasteKeysTakeTheFirstLine_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF") << "g1"
                           << "32\r\n36" << false << "a32b";
    QTest::newRow("LF alone") << "g24"
                              << "32\n36\n"
                              << false << "a32b";
    QTest::newRow("CR alone") << "Ldst"
                              << "32\r36" << false << "a32b";
    QTest::newRow("one line") << "KF"
                              << "1.5" << false << "a1.5b";
    QTest::newRow("first line empty") << "g1"
                                      << "\r\n36" << false << "ab";
    QTest::newRow("first line empty over a selection") << "g1"
                                                       << "\n36" << true << "";
    QTest::newRow("over a selection") << "errormax"
                                      << "0.5\r\n"
                                      << true << "0.5";
    // Byte 26 ends the data of the gearset file.
    QTest::newRow("Ctrl-Z") << "g3"
                            << "44\x1a"
                               "55"
                            << false << "a44b";
  }

  void pasteKeysTakeTheFirstLine() {
    QFETCH(QString, box);
    QFETCH(QString, clipboard);
    QFETCH(bool, selectAll);
    QFETCH(QString, text);
    QLineEdit* entry = Entry(box);
    entry->setText("ab");
    entry->setCursorPosition(1);
    if (selectAll) entry->selectAll();
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keySequence(entry, QKeySequence::Paste);
    QCOMPARE(entry->text(), text);
  }

  // Pasted over g1 and saved, "32\r\n36" would give the file a 28th line and shift every
  // later gear by one box on the next Load; "32", byte 26, "36" would end the data there and
  // empty g2 to g24.
  void pastedLineBreakNeverReachesTheFile_data() {
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("CR LF") << "32\r\n36";
    QTest::newRow("Ctrl-Z") << "32\x1a"
                               "36";
  }

  void pastedLineBreakNeverReachesTheFile() {
    QFETCH(QString, clipboard);
    QLineEdit* g1 = Entry("g1");
    g1->selectAll();
    QGuiApplication::clipboard()->setText(clipboard);
    QTest::keySequence(g1, QKeySequence::Paste);
    QTest::mouseClick(window_->Savegearset, Qt::LeftButton);
    QFile file("kestrova.txt");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(bytes.count("\r\n"), 27);
    QVERIFY(bytes.startsWith("32\r\n36\r\n44\r\n"));
    QVERIFY(errors_.shown.isEmpty());
  }

  void contextMenuPasteTakesTheFirstLine() {
    QLineEdit* g1 = Entry("g1");
    g1->clear();
    QGuiApplication::clipboard()->setText("40\r\n50");
    QContextMenuEvent request(QContextMenuEvent::Mouse, g1->rect().center(),
                              g1->mapToGlobal(g1->rect().center()));
    QCoreApplication::sendEvent(g1, &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    const QList<QAction*> actions = menu->actions();
    const auto paste = std::find_if(actions.begin(), actions.end(), [](const QAction* action) {
      return action->text().startsWith(QStringLiteral("&Paste"));
    });
    QVERIFY(paste != actions.end());
    (*paste)->trigger();
    menu->close();
    QCOMPARE(g1->text(), QStringLiteral("40"));
  }

  void dropTakesTheFirstLine_data() {
    QTest::addColumn<QString>("dragged");
    QTest::newRow("CR LF") << "40\r\n50";
    QTest::newRow("Ctrl-Z") << "40\x1a"
                               "50";
  }

  void dropTakesTheFirstLine() {
    QFETCH(QString, dragged);
    QLineEdit* g1 = Entry("g1");
    g1->clear();
    QMimeData data;
    data.setText(dragged);
    // A drop reaches only the box the drag entered.
    QDragEnterEvent enter(g1->rect().center(), Qt::CopyAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(g1, &enter);
    QDropEvent drop(g1->rect().center(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(g1, &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(g1->text(), QStringLiteral("40"));
  }

  void middleButtonPasteTakesTheFirstLine() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) QSKIP("this platform has no selection to paste");
    QLineEdit* g1 = Entry("g1");
    g1->clear();
    clipboard->setText("40\r\n50", QClipboard::Selection);
    QTest::mouseClick(g1, Qt::MiddleButton);
    QCOMPARE(g1->text(), QStringLiteral("40"));
  }

  // The gearset file holds Latin-1: a gear box takes no other character, however it comes,
  // so that Save never meets one. Typed, pasted or composed between the "a" and the "b".
  void gearBoxTakesOnlyLatin1_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");
    QTest::newRow("typed e acute") << "type"
                                   << "g1"
                                   << "\u00e9"
                                   << "a\u00e9b";
    QTest::newRow("typed euro") << "type"
                                << "g1"
                                << "\u20ac"
                                << "ab";
    QTest::newRow("pasted fullwidth digits") << "paste"
                                             << "g24"
                                             << "\uff13\uff12"
                                             << "ab";
    QTest::newRow("pasted euro and digit") << "paste"
                                           << "g2"
                                           << "\u20ac5"
                                           << "ab";
    QTest::newRow("composed line separator") << "compose"
                                             << "g3"
                                             << "\u2028"
                                             << "ab";
    QTest::newRow("composed emoji") << "compose"
                                    << "g3"
                                    << "\U0001F600"
                                    << "ab";
    // Only the gear boxes go to the file.
    QTest::newRow("leadscrew takes euro") << "type"
                                          << "Ldst"
                                          << "\u20ac"
                                          << "a\u20acb";
  }

  void gearBoxTakesOnlyLatin1() {
    QFETCH(QString, how);
    QFETCH(QString, box);
    QFETCH(QString, input);
    QFETCH(QString, text);
    QLineEdit* entry = Entry(box);
    entry->setText("ab");
    entry->setCursorPosition(1);
    if (how == "type") {
      QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, input);
      QCoreApplication::sendEvent(entry, &key);
    } else if (how == "paste") {
      QGuiApplication::clipboard()->setText(input);
      QTest::keySequence(entry, QKeySequence::Paste);
    } else {
      QInputMethodEvent compose;
      compose.setCommitString(input);
      QCoreApplication::sendEvent(entry, &compose);
    }
    QCOMPARE(entry->text(), text);
  }

  // A file whose lines end in LF alone is one line, and its first 10 characters are g1's.
  void loadKeepsTheLineFeedsOfTheFile() {
    QFile file("kestrova.txt");
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("40\n50\n60\n70\n");
    file.close();
    QTest::mouseClick(window_->Loadgearset, Qt::LeftButton);
    QCOMPARE(Entry("g1")->text(), QStringLiteral("40\n50\n60\n7"));
    QCOMPARE(Entry("g2")->text(), QString());
    QVERIFY(errors_.shown.isEmpty());
  }

 private:
  QLineEdit* Entry(const QString& name) const {
    auto* entry = window_->findChild<QLineEdit*>(name);
    [&] { QVERIFY2(entry != nullptr, qPrintable(name)); }();
    return entry;
  }

  std::optional<QTemporaryDir> folder_;
  kestrova::RecordingErrorBox errors_;
  std::unique_ptr<TINPT> window_;
};

QTEST_MAIN(SingleLineEntryTest)
#include "single_line_entry_test.moc"
