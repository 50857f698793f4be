/*
 * Checks the title made from a program's file name: the part before the first dot, with every
 * letter after its first character in lower case.
 */
#include "ui/application_title.h"

#include <QTest>

using kestrova::ApplicationTitle;

class ApplicationTitleTest : public QObject {
  Q_OBJECT

 private slots:
  void titleFromProgramFileName_data() {
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("title");
    QTest::newRow("first letter kept as it is") << "kestrova"
                                                << "kestrova";
    QTest::newRow("capitals lowered after the first") << "KESTROVA.BIN"
                                                      << "Kestrova";
    QTest::newRow("cut at the first dot") << "Kestrova.app.bin"
                                          << "Kestrova";
    QTest::newRow("mixed case") << "KeStRoVa"
                                << "Kestrova";
    QTest::newRow("one letter") << "k"
                                << "k";
    // The digit takes the first character's place, so the G behind it is lowered like the rest.
    QTest::newRow("digit first") << "2Gears.bin"
                                 << "2gears";
    // Nothing stands before the first dot, so the title is empty; the name behind the dot is not
    // used instead.
    QTest::newRow("dot first") << ".kestrova"
                               << "";
    QTest::newRow("empty") << ""
                           << "";
  }

  void titleFromProgramFileName() {
    QFETCH(QString, fileName);
    QFETCH(QString, title);
    QCOMPARE(ApplicationTitle(fileName), title);
  }
};

QTEST_APPLESS_MAIN(ApplicationTitleTest)
#include "application_title_test.moc"
