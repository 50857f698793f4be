// The printed chart's table on a portrait page: the columns it leaves out or shortens, and
// the reach marks and legend that explain them.
#include "chart/wall_chart.h"

#include <gtest/gtest.h>

#include <algorithm>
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

WallChart Made(const char* threads, std::size_t alternatives, bool withGeometry, bool allTrains) {
  testing::FakeWindow window;
  window.SetGears({"20", "24", "30", "32", "36", "40", "44", "48", "50", "52", "56", "60", "64",
                   "72", "80", "127"});
  const Lathe lathe = ReadLathe(window.entries, '.');
  const std::optional<Geometry> geometry =
      withGeometry ? std::optional(ExampleGeometry()) : std::nullopt;
  const ChartOptions options{
      .alternatives = alternatives, .geometry = geometry, .allTrains = allTrains};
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
       {"Thread", "A", "Cuts"},
       {"#", "SM", "Fits"}},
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
    for (const WallChartRow& row : chart.rows) ASSERT_EQ(row.cells.size(), chart.header.size());
  }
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
