// The built-in thread sets against the published standards, and the lists that name them.
#include <gtest/gtest.h>

#include <string>

#include "chart/chart_rows.h"
#include "chart/thread_catalogue.h"
#include "chart/thread_designation.h"
#include "chart/thread_list.h"

namespace kestrova::chart {
namespace {

struct SpotCheck {
  std::string set;
  std::string name;
  std::string pitch;
  double diameter;
};

class Catalogue : public ::testing::TestWithParam<SpotCheck> {};

TEST_P(Catalogue, HoldsThePublishedPitchAndDiameter) {
  const ThreadSet* set = FindThreadSet(GetParam().set);
  ASSERT_NE(set, nullptr);
  const auto found = std::find_if(set->threads.begin(), set->threads.end(), [](const auto& thread) {
    return thread.name == GetParam().name;
  });
  ASSERT_NE(found, set->threads.end()) << GetParam().name;
  EXPECT_EQ(found->pitch, GetParam().pitch);
  EXPECT_NEAR(found->diameter, GetParam().diameter, 5e-4) << GetParam().name;
}

// Inch sets give their diameters in inches, metric sets (BA among them) in mm.
INSTANTIATE_TEST_SUITE_P(
    SpotChecks, Catalogue,
    ::testing::Values(
        SpotCheck{"metric-coarse", "M6", "1", 6}, SpotCheck{"metric-coarse", "M10", "1.5", 10},
        SpotCheck{"metric-coarse", "M24", "3", 24}, SpotCheck{"metric-coarse", "M68", "6", 68},
        SpotCheck{"metric-fine", "M12x1.5", "1.5", 12}, SpotCheck{"unc", "#1-64 UNC", "64", 0.073},
        SpotCheck{"unc", "#10-24 UNC", "24", 0.190}, SpotCheck{"unc", "1/4-20 UNC", "20", 0.25},
        SpotCheck{"unc", "1/2-13 UNC", "13", 0.5}, SpotCheck{"unc", "1-8 UNC", "8", 1},
        SpotCheck{"unc", "2-4.5 UNC", "4.5", 2}, SpotCheck{"unf", "#0-80 UNF", "80", 0.060},
        SpotCheck{"unf", "1/4-28 UNF", "28", 0.25}, SpotCheck{"unf", "1/2-20 UNF", "20", 0.5},
        SpotCheck{"unef", "#12-32 UNEF", "32", 0.216},
        SpotCheck{"unef", "5/8-24 UNEF", "24", 0.625},
        SpotCheck{"unef", "1 11/16-18 UNEF", "18", 1.6875}, SpotCheck{"bsw", "1/4 BSW", "20", 0.25},
        SpotCheck{"bsw", "1/2 BSW", "12", 0.5}, SpotCheck{"bsw", "1 3/8 BSW", "6", 1.375},
        SpotCheck{"bsw", "1 5/8 BSW", "5", 1.625}, SpotCheck{"bsw", "1 7/8 BSW", "4.5", 1.875},
        SpotCheck{"bsf", "1/4 BSF", "26", 0.25}, SpotCheck{"bsp", "G1/4", "19", 0.518},
        SpotCheck{"bsp", "G1/2", "14", 0.825}, SpotCheck{"bsp", "G1", "11", 1.309},
        SpotCheck{"bspt", "R1/2", "14", 0.825}, SpotCheck{"npt", "1/8-27 NPT", "27", 0.405},
        SpotCheck{"npt", "1-11.5 NPT", "11.5", 1.315}, SpotCheck{"npt", "2 1/2-8 NPT", "8", 2.875},
        SpotCheck{"ba", "0BA", "1", 6}, SpotCheck{"ba", "2BA", "0.81", 4.7},
        SpotCheck{"ba", "16BA", "0.19", 0.79}, SpotCheck{"me", "1/4-40 ME", "40", 0.25},
        SpotCheck{"me", "3/8-32 ME", "32", 0.375}, SpotCheck{"cycle", "3/8-26 BSC", "26", 0.375},
        SpotCheck{"cycle", "1 3/8-24 BSC", "24", 1.370}, SpotCheck{"tr", "Tr8x1.5", "1.5", 8},
        SpotCheck{"tr", "Tr20x4", "4", 20}, SpotCheck{"tr", "Tr100x12", "12", 100},
        SpotCheck{"acme", "1/2-10 ACME", "10", 0.5}, SpotCheck{"acme", "1-5 ACME", "5", 1},
        SpotCheck{"acme", "3-2 ACME", "2", 3}));

TEST(Catalogue, SetsSpanTheirStandardRanges) {
  const auto names = [](std::string_view setName) {
    std::vector<std::string_view> list;
    for (const auto& thread : FindThreadSet(setName)->threads) list.push_back(thread.name);
    return list;
  };
  EXPECT_EQ(names("metric-coarse").front(), "M1");
  EXPECT_EQ(names("metric-coarse").back(), "M68");
  EXPECT_EQ(names("metric-fine").front(), "M8x1");
  EXPECT_EQ(names("metric-fine").back(), "M64x4");
  EXPECT_EQ(names("ba").size(), 17u);
  EXPECT_EQ(names("bsw").size(), 37u);
  EXPECT_EQ(FindThreadSet("whitworth"), nullptr);
}

// Every set names each of its threads once, all of one family, and a Unified numbered size
// has the diameter 0.060 + 0.013 N in.
TEST(Catalogue, EveryThreadIsWellFormed) {
  for (const ThreadSet& set : BuiltInThreadSets()) {
    for (const CatalogueThread& thread : set.threads) {
      EXPECT_GT(thread.diameter, 0) << thread.name;
      EXPECT_EQ(ReadDesignation(thread.name).matches.size(), 1u) << thread.name;
      if (thread.name.starts_with("#")) {
        const int number = std::stoi(std::string(thread.name.substr(1)));
        EXPECT_DOUBLE_EQ(thread.diameter, 0.060 + 0.013 * number) << thread.name;
      }
    }
  }
}

struct FamilyCase {
  std::string set;
  ThreadFamily family;
  double angle;
};

class ThreadFamilies : public ::testing::TestWithParam<FamilyCase> {};

TEST_P(ThreadFamilies, GiveTheFlankAngle) {
  const ThreadSet* set = FindThreadSet(GetParam().set);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->family, GetParam().family);
  EXPECT_EQ(ThreadAngleDegrees(set->family), GetParam().angle);
}

INSTANTIATE_TEST_SUITE_P(
    Sets, ThreadFamilies,
    ::testing::Values(FamilyCase{"metric-fine", ThreadFamily::kIsoMetric, 60},
                      FamilyCase{"unef", ThreadFamily::kUnified, 60},
                      FamilyCase{"bsf", ThreadFamily::kWhitworth, 55},
                      FamilyCase{"bsp", ThreadFamily::kPipeParallel, 55},
                      FamilyCase{"bspt", ThreadFamily::kPipeTaper, 55},
                      FamilyCase{"ba", ThreadFamily::kBritishAssociation, 47.5},
                      FamilyCase{"me", ThreadFamily::kModelEngineer, 55},
                      FamilyCase{"cycle", ThreadFamily::kCycle, 60},
                      FamilyCase{"tr", ThreadFamily::kTrapezoidal, 30},
                      FamilyCase{"acme", ThreadFamily::kAcme, 29},
                      FamilyCase{"npt", ThreadFamily::kNationalPipeTaper, 60}));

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
            (std::vector<std::string>{"1/4-20 UNC", "1/4 BSW"}));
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
                      // The next pitch would lie beyond the 64-bit range.
                      ListCase{"mm:922337203685477-922337203685477:0.5808", {"m922337203685477"}},
                      ListCase{"ME",
                               {"t40", "t40", "t40", "t40", "t40", "t40", "t40", "t40", "t32",
                                "t32", "t32", "t32", "t32"}}));

