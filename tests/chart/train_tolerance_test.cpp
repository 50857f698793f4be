// Rows judged by the tolerance of their named threads, and the rule for trains within.
#include "chart/train_tolerance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/chart_builder.h"
#include "chart/chart_texts.h"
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

// The share of Td2 a lead error takes over the normal engagement, worked by hand from the
// standards' printed figures, and ✓ at the lead share: M10 6g Td2 132 µm (ISO 965-1), N up
// to 15 mm; M20x1.5 6g 140 µm, N up to 16 mm; 1/4-20 UNC 2A 0.0037 in, engaged over its
// diameter. δ·L·cot 30° / Td2: 0.345 % on M10 takes 0.00345·15·√3 / 0.132 = 67.9 %; 50 %
// of M10's Td2 is spent at δ = 0.5·0.132 / (15·√3) = 0.25403 %.
TEST(JudgeTrain, SharesOfTheTolerance) {
  const double m10Half = 0.5 * 0.132 / (15 * std::sqrt(3.0));
  const double unifiedHalf = 0.5 * 0.0037 / (0.25 * std::sqrt(3.0));
  // The error at the limit itself, as the code bounds it: a rounding off the hand-worked
  // figure would fall either side.
  constexpr double kAtTheLimit = 0;
  struct Case {
    const char* what;
    ChartRow row;
    double error;
    double leadShare;
    double share;
    bool ok;
  };
  const ChartRow m10 = Row(PitchUnit::kMillimetre, "1.5", {"M10"});
  const ChartRow unc = Row(PitchUnit::kThreadsPerInch, "20", {"1/4-20 UNC"});
  const std::vector<Case> cases = {
      {"M10 at 0.345 %", m10, 0.00345, 50, 67.9043, false},
      {"M10 at 0.345 %, 70 % allowed", m10, 0.00345, 70, 67.9043, true},
      {"M10 too fine", m10, -0.00345, 50, 67.9043, false},
      {"M10 just below half", m10, m10Half * 0.999, 50, 49.95, true},
      {"M10 at half", m10, kAtTheLimit, 50, 50, true},
      {"M10 just above half", m10, m10Half * 1.001, 50, 50.05, false},
      {"1/4-20 at 0.82 %", unc, 0.0082, 50, 95.9650, false},
      {"1/4-20 at half", unc, kAtTheLimit, 50, 50, true},
      {"1/4-20 just above half, too fine", unc, -unifiedHalf * 1.001, 50, 50.05, false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    ToleranceSettings settings;
    settings.leadSharePercent = each.leadShare;
    const auto tolerances = RowTolerances(each.row, settings);
    ASSERT_EQ(tolerances.size(), 1u);
    const double bound = MaxPitchErrorWithin(tolerances[0]).value();
    const double half = each.row.unit == PitchUnit::kMillimetre ? m10Half : unifiedHalf;
    EXPECT_NEAR(bound, half * each.leadShare / 50, half * 1e-12);
    const double error = each.error == kAtTheLimit ? bound : each.error;
    EXPECT_NEAR(Td2SharePercent(error, tolerances[0]).value(), each.share, 1e-4);
    EXPECT_EQ(KeepsClass(error, tolerances[0]), each.ok);
    // The bound --within-tolerance searches by draws the same line.
    EXPECT_EQ(ReachOf(each.row.wantedTpi, 1, &tolerances).maxPitchError, bound);
    if (each.error == kAtTheLimit) continue;
    // A train's figures, away from the limit where the cut TPI's rounding cannot matter.
    const TrainTolerance judged =
        JudgeTrain(each.row.wantedTpi, CutTpi(each.row, error), tolerances);
    EXPECT_NEAR(*judged.strictest.sharePercent, each.share, 1e-4);
    EXPECT_EQ(judged.strictest.engagementOk, each.ok);
    // The longest engagement keeps its meaning: where the lead error takes the whole Td2.
    EXPECT_NEAR(*judged.strictest.longestMm,
                *tolerances[0].engagementMm * 100 / *judged.strictest.sharePercent, 1e-9);
  }
}

TEST(JudgeTrain, AnExactTrainTakesNoShare) {
  const ChartRow row = Row(PitchUnit::kMillimetre, "1.5", {"M10"});
  const TrainTolerance judged =
      JudgeTrain(row.wantedTpi, row.wantedTpi, RowTolerances(row, ToleranceSettings{}));
  EXPECT_TRUE(judged.judged);
  EXPECT_EQ(judged.relativePitchError, 0);
  EXPECT_FALSE(judged.strictest.longestMm);
  EXPECT_EQ(judged.strictest.sharePercent, 0);
  EXPECT_EQ(judged.strictest.engagementOk, true);
}

// A row of several names shows the figures of one, the name whose share is largest, so that
// its length, share and mark belong together; the mark is ✗ as soon as any name's is.
TEST(JudgeTrain, ShowsTheStrictestNamesFigures) {
  struct Case {
    const char* what;
    ChartRow row;
    double error;
    std::string strictest;
  };
  const std::vector<Case> cases = {
      // 1 1/2-6 (2A Td2 0.0081 in, over 1.5 in) takes more than 1 3/8-6 (0.0080 in over
      // 1.375 in), though 1 3/8-6's longest engagement is the shorter.
      {"UNC 6 TPI", Row(PitchUnit::kThreadsPerInch, "6", {"1 3/8-6 UNC", "1 1/2-6 UNC"}), 0.00345,
       "1 1/2-6 UNC"},
      // M20x1.5 (140 µm over 16 mm) before M10 (132 µm over 15 mm), whichever comes first.
      {"1.5 mm", Row(PitchUnit::kMillimetre, "1.5", {"M10", "M20x1.5"}), -0.002, "M20x1.5"},
      {"1.5 mm, the other order", Row(PitchUnit::kMillimetre, "1.5", {"M20x1.5", "M10"}), 0.002,
       "M20x1.5"},
      // The same share on both: the first name.
      {"exact", Row(PitchUnit::kMillimetre, "1.5", {"M10", "M20x1.5"}), 0, "M10"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    const auto tolerances = RowTolerances(each.row, ToleranceSettings{});
    ASSERT_EQ(tolerances.size(), 2u);
    const TrainTolerance judged =
        JudgeTrain(each.row.wantedTpi, CutTpi(each.row, each.error), tolerances);
    EXPECT_EQ(judged.strictestName, each.strictest);
    const std::size_t k = tolerances[0].name == each.strictest ? 0 : 1;
    EXPECT_EQ(judged.strictest.longestMm, judged.names[k].longestMm);
    EXPECT_EQ(judged.strictest.sharePercent, judged.names[k].sharePercent);
    EXPECT_GE(*judged.names[k].sharePercent, *judged.names[1 - k].sharePercent);
    EXPECT_EQ(judged.strictest.engagementOk,
              *judged.names[0].engagementOk && *judged.names[1].engagementOk);
  }
  // Where the lead error takes 50.5 % of 1 1/2-6's Td2 it takes 46.9 % of 1 3/8-6's: the
  // row shows 1 1/2-6's length (0.0081 / (δ·√3) = 2.97 in), share and ✗, named.
  const ChartRow row = Row(PitchUnit::kThreadsPerInch, "6", {"1 3/8-6 UNC", "1 1/2-6 UNC"});
  const auto tolerances = RowTolerances(row, ToleranceSettings{});
  const double error = 0.505 * 0.0081 / (1.5 * std::sqrt(3.0));
  const TrainTolerance judged = JudgeTrain(row.wantedTpi, CutTpi(row, error), tolerances);
  EXPECT_NEAR(*judged.names[0].sharePercent, 46.87, 0.01);
  EXPECT_EQ(judged.names[0].engagementOk, true);
  EXPECT_EQ(judged.names[1].engagementOk, false);
  EXPECT_EQ(EngagementText(row, judged, '.'), "2.97 in, 51 % ✗ (1 1/2-6 UNC)");
  EXPECT_EQ(EngagementMark(row, judged, '.'), "51✗");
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
