// The set-up view: drawn offscreen for a set-up that fits, one that does not and one
// without geometry; saved as SVG or PNG whole or not at all; printed and saved from its
// context menu.
#include "ui/lathe/set_up_view.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

#include "calc/two_stud_fit.h"

Q_DECLARE_METATYPE(kestrova::chart::SetUpPicture)

namespace kestrova::lathe {

namespace {

// doc/examples/lathe.toml's geometry.
const Geometry kExampleLathe{1.5, 110, 50, 130, 12, 14, 127};

chart::SetUpPicture OnLathe(const ShaftSetup& setup) {
  return chart::PlacedPicture(setup, CheckFit(setup, kExampleLathe), kExampleLathe);
}

// How many of the image's pixels have this colour, give or take antialiasing.
int Pixels(const QImage& image, const QColor& colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
              std::abs(pixel.blue() - colour.blue()) <
          12) {
        ++count;
      }
    }
  }
  return count;
}

}  // namespace

class SetUpViewTest : public QObject {
  Q_OBJECT

 private slots:
  void drawsEachKindOfSetUp_data() {
    QTest::addColumn<chart::SetUpPicture>("picture");
    QTest::addColumn<bool>("outlined");
    QTest::newRow("fits") << OnLathe({20, 44, 32, 0, 80}) << false;
    // The 80 on the middle stud hits the stud.
    QTest::newRow("does not fit") << OnLathe({20, 24, 80, 0, 44}) << true;
    QTest::newRow("no geometry") << chart::SetUpPicture{{20, 0, 0, 0, 60}, std::nullopt, 0}
                                 << false;
    QTest::newRow("three pairs") << chart::PlacedPicture(
                                        FitTwoStuds({20, 40, 30, 50, 25, 60}, kExampleLathe),
                                        kExampleLathe)
                                 << false;
    // The 130 is larger than the lathe takes.
    QTest::newRow("three pairs, does not fit")
        << chart::PlacedPicture(FitTwoStuds({20, 130, 30, 50, 25, 60}, kExampleLathe),
                                kExampleLathe)
        << true;
  }

  void drawsEachKindOfSetUp() {
    QFETCH(chart::SetUpPicture, picture);
    QFETCH(bool, outlined);
    SetUpView view;
    view.resize(480, 360);
    view.SetPicture(picture);
    const QImage image = view.grab().toImage();
    // Gears in the front plane's warm colour, over whatever lies behind them.
    int warm = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor pixel = image.pixelColor(x, y);
        if (pixel.red() - pixel.blue() > 50 && pixel.green() > 150) ++warm;
      }
    }
    QVERIFY(warm > 2000);
    QCOMPARE(Pixels(image, QColor(chart::kBrokenRuleStroke)) > 20, outlined);
  }

  // The idler named in the details takes the article of its number as spoken.
  void detailsNameTheIdlerWithItsArticle() {
    QVERIFY(SetUpDetails({20, 0, 0, 18, 60}, std::nullopt).contains("an 18-tooth idler"));
    QVERIFY(SetUpDetails({20, 0, 0, 80, 60}, std::nullopt).contains("an 80-tooth idler"));
    QVERIFY(SetUpDetails({20, 0, 0, 24, 60}, std::nullopt).contains("a 24-tooth idler"));
  }

  void savesSvgAndPngWhole() {
    QTemporaryDir folder;
    SetUpView view;
    view.SetPicture(OnLathe({20, 24, 80, 0, 44}));

    const QString svg = folder.filePath(QStringLiteral("set-up.svg"));
    QCOMPARE(view.SaveTo(svg), QString());
    QFile svgFile(svg);
    QVERIFY(svgFile.open(QIODevice::ReadOnly));
    const QByteArray text = svgFile.readAll();
    QVERIFY(text.startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    QVERIFY(text.contains(">Mo 80</text>"));
    QVERIFY(text.contains(chart::kBrokenRuleStroke));

    const QString png = folder.filePath(QStringLiteral("set-up.png"));
    QCOMPARE(view.SaveTo(png), QString());
    const QImage image(png);
    QCOMPARE(image.size(), QSize(1200, 900));
    QVERIFY(Pixels(image, QColor(chart::kBrokenRuleStroke)) > 100);

    // A folder that is not there: a message naming why, and no file.
    const QString nowhere = folder.filePath(QStringLiteral("missing/set-up.png"));
    QVERIFY(!view.SaveTo(nowhere).isEmpty());
    QVERIFY(!QFile::exists(nowhere));
    QVERIFY(!SetUpView().SaveTo(folder.filePath(QStringLiteral("none.svg"))).isEmpty());
  }

  void printsAndSavesFromItsMenu() {
    SetUpView view;
    QStringList names;
    for (const QAction* action : view.actions()) {
      names << action->text();
      QVERIFY(!action->isEnabled());
    }
    QCOMPARE(names,
             (QStringList{QStringLiteral("Print Set-up…"), QStringLiteral("Save Set-up as SVG…"),
                          QStringLiteral("Save Set-up as PNG…")}));
    QCOMPARE(view.contextMenuPolicy(), Qt::ActionsContextMenu);
    view.SetPicture(OnLathe({20, 44, 32, 0, 80}));
    for (const QAction* action : view.actions()) QVERIFY(action->isEnabled());
  }
};

}  // namespace kestrova::lathe

QTEST_MAIN(kestrova::lathe::SetUpViewTest)
#include "set_up_view_test.moc"
