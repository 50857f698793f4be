/*
 * Runs the harness as a child process for each scripted action and checks how it ended.
 */
#include <QProcess>
#include <QTest>

class ExitTest : public QObject {
  Q_OBJECT

 private slots:
  void endsWithExitCodeZero_data() {
    QTest::addColumn<QString>("action");
    QTest::newRow("Press to stop") << "stop";
    QTest::newRow("window closed") << "close";
  }

  void endsWithExitCodeZero() {
    QFETCH(QString, action);
    QProcess program;
    program.start(QStringLiteral(KESTROVA_EXIT_HARNESS), {action});
    // False after 20 seconds or if the harness cannot start, so a hang fails here.
    QVERIFY(program.waitForFinished(20000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
  }
};

QTEST_GUILESS_MAIN(ExitTest)
#include "exit_test.moc"