struct RejectCase {
  std::string list;
  std::string message;
};

class ThreadListRejects : public ::testing::TestWithParam<RejectCase> {};

// The message names the item whole, as typed, and how to write it.
TEST_P(ThreadListRejects, NameTheItemWhole) {
  try {
    ParseThreadList(GetParam().list);
    ADD_FAILURE() << GetParam().list << " was read";
  } catch (const ThreadListError& error) {
    EXPECT_EQ(error.reason, GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ThreadListRejects,
    ::testing::Values(
        RejectCase{"unc,whitworth",
                   "cannot read thread 'whitworth': write a set name (unc), a designation (M8, "
                   "1/4-20), a pitch with its unit (1.25mm, 11.5tpi) or a range (tpi:8-40)"},
        RejectCase{"M10,1,25mm",
                   "cannot read thread '1,25mm': \",\" separates the items; write 1.25mm, or "
                   "separate the items with \";\" (1,25mm;M10)"},
        RejectCase{"1,25mm;1.2.3 mm",
                   "malformed thread '1.2.3 mm': expected a number such as 1.25"},
        RejectCase{"unc,unf;M10",
                   "cannot read thread 'unc,unf': write a set name (unc), a designation (M8, "
                   "1/4-20), a pitch with its unit (1.25mm, 11.5tpi) or a range (tpi:8-40)"},
        RejectCase{"M10;;M12", "empty item in the thread list"}));

TEST(ThreadList, RejectsMalformedItems) {
  for (const char* list :
       {"", "unc,", "M11", "1,5mm", "1.2.3mm", "0mm", "-1mm", "1e3tpi", "tpi:8", "tpi:11-8",
        "tpi:8.5-10", "tpi:1-20000", "mm:0.5-1", "mm:1-0.5:0.1", "mm:0.5-1:0", "mm:0.001-100:0.001",
        "mm:1-2:0.000000000000001", "1/4", "M8x", "1/4-19", "1,5", " , ",
        // The cap holds for the whole list, not each range.
        "tpi:1-6000,tpi:1-6000", "tpi:1-10000,1tpi"}) {
    EXPECT_THROW(ParseThreadList(list), ThreadListError) << list;
  }
}

}  // namespace
}  // namespace kestrova::chart
