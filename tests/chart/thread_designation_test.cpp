// Threads as the shop writes them: the rows they give, the ones refused and why, and the
// tolerance a fine metric thread is judged by.
#include "chart/thread_designation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_rows.h"
#include "chart/thread_list.h"
#include "chart/train_tolerance.h"

namespace kestrova::chart {
namespace {

struct Accepted {
  std::string item;
  std::vector<std::string> names;  // the row's names: none for a bare pitch
  PitchUnit unit;
  std::string pitch;
};

class ShopDesignations : public ::testing::TestWithParam<Accepted> {};

TEST_P(ShopDesignations, GiveOneRowUnderTheCatalogueName) {
  const std::vector<ChartRow> rows = MergeRows(ParseThreadList(GetParam().item));
  ASSERT_EQ(rows.size(), 1u) << GetParam().item;
  EXPECT_EQ(rows[0].names, GetParam().names);
  EXPECT_EQ(rows[0].unit, GetParam().unit);
  EXPECT_EQ(rows[0].pitch, GetParam().pitch);
}

constexpr PitchUnit kMm = PitchUnit::kMillimetre;
constexpr PitchUnit kTpi = PitchUnit::kThreadsPerInch;

INSTANTIATE_TEST_SUITE_P(
    Forms, ShopDesignations,
    ::testing::Values(
        // The coarse pitch stated is the coarse thread, and shares its row.
        Accepted{"M12x1.75", {"M12"}, kMm, "1.75"}, Accepted{"m20X2.5", {"M20"}, kMm, "2.5"},
        Accepted{"M12x1.75,M12", {"M12"}, kMm, "1.75"},
        // Fine pitches of ISO 261 outside the metric-fine set, bracketed M30x3 among them.
        Accepted{"M14x1.25", {"M14x1.25"}, kMm, "1.25"},
        Accepted{"M6x0.75", {"M6x0.75"}, kMm, "0.75"}, Accepted{"M30x3", {"M30x3"}, kMm, "3"},
        Accepted{"M1x0.2", {"M1x0.2"}, kMm, "0.2"}, Accepted{"M68x1.5", {"M68x1.5"}, kMm, "1.5"},
        Accepted{"M12x1.50", {"M12x1.5"}, kMm, "1.5"},
        Accepted{"M12 x 1.25", {"M12x1.25"}, kMm, "1.25"},
        // A fine and a coarse thread of one pitch merge as any two names do.
        Accepted{"M14x1.25,M8", {"M14x1.25", "M8"}, kMm, "1.25"},
        // A number size without its series, with or without its "#".
        Accepted{"10-32", {"#10-32 UNF"}, kTpi, "32"},
        Accepted{"#10-32", {"#10-32 UNF"}, kTpi, "32"},
        Accepted{"10-24", {"#10-24 UNC"}, kTpi, "24"}, Accepted{"2-56", {"#2-56 UNC"}, kTpi, "56"},
        // A whole inch size keeps its own name ("1-8" is no number size).
        Accepted{"1-8", {"1-8 UNC"}, kTpi, "8"}, Accepted{"1/4-20", {"1/4-20 UNC"}, kTpi, "20"},
        // A size and its series, with or without the TPI, spaced or not.
        Accepted{"1/4 UNC", {"1/4-20 UNC"}, kTpi, "20"},
        Accepted{"1/4-20UNC", {"1/4-20 UNC"}, kTpi, "20"},
        Accepted{"1/4-20 unc", {"1/4-20 UNC"}, kTpi, "20"},
        Accepted{"1 1/4 UNF", {"1 1/4-12 UNF"}, kTpi, "12"},
        Accepted{"1/2-12 BSW", {"1/2 BSW"}, kTpi, "12"},
        Accepted{"1/2-12", {"1/2 BSW"}, kTpi, "12"},
        // A pitch with its unit apart.
        Accepted{"1 mm", {}, kMm, "1"}, Accepted{"1.25 MM", {}, kMm, "1.25"},
        Accepted{"8 tpi", {}, kTpi, "8"}));

struct Refused {
  std::string item;
  std::string message;
};

class RefusedDesignations : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedDesignations, NameTheItemAndWhatTheSizeHas) {
  try {
    ParseThreadList(GetParam().item);
    ADD_FAILURE() << GetParam().item << " was read";
  } catch (const ThreadListError& error) {
    EXPECT_EQ(error.reason, GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Messages, RefusedDesignations,
    ::testing::Values(
        Refused{"M12x1.3", "cannot read thread 'M12x1.3': M12 has pitches 1.75, 1.5, 1.25, 1"},
        Refused{"m30x2.5", "cannot read thread 'm30x2.5': M30 has pitches 3.5, 3, 2, 1.5, 1"},
        Refused{"M1x0.3", "cannot read thread 'M1x0.3': M1 has pitches 0.25, 0.2"},
        Refused{"M10;M12x1,3", "cannot read thread 'M12x1,3': M12 has pitches 1.75, 1.5, 1.25, 1"},
        Refused{"10-30", "cannot read thread '10-30': 10 has 24 tpi UNC, 32 UNF, 8 NPT"},
        Refused{"#10-30", "cannot read thread '#10-30': #10 has 24 tpi UNC, 32 UNF"},
        Refused{"1/4-19",
                "cannot read thread '1/4-19': 1/4 has 20 tpi UNC, 28 UNF, 32 UNEF, 20 BSW, 26 "
                "BSF, 18 NPT, 40 ME, 32 ME, 26 BSC, 16 ACME"},
        Refused{"1/4-19 UNC", "cannot read thread '1/4-19 UNC': 1/4 UNC has 20 tpi"},
        Refused{"1/2-13 bsw", "cannot read thread '1/2-13 bsw': 1/2 BSW has 12 tpi"},
        Refused{"1/4-20 ME", "cannot read thread '1/4-20 ME': 1/4 ME has 40, 32 tpi"},
        // A size the catalogue does not know, or a series without it, is no designation.
        Refused{"M13x1",
                "cannot read thread 'M13x1': write a set name (unc), a designation (M8, 1/4-20), "
                "a pitch with its unit (1.25mm, 11.5tpi) or a range (tpi:8-40)"},
        Refused{"5/32 UNC",
                "cannot read thread '5/32 UNC': write a set name (unc), a designation (M8, "
                "1/4-20), a pitch with its unit (1.25mm, 11.5tpi) or a range (tpi:8-40)"},
        Refused{"1.2.3 mm", "malformed thread '1.2.3 mm': expected a number such as 1.25"}));

// Each fine metric thread is judged by the tolerance of its own size: ISO 965-1 has a Td2
// and a normal length of engagement for every pitch ISO 261 lists.
TEST(FineMetricThreads, AreJudgedAtTheirSizesDiameter) {
  const ToleranceSettings settings;
  for (const CatalogueThread& thread : OtherMetricFineThreads()) {
    const ChartRow row = MergeRows(ParseThreadList(thread.name)).front();
    const std::vector<NamedTolerance> judged = RowTolerances(row, settings);
    ASSERT_EQ(judged.size(), 1u) << thread.name;
    EXPECT_EQ(judged[0].diameterMm, thread.diameter) << thread.name;
    EXPECT_GT(judged[0].pitchDiameterToleranceMm, 0) << thread.name;
    EXPECT_TRUE(judged[0].engagementMm) << thread.name;
  }
  // ISO 965-1 prints Td2 132 µm for 6g over 11.2 to 22.4 mm at 1.25 mm (M12x1.25: 11.160 to
  // 11.028), normal engagement up to 13 mm.
  const auto m14 = RowTolerances(MergeRows(ParseThreadList("M14x1.25")).front(), settings);
  ASSERT_EQ(m14.size(), 1u);
  EXPECT_DOUBLE_EQ(m14[0].pitchDiameterToleranceMm, 0.132);
  EXPECT_EQ(m14[0].engagementMm, 13);
}

// Every fine pitch is finer than its size's coarse one, and each name reads back as itself.
TEST(FineMetricThreads, AreFinerThanTheCoarseSizeAndReadBack) {
  const ThreadSet* coarse = FindThreadSet("metric-coarse");
  for (const CatalogueThread& thread : OtherMetricFineThreads()) {
    const auto size = std::find_if(coarse->threads.begin(), coarse->threads.end(),
                                   [&](const auto& c) { return c.diameter == thread.diameter; });
    ASSERT_NE(size, coarse->threads.end()) << thread.name;
    EXPECT_LT(EnteredPitch(std::string(thread.pitch)), EnteredPitch(std::string(size->pitch)))
        << thread.name;
    EXPECT_EQ(std::string(size->name) + "x" + std::string(thread.pitch), thread.name);
    const DesignationReading reading = ReadDesignation(thread.name);
    ASSERT_EQ(reading.matches.size(), 1u) << thread.name;
    EXPECT_EQ(reading.matches[0].thread, &thread);
  }
}

}  // namespace
}  // namespace kestrova::chart
