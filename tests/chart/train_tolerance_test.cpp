// Rows judged by the tolerance of their named threads, and the rule for trains within.
#include "chart/train_tolerance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_builder.h"
#include "chart/gear_suggestion.h"
#include "chart/row_reach.h"
#include "chart/thread_list.h"
#include "tests/support/brute_force_trains.h"
#include "tests/support/fake_window.h"

namespace kestrova::chart {
namespace {

ChartRow Row(PitchUnit unit, const std::string& pitch, std::vector<std::string> names) {
  const double entered = EnteredPitch(pitch);
  return {unit, pitch, entered, WantedTpi(unit, entered), std::move(names)};
}

// The TPI that cuts the row's pitch `error` too long.
double CutTpi(const ChartRow& row, double error) {
  return row.wantedTpi / (1 + error);
}

TEST(RowTolerances, JudgeMetricAndUnifiedNamesOnly) {
  const ToleranceSettings settings;
  const auto metric = RowTolerances(Row(PitchUnit::kMillimetre, "2", {"M14", "M16"}), settings);
  ASSERT_EQ(metric.size(), 2u);
  EXPECT_EQ(metric[0].name, "M14");
  EXPECT_DOUBLE_EQ(metric[0].pitchDiameterToleranceMm, 0.160);
  EXPECT_EQ(metric[0].engagementMm, 24);  // group N for 11.2 to 22.4 mm at 2 mm: 8 to 24
  EXPECT_EQ(metric[0].flankAngleDegrees, 60);

  const auto inch =
      RowTolerances(Row(PitchUnit::kThreadsPerInch, "20", {"1/4-20 UNC", "1/4 BSW"}), settings);
  ASSERT_EQ(inch.size(), 1u);
  EXPECT_EQ(inch[0].name, "1/4-20 UNC");
  EXPECT_DOUBLE_EQ(inch[0].pitchDiameterToleranceMm, 0.0037 * 25.4);
  EXPECT_DOUBLE_EQ(*inch[0].engagementMm, 0.25 * 25.4);

  EXPECT_TRUE(RowTolerances(Row(PitchUnit::kMillimetre, "1.5", {}), settings).empty());
  EXPECT_TRUE(RowTolerances(Row(PitchUnit::kMillimetre, "0.9", {"1BA"}), settings).empty());
}

TEST(RowTolerances, FollowTheClassAndLengthAsked) {
  ToleranceSettings settings;
  settings.metric = ParseToleranceClass("6H").value();
  settings.unified = ParseToleranceClass("3A").value();
  settings.lengthMm = 30;
  const auto metric = RowTolerances(Row(PitchUnit::kMillimetre, "1.5", {"M10"}), settings);
  ASSERT_EQ(metric.size(), 1u);
  EXPECT_DOUBLE_EQ(metric[0].pitchDiameterToleranceMm, 0.180);
  EXPECT_EQ(metric[0].engagementMm, 30);
  const auto inch = RowTolerances(Row(PitchUnit::kThreadsPerInch, "13", {"1/2-13 UNC"}), settings);
  ASSERT_EQ(inch.size(), 1u);
  EXPECT_DOUBLE_EQ(inch[0].pitchDiameterToleranceMm, 0.0037 * 25.4);
  EXPECT_EQ(inch[0].engagementMm, 30);
}

TEST(JudgeTrain, IsUnlimitedAndWithinForAnExactTrain) {
  const ChartRow row = Row(PitchUnit::kMillimetre, "1.5", {"M10"});
  const TrainTolerance judged =
      JudgeTrain(row.wantedTpi, row.wantedTpi, RowTolerances(row, ToleranceSettings{}));
  EXPECT_TRUE(judged.judged);
  EXPECT_EQ(judged.relativePitchError, 0);
  EXPECT_FALSE(judged.strictest.longestMm);
  EXPECT_EQ(judged.strictest.engagementOk, true);
}

// M10 (Td2 132 µm, N up to 15 mm) and M20x1.5 (140 µm, up to 16 mm) share 1.5 mm. At a
// pitch error of 0.507 % M10's normal nut still goes on and M20x1.5's does not, though M10's
// longest engagement is the shorter: the row is judged by the strictest of both.
TEST(JudgeTrain, JudgesARowOfSeveralNamesByTheStrictest) {
  const ChartRow row = Row(PitchUnit::kMillimetre, "1.5", {"M20x1.5", "M10"});
  const auto tolerances = RowTolerances(row, ToleranceSettings{});
  const TrainTolerance judged = JudgeTrain(row.wantedTpi, CutTpi(row, 0.00507), tolerances);
  ASSERT_EQ(judged.names.size(), 2u);
  EXPECT_EQ(judged.names[0].engagementOk, false);
  EXPECT_EQ(judged.names[1].engagementOk, true);
  EXPECT_NEAR(*judged.names[1].longestMm, 15.03, 0.01);
  EXPECT_EQ(judged.strictest.longestMm, judged.names[1].longestMm);
  EXPECT_EQ(judged.strictest.engagementOk, false);
  // The rule for --within-tolerance draws the line at M20x1.5's length.
  const RowReach reach = ReachOf(row.wantedTpi, 1, &tolerances);
  EXPECT_NEAR(*reach.maxPitchError, 0.140 / (16 * std::sqrt(3.0)), 1e-15);
}

TEST(LeadErrorUnits, Per25MmPerInchAndInThousandths) {
  EXPECT_DOUBLE_EQ(LeadErrorMicrometresPer25Mm(0.001), 25);
  EXPECT_DOUBLE_EQ(LeadErrorMicrometresPerInch(-0.001), -25.4);
  EXPECT_DOUBLE_EQ(LeadErrorThouPerInch(0.001), 1);
}

TEST(RowReach, KeepsTheWindowsRuleWithoutATolerance) {
  const ChartRow row = Row(PitchUnit::kMillimetre, "1.5", {"M10"});
  const RowReach window = ReachOf(row.wantedTpi, 1, nullptr);
  EXPECT_FALSE(window.maxPitchError);
  EXPECT_EQ(window.SearchPercent(), 1);
  EXPECT_TRUE(window.Accepts(row.wantedTpi, 0.99));
  EXPECT_FALSE(window.Accepts(row.wantedTpi, 1));
  const std::vector<NamedTolerance> none;
  EXPECT_FALSE(ReachOf(row.wantedTpi, 1, &none).maxPitchError);
}

TEST(RowReach, SearchesWideEnoughForEveryTrainWithinTolerance) {
  const ChartRow row = Row(PitchUnit::kThreadsPerInch, "20", {"1/4-20 UNC"});
  const auto tolerances = RowTolerances(row, ToleranceSettings{});
  const RowReach reach = ReachOf(row.wantedTpi, 1, &tolerances);
  const double bound = reach.maxPitchError.value();
  for (const double error : {bound * 0.999999, -bound * 0.999999}) {
    const double cut = CutTpi(row, error);
    EXPECT_TRUE(reach.Accepts(cut, ThreadErrorPercent(row.wantedTpi, cut))) << error;
    EXPECT_LT(ThreadErrorPercent(row.wantedTpi, cut), reach.SearchPercent()) << error;
  }
  const double beyond = CutTpi(row, bound * 1.000001);
  EXPECT_FALSE(reach.Accepts(beyond, ThreadErrorPercent(row.wantedTpi, beyond)));
}

// Under --within-tolerance every set-up, of the plain chart and of the fewest-changes plan,
// is within tolerance wherever any train of the lathe is; rows no standard judges keep the
// maximum error.
TEST(WithinTolerance, SetsUpATrainWithinWhereverOneIs) {
  const Lathe lathe = ReadLathe(kestrova::testing::FakeWindow().entries, '.');
  ToleranceSettings tolerance;
  tolerance.within = true;
  const std::vector<ChartRow> rows = MergeRows(ParseThreadList("metric-coarse,unc,ba,0.7mm,1.6mm"));
  for (const bool fewest : {false, true}) {
    SCOPED_TRACE(fewest ? "fewest changes" : "plain");
    const auto lines = BuildChart(lathe, rows, {.fewestChanges = fewest}, tolerance);
    ASSERT_EQ(lines.size(), rows.size());
    for (const ChartLine& line : lines) {
      SCOPED_TRACE(line.row.pitch);
      const std::vector<NamedTolerance>* judged =
          line.tolerances.empty() ? nullptr : &line.tolerances;
      const RowReach reach = ReachOf(line.row.wantedTpi, lathe.maxErrorPercent, judged);
      bool any = false;
      for (const GearTrain& train :
           testing::EveryArrangement(lathe.leadTpi, lathe.teeth, line.row.wantedTpi)) {
        any = any || reach.Accepts(train);
      }
      ASSERT_FALSE(line.trains.empty());
      EXPECT_EQ(line.withinReach, any);
      EXPECT_EQ(line.within.front(), reach.Accepts(line.trains.front()));
      if (!line.tolerances.empty()) {
        EXPECT_EQ(line.within.front(), line.trainTolerances.front().strictest.engagementOk);
      }
    }
  }
}

TEST(WithinTolerance, TheAdvisorCountsRowsOutOfTolerance) {
  const Lathe lathe = ReadLathe(kestrova::testing::FakeWindow().entries, '.');
  const std::vector<ChartRow> rows = MergeRows(ParseThreadList("metric-coarse,1.6mm"));
  ToleranceSettings tolerance;
  tolerance.within = true;
  const SuggestionResult result = SuggestGears(lathe, rows, 1, {18, 40}, tolerance);
  std::vector<std::size_t> outOfTolerance;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const auto named = RowTolerances(rows[r], tolerance);
    const RowReach reach = ReachOf(rows[r].wantedTpi, lathe.maxErrorPercent, &named);
    bool any = false;
    for (const GearTrain& train :
         testing::EveryArrangement(lathe.leadTpi, lathe.teeth, rows[r].wantedTpi)) {
      any = any || reach.Accepts(train);
    }
    if (!any) outOfTolerance.push_back(r);
  }
  EXPECT_EQ(result.initiallyOutOfReach, outOfTolerance);
  // Within the maximum error (1 %) is a looser rule here than within tolerance.
  EXPECT_LT(SuggestGears(lathe, rows, 1, {18, 40}).initiallyOutOfReach.size(),
            outOfTolerance.size());
}

}  // namespace
}  // namespace kestrova::chart
