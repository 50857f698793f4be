#include "ui/texts.h"

#include <QTest>
#include <array>
#include <span>
#include <string_view>

namespace {

struct Expected {
  std::string_view text;
  int length;
};

// The explanations as the user reads them, each line with its count of characters as a
// check on the spaces.
constexpr Expected kHelp[] = {
    {"Data for inch threads must be entered as TPI (turns per inch).", 62},
    {"Data for Metric threads must be entered in mm pitch.", 52},
    {"All boxes must be filled except tick and button boxes, enter 0 for gears not used.", 82},
    {"Double click max error % for an explanation of allowable pitch error.", 69},
    {"Double click on Kludge factor too see an explanation of kludge factor.", 70},
    {"You can calculate TPI or Metric threads from either type of leadscrew.", 70},
    {"Simple geartrains have driver on primary shaft and driven on leadscew,", 70},
    {"with idler gears in between.", 28},
    {" ", 1},
    {"To print results highlight & right click to copy then paste to another application.", 83},
    {" ", 1},
    {"Open the file GEARTRAIN.BMP to see a typical geartrain layout,", 62},
};

constexpr Expected kKludgeFactor[] = {
    {"On most lathes this factor will be 1, only enter an adjustment (kludge factor)", 78},
    {"if your first driver gear does not run at spindle speed.", 56},
    {"Kludge factor = Spindle speed / first driver gear speed", 55},
    {"or KF = Actual TPI produced / TPI calculated by programme", 57},
};

constexpr Expected kMaxError[] = {
    {"The max error % is the allowable pitch error that you choose.", 61},
    {"If you do not have a perfect match acceptable threads may be produced by", 72},
    {"accepting a small pitch error. Avoid an error of greater than 2% however this", 77},
    {"is dependant on the length of the nut and the clearance of the thread.", 70},
    {"A short nut is unlikely to cause a problem where a long close fitting nut is sure to.", 85},
    {"", 0},
    {"Example: Turn a rod with a pitch error of 1% to fit a 10mm long nut of perfect pitch", 84},
    {"The thread side clearance required is 10 X 1/100 = 0.1mm", 56},
};

QString Shown(std::string_view line) {
  return QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
}

}  // namespace

Q_DECLARE_METATYPE(std::span<const std::string_view>)
Q_DECLARE_METATYPE(std::span<const Expected>)

class TextsTest : public QObject {
  Q_OBJECT

 private slots:
  void fixedTextsReadLineByLine_data() {
    QTest::addColumn<std::span<const std::string_view>>("actual");
    QTest::addColumn<std::span<const Expected>>("expected");
    QTest::newRow("help") << std::span<const std::string_view>(kestrova::kHelpText)
                          << std::span<const Expected>(kHelp);
    QTest::newRow("kludge factor") << std::span<const std::string_view>(kestrova::kKludgeFactorText)
                                   << std::span<const Expected>(kKludgeFactor);
    QTest::newRow("max error") << std::span<const std::string_view>(kestrova::kMaxErrorText)
                               << std::span<const Expected>(kMaxError);
  }

  void fixedTextsReadLineByLine() {
    QFETCH(std::span<const std::string_view>, actual);
    QFETCH(std::span<const Expected>, expected);
    QCOMPARE(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
      QCOMPARE(Shown(expected[i].text).size(), expected[i].length);
      QCOMPARE(Shown(actual[i]), Shown(expected[i].text));
    }
  }

  // The addresses come with the build; only the lead-in words and separators are fixed.
  void aboutFramesTheMakersAddresses() {
    const auto& about = kestrova::kAboutText;
    QCOMPARE(Shown(about[0]), QStringLiteral("Kestrova screw-cutting gear calculator"));
    QCOMPARE(Shown(about[0]).size(), 38);
    for (std::size_t separator : {1, 3, 5}) {
      QCOMPARE(Shown(about[separator]), QStringLiteral(" "));
    }
    const std::string_view contact = "For further information or assistance contact ";
    const std::string_view download = "For revised versions download from ";
    QCOMPARE(Shown(contact).size(), 46);
    QCOMPARE(Shown(download).size(), 35);
    QVERIFY(about[2].starts_with(contact) && about[2].size() > contact.size());
    QVERIFY(about[4].starts_with(download) && about[4].size() > download.size());
    QVERIFY(!about[2].ends_with(' ') && !about[4].ends_with(' '));
  }
};

QTEST_APPLESS_MAIN(TextsTest)
#include "texts_test.moc"
