// The printed chart's table on a portrait page: the columns it leaves out or shortens, and
// the reach marks and legend that explain them.
#include "chart/wall_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "chart/chart_builder.h"
#include "chart/thread_list.h"
#include "tests/support/fake_window.h"

namespace kestrova::chart {
namespace {

// The example machine's lathe and banjo; 0.19 mm (16BA) is out of its reach at 1 %.
Geometry ExampleGeometry() {
  Geometry geometry;
  geometry.module = 1.5;
  geometry.studToLeadscrew = 110;
  geometry.reachMin = 50;
  geometry.reachMax = 130;
  geometry.studKeepOut = 12;
  geometry.leadscrewKeepOut = 14;
  geometry.largestGear = 127;
  return geometry;
}

WallChart Made(const char* threads, std::size_t alternatives, bool withGeometry, bool allTrains,
               int pairs = kDefaultPairs) {
  testing::FakeWindow window;
  window.SetGears({"20", "24", "30", "32", "36", "40", "44", "48", "50", "52", "56", "60", "64",
                   "72", "80", "127"});
  const Lathe lathe = ReadLathe(window.entries, '.');
  const std::optional<Geometry> geometry =
      withGeometry ? std::optional(ExampleGeometry()) : std::nullopt;
  const ChartOptions options{
      .alternatives = alternatives, .geometry = geometry, .allTrains = allTrains, .pairs = pairs};
  return MakeWallChart({lathe, BuildChart(lathe, MergeRows(ParseThreadList(threads)), options),
                        alternatives, "2026-12-16", ',', geometry, "lathe.toml"});
}

bool HasColumn(const WallChart& chart, const std::string& header) {
  return std::find(chart.header.begin(), chart.header.end(), header) != chart.header.end();
}

TEST(WallChart, LeavesOutTheColumnsThatSayTheSameOnEveryLine) {
  struct Case {
    const char* name;
    std::size_t alternatives;
    bool geometry;
    bool allTrains;
    std::vector<const char*> shown;
    std::vector<const char*> leftOut;
  };
  const Case cases[] = {
      {"no alternatives, no geometry",
       0,
       false,
       false,
       {"Thread", "Stud", "Middle", "Lead\nscrew", "Cuts", "Threads"},
       {"#", "SM", "Fits", "A", "Reach"}},
      {"alternatives rank their trains", 2, false, false, {"#"}, {"SM"}},
      {"every set-up shown fits", 0, true, false, {"SM", "ML"}, {"#", "Fits", "SM mm"}},
      {"set-ups that do not fit", 0, true, true, {"SM", "ML", "Fits"}, {"#"}},
  };
  for (const Case& test : cases) {
    const WallChart chart =
        Made("metric-coarse,unc", test.alternatives, test.geometry, test.allTrains);
    for (const char* header : test.shown)
      EXPECT_TRUE(HasColumn(chart, header)) << test.name << ": " << header;
    for (const char* header : test.leftOut)
      EXPECT_FALSE(HasColumn(chart, header)) << test.name << ": " << header;
    EXPECT_EQ(chart.header.back(), "Threads") << test.name;
    EXPECT_EQ(chart.header[chart.drawingColumn], "") << test.name;
    for (const WallChartRow& row : chart.rows) ASSERT_EQ(row.cells.size(), chart.header.size());
  }
}

std::size_t ColumnOf(const WallChart& chart, const std::string& header) {
  return static_cast<std::size_t>(std::find(chart.header.begin(), chart.header.end(), header) -
                                  chart.header.begin());
}

// The pitch a set-up read off the chart cuts from the 8 TPI leadscrew: the stud gear
// drives the middle stud's gear on the stud side, the other drives the leadscrew gear; a
// simple train's idler, in brackets, changes nothing.
double PitchFromColumns(const std::string& stud, const std::string& middle,
                        const std::string& leadscrew) {
  double ratio = std::stod(stud) / std::stod(leadscrew);
  if (middle.front() != '(') {
    const std::size_t slash = middle.find('/');
    ratio *= std::stod(middle.substr(slash + 1)) / std::stod(middle.substr(0, slash));
  }
  return ratio * 25.4 / 8;
}

// The set-up as it goes on the shafts, one line per train, in the larger type with the
// thread; the gears read off a line cut the row's thread within the maximum error.
TEST(WallChart, GivesEachShaftsGearsInItsOwnColumn) {
  const WallChart chart = Made("0.5mm,1.5mm,10tpi,20tpi", 1, true, false);
  const std::size_t thread = ColumnOf(chart, "Thread");
  const std::size_t stud = ColumnOf(chart, "Stud");
  const std::size_t middle = ColumnOf(chart, "Middle");
  const std::size_t leadscrew = ColumnOf(chart, "Lead\nscrew");
  for (const std::size_t column : {thread, stud, middle, leadscrew}) {
    ASSERT_LT(column, chart.header.size());
    EXPECT_TRUE(chart.large[column]) << chart.header[column];
  }
  EXPECT_FALSE(chart.large[ColumnOf(chart, "Cuts")]);
  std::size_t simple = 0;
  ASSERT_EQ(chart.rows.size(), 4u);
  for (std::size_t row = 0; row < chart.rows.size(); ++row) {
    const auto& cells = chart.rows[row].cells;
    ASSERT_EQ(cells[thread].size(), 1u);
    // "0,5 mm" or "10 TPI", in the chart's decimal comma.
    std::string label = cells[thread][0];
    std::replace(label.begin(), label.end(), ',', '.');
    const double number = std::stod(label);
    const double wanted = label.ends_with(" mm") ? number : 25.4 / number;
    ASSERT_EQ(cells[stud].size(), 2u) << cells[thread][0];
    for (std::size_t n = 0; n < 2; ++n) {
      const double pitch = PitchFromColumns(cells[stud][n], cells[middle][n], cells[leadscrew][n]);
      EXPECT_NEAR(pitch / wanted, 1, 0.01) << cells[thread][0] << " line " << n;
      simple += cells[middle][n].front() == '(' ? 1 : 0;
    }
  }
  // 10 TPI and 20 TPI from 8 TPI take a simple train.
  EXPECT_GE(simple, 1u);
}

// The codes of the rules the chart's set-ups break, without their gears.
std::set<std::string> BrokenRuleCodes(const WallChart& chart) {
  std::set<std::string> codes;
  const std::size_t fits = ColumnOf(chart, "Fits");
  if (fits >= chart.header.size()) return codes;
  for (const WallChartRow& row : chart.rows) {
    for (const std::string& code : row.cells[fits]) {
      EXPECT_LE(code.size(), 7u) << code;
      if (code != "yes" && !code.empty()) codes.insert(code.substr(0, code.find(' ')));
    }
  }
  return codes;
}

// A set-up that breaks a rule says which in a few letters and the gear; the legend
// spells out each code the chart uses, and no other. Three pairs on two middle studs have
// codes of their own beside the two-pair ones.
TEST(WallChart, GivesABrokenRuleAsAShortCodeTheLegendSpellsOut) {
  for (const int pairs : {2, 3}) {
    SCOPED_TRACE(pairs);
    const WallChart chart = Made("metric-coarse,unc", 0, true, true, pairs);
    const std::set<std::string> codes = BrokenRuleCodes(chart);
    ASSERT_FALSE(codes.empty());
    for (const std::string& code : codes) {
      const bool bare = code == "BR" || code == "NM" || code == "NC";
      EXPECT_NE(chart.legend.find(code + (bare ? ": " : " n: ")), std::string::npos) << code;
    }
    EXPECT_EQ(chart.legend.find("NI:"), std::string::npos);
    const bool twoStudCodes = std::any_of(codes.begin(), codes.end(), [](const std::string& code) {
      return code == "GxS" || code == "GxL" || code == "GtG" || code == "NC";
    });
    EXPECT_EQ(twoStudCodes, pairs == 3);
    EXPECT_EQ(HasColumn(chart, "MM2"), pairs == 3);
    // The second middle stud's places, which the Changes column names, are spelled out.
    EXPECT_EQ(chart.legend.find("M2i middle2-in, M2o middle2-out") != std::string::npos,
              pairs == 3);
    EXPECT_EQ(chart.legend.find("a second middle stud's gears") != std::string::npos, pairs == 3);
  }
}

// A multi-start row's lead and indexing in the legend's short words, saying what the
// other charts say at length.
TEST(WallChart, ShortensTheLeadAndIndexingOfSeveralStarts) {
  const WallChart chart = Made("Tr16x8(P4),M10", 1, false, false);
  const std::size_t lead = ColumnOf(chart, "Lead");
  const std::size_t indexing = ColumnOf(chart, "Indexing");
  ASSERT_LT(indexing, chart.header.size());
  ASSERT_EQ(chart.rows.size(), 2u);
  // M10's 1.5 mm before Tr16x8(P4)'s 4 mm.
  EXPECT_EQ(chart.rows[0].cells[lead], std::vector<std::string>{""});
  EXPECT_EQ(chart.rows[1].cells[lead], std::vector<std::string>{"8 mm ×2"});
  const std::vector<std::string>& ways = chart.rows[1].cells[indexing];
  ASSERT_EQ(ways.size(), 2u);
  for (const std::string& way : ways) {
    EXPECT_TRUE(way.starts_with("stud ") ? way.ends_with("T") : way == "comp. 4 mm") << way;
  }
  EXPECT_NE(chart.legend.find("Lead: of the thread, ×N starts."), std::string::npos);
}

TEST(WallChart, CentreDistancesToATenthInTheChartsDecimalSeparator) {
  const WallChart chart = Made("1.5mm", 0, true, false);
  const auto sm = std::find(chart.header.begin(), chart.header.end(), "SM") - chart.header.begin();
  ASSERT_EQ(chart.rows.size(), 1u);
  // The set-up's |SM| is 35 modules, 52.5 mm; its |ML| (127 + 24) / 2 modules, 113.25 mm,
  // which a tenth rounds to 113.2 (113.25 is exact in binary, and ties go to even).
  EXPECT_EQ(chart.rows[0].cells[static_cast<std::size_t>(sm)], std::vector<std::string>{"52,5"});
  EXPECT_EQ(chart.rows[0].cells[static_cast<std::size_t>(sm) + 1],
            std::vector<std::string>{"113,2"});
}

TEST(WallChart, MarksARowOutOfReachShortAndSaysWhatTheMarkMeans) {
  const WallChart chart = Made("0.19mm,1.5mm", 0, true, false);
  ASSERT_EQ(chart.rows.size(), 2u);
  EXPECT_EQ(chart.header[chart.reachColumn], "Reach");
  EXPECT_EQ(chart.rows[0].cells[chart.reachColumn], std::vector<std::string>{"out"});
  EXPECT_EQ(chart.rows[0].outOfReach, std::vector<bool>{true});
  EXPECT_EQ(chart.rows[1].outOfReach, std::vector<bool>{false});
  EXPECT_NE(chart.legend.find("Reach: out, no train within the error."), std::string::npos);
  EXPECT_NE(chart.legend.find("SM, ML: centre distances"), std::string::npos);
  EXPECT_EQ(chart.legend.find("shafts in a line"), std::string::npos);
}

}  // namespace
}  // namespace kestrova::chart
