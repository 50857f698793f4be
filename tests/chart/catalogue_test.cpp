// The built-in thread sets against the published standards, and the lists that name them.
#include <gtest/gtest.h>

#include <string>

#include "chart/chart_rows.h"
#include "chart/thread_catalogue.h"
#include "chart/thread_list.h"

namespace kestrova::chart {
namespace {

struct SpotCheck {
  std::string set;
  std::string name;
  std::string pitch;
};

class Catalogue : public ::testing::TestWithParam<SpotCheck> {};

TEST_P(Catalogue, HoldsThePublishedPitch) {
  const ThreadSet* set = FindThreadSet(GetParam().set);
  ASSERT_NE(set, nullptr);
  const auto found = std::find_if(set->threads.begin(), set->threads.end(), [](const auto& thread) {
    return thread.name == GetParam().name;
  });
  ASSERT_NE(found, set->threads.end()) << GetParam().name;
  EXPECT_EQ(found->pitch, GetParam().pitch);
}

INSTANTIATE_TEST_SUITE_P(
    SpotChecks, Catalogue,
    ::testing::Values(SpotCheck{"metric-coarse", "M6", "1"},
                      SpotCheck{"metric-coarse", "M10", "1.5"},
                      SpotCheck{"metric-coarse", "M24", "3"}, SpotCheck{"unc", "1/4 UNC", "20"},
                      SpotCheck{"unc", "1/2 UNC", "13"}, SpotCheck{"unc", "1 UNC", "8"},
                      SpotCheck{"unf", "1/4 UNF", "28"}, SpotCheck{"unf", "1/2 UNF", "20"},
                      SpotCheck{"bsw", "1/4 BSW", "20"}, SpotCheck{"bsw", "1/2 BSW", "12"},
                      SpotCheck{"bsf", "1/4 BSF", "26"}, SpotCheck{"bsp", "G1/4", "19"},
                      SpotCheck{"bsp", "G1/2", "14"}, SpotCheck{"bsp", "G1", "11"},
                      SpotCheck{"ba", "0 BA", "1"}, SpotCheck{"ba", "2 BA", "0.81"},
                      SpotCheck{"me", "ME 32", "32"}, SpotCheck{"me", "ME 40", "40"},
                      SpotCheck{"metric-fine", "M12x1.5", "1.5"},
                      SpotCheck{"metric-coarse", "M64", "6"}, SpotCheck{"ba", "16 BA", "0.19"}));

TEST(Catalogue, SetsSpanTheirStandardRanges) {
  const auto names = [](std::string_view setName) {
    std::vector<std::string_view> list;
    for (const auto& thread : FindThreadSet(setName)->threads) list.push_back(thread.name);
    return list;
  };
  EXPECT_EQ(names("metric-coarse").front(), "M1");
  EXPECT_EQ(names("metric-coarse").back(), "M64");
  EXPECT_EQ(names("metric-fine").front(), "M8x1");
  EXPECT_EQ(names("metric-fine").back(), "M64x4");
  EXPECT_EQ(names("ba").size(), 17u);
  EXPECT_EQ(FindThreadSet("whitworth"), nullptr);
}

// Rows merge every thread of one pitch and keep the chart's order.
TEST(ChartRows, MergeByPitchInChartOrder) {
  const auto rows = MergeRows(ParseThreadList("unc,bsw,metric-coarse,metric-fine,1.50mm,20tpi"));
  const auto row = [&rows](PitchUnit unit, const std::string& pitch) {
    return *std::find_if(rows.begin(), rows.end(),
                         [&](const ChartRow& r) { return r.unit == unit && r.pitch == pitch; });
  };
  EXPECT_EQ(row(PitchUnit::kMillimetre, "1.5").names,
            (std::vector<std::string>{"M10", "M12x1.5", "M14x1.5", "M16x1.5", "M18x1.5", "M20x1.5",
                                      "M22x1.5"}));
  EXPECT_EQ(row(PitchUnit::kThreadsPerInch, "20").names,
            (std::vector<std::string>{"1/4 UNC", "1/4 BSW"}));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front().pitch, "0.25");
  EXPECT_EQ(rows.back().pitch, "2.5");  // 6 BSW, the coarsest inch thread
  for (std::size_t n = 1; n < rows.size(); ++n) {
    const ChartRow& a = rows[n - 1];
    const ChartRow& b = rows[n];
    if (a.unit == b.unit) {
      // Metric rows by increasing pitch, inch rows by decreasing TPI: both by falling TPI.
      EXPECT_GT(a.wantedTpi, b.wantedTpi) << a.pitch << " then " << b.pitch;
    } else {
      EXPECT_EQ(a.unit, PitchUnit::kMillimetre);
    }
  }
}

struct ListCase {
  std::string list;
  std::vector<std::string> pitches;  // unit letter then pitch: "m1.25", "t11.5"
};

class ThreadListItems : public ::testing::TestWithParam<ListCase> {};

TEST_P(ThreadListItems, ReadTheThreads) {
  std::vector<std::string> pitches;
  for (const WantedThread& thread : ParseThreadList(GetParam().list)) {
    pitches.push_back((thread.unit == PitchUnit::kMillimetre ? "m" : "t") + thread.pitch);
  }
  EXPECT_EQ(pitches, GetParam().pitches);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ThreadListItems,
    ::testing::Values(ListCase{"1.25mm", {"m1.25"}}, ListCase{"11.5tpi", {"t11.5"}},
                      ListCase{"0.50mm,.5mm,007tpi", {"m0.5", "m0.5", "t7"}},
                      ListCase{"tpi:8-11", {"t8", "t9", "t10", "t11"}},
                      ListCase{"mm:0.5-1:0.25", {"m0.5", "m0.75", "m1"}},
                      // The step need not divide the span; TO is the last pitch allowed.
                      ListCase{"mm:1-2:0.3", {"m1", "m1.3", "m1.6", "m1.9"}},
                      ListCase{"me", {"t32", "t40"}}));

TEST(ThreadList, RejectsMalformedItems) {
  for (const char* list :
       {"", "unc,", "UNC", "m10", "1,5mm", "1.2.3mm", "0mm", "-1mm", "1e3tpi", "tpi:8", "tpi:11-8",
        "tpi:8.5-10", "tpi:1-20000", "mm:0.5-1", "mm:1-0.5:0.1", "mm:0.5-1:0", "mm:0.001-100:0.001",
        "1.25 mm", "mm:1-2:0.000000000000001"}) {
    EXPECT_THROW(ParseThreadList(list), ThreadListError) << list;
  }
}

}  // namespace
}  // namespace kestrova::chart
