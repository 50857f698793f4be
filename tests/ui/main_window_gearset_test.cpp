/*
 * Saves and reloads the 24 gear entries through the window's own buttons, and checks what a load
 * does when there is no file. Each test works in a new temporary folder made the current
 * directory, so a gearset saved by one test cannot reach another.
 */
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <optional>

#include "tests/ui/window_fixture.h"
#include "ui/application_title.h"
#include "ui/main_window.h"

using kestrova::TINPT;

namespace {

QList<QLineEdit*> GearEntries(const TINPT& window) {
  QList<QLineEdit*> entries;
  // Slot n sits at index n - 1, the order the index-based checks rely on.
  for (int slot = 1; slot <= 24; ++slot) {
    entries.append(window.findChild<QLineEdit*>(QStringLiteral("g%1").arg(slot)));
  }
  return entries;
}

QStringList Texts(const QList<QLineEdit*>& entries) {
  QStringList texts;
  for (const QLineEdit* entry : entries) texts.append(entry->text());
  return texts;
}

}  // namespace

// The gearset buttons move g1 to g24 through the gearset file in the working directory.
class MainWindowGearsetTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    QVERIFY(folder_.emplace().isValid());
    QVERIFY(QDir::setCurrent(folder_->path()));
    window_ = std::make_unique<TINPT>(errors_);
    errors_.shown.clear();
  }

  void cleanup() {
    window_.reset();
    // The process leaves the folder before it is deleted, since some platforms refuse to remove a
    // current directory.
    QDir::setCurrent(QDir::tempPath());
    folder_.reset();
  }

  void savedGearsComeBackOnLoad() {
    const QList<QLineEdit*> gears = GearEntries(*window_);
    QStringList saved;
    for (int slot = 1; slot <= 24; ++slot) saved.append(QString::number(slot * 5));
    // An empty text, a leading space and a non-number must return unchanged, so saving may neither
    // parse nor trim.
    saved[3] = "";
    saved[7] = " 40";
    saved[23] = "x";
    for (int i = 0; i < 24; ++i) gears[i]->setText(saved[i]);
    QTest::mouseClick(window_->Savegearset, Qt::LeftButton);
    // Overwriting every entry ensures that the comparison sees loaded values, not leftovers.
    for (QLineEdit* gear : gears) gear->setText("0");

    QTest::mouseClick(window_->Loadgearset, Qt::LeftButton);
    QCOMPARE(Texts(gears), saved);
    QVERIFY(errors_.shown.isEmpty());
    QCOMPARE(kestrova::LinesOf(*window_->RESULTS), QStringList{"RESULTS"});
  }

  void loadWithoutFileShowsErrorAndKeepsGears() {
    const QStringList before = Texts(GearEntries(*window_));
    QTest::mouseClick(window_->Loadgearset, Qt::LeftButton);
    QCOMPARE(errors_.shown.size(), 1);
    QCOMPARE(errors_.shown[0].text, QStringLiteral("File not found."));
    QCOMPARE(errors_.shown[0].caption, kestrova::RunningApplicationTitle());
    QCOMPARE(Texts(GearEntries(*window_)), before);
  }

 private:
  std::optional<QTemporaryDir> folder_;
  kestrova::RecordingErrorBox errors_;
  std::unique_ptr<TINPT> window_;
};

QTEST_MAIN(MainWindowGearsetTest)
#include "main_window_gearset_test.moc"
