// The fewest-changes plan against every possible plan, on made-up rows and on small charts.
#include "chart/fewest_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "calc/fit.h"
#include "calc/geometry.h"
#include "chart/chart_builder.h"
#include "chart/shown_trains.h"
#include "chart/train_tolerance.h"
#include "platform/exception.h"
#include "tests/chart/every_plan.h"
#include "tests/chart/random_lathes.h"
#include "tests/support/brute_force_trains.h"
#include "tests/support/fake_window.h"

namespace kestrova::chart {
namespace {

using testing::LeastByEveryChoice;

// A simple, two-pair or (with `threePairs`) three-pair set-up at random.
PlanSetUp RandomSetUp(std::mt19937& random, bool threePairs) {
  // Few teeth counts and few errors, so that set-ups share gears and plans tie often.
  const std::int32_t teeth[] = {20, 30, 40};
  const double errors[] = {0, 0.25, 0.5, 0.75};
  const auto gear = [&] { return teeth[std::uniform_int_distribution<int>(0, 2)(random)]; };
  const double error = errors[std::uniform_int_distribution<int>(0, 3)(random)];
  switch (std::uniform_int_distribution<int>(0, threePairs ? 5 : 3)(random)) {
    case 0:
      // A simple train's leadscrew gear in its own plane, as TeethByPlace tells it apart.
      return {{gear(), kUnnamedIdler, 0, 0, 0, -gear()}, error};
    case 4:
    case 5:
      return {{gear(), gear(), gear(), gear(), gear(), -gear()}, error};
    default:
      return {{gear(), gear(), gear(), 0, 0, gear()}, error};
  }
}

// Every other round with a box of two levers, whose settings the set-ups share often: the
// same places may come with several settings, as a ratio set more than one way gives them.
TEST(FewestChanges, MatchesEveryChoiceOnMadeUpRows) {
  std::mt19937 random(7);
  const std::vector<LeverPositions> box = {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 1}};
  for (int round = 0; round < 800; ++round) {
    const std::vector<LeverPositions> settings =
        round % 2 == 0 ? std::vector<LeverPositions>{} : box;
    std::vector<std::vector<PlanSetUp>> rows(
        std::uniform_int_distribution<std::size_t>(1, 6)(random));
    for (auto& row : rows) {
      row.resize(std::uniform_int_distribution<std::size_t>(1, 4)(random));
      // Without three pairs the second middle stud's places never change.
      for (PlanSetUp& setUp : row) {
        setUp = RandomSetUp(random, round % 4 >= 2);
        if (settings.empty()) continue;
        setUp.setting = static_cast<std::uint16_t>(
            std::uniform_int_distribution<std::size_t>(0, settings.size() - 1)(random));
      }
    }
    const std::vector<std::size_t> plan = FewestChangesPlan(rows, settings);
    ASSERT_EQ(plan.size(), rows.size());
    for (std::size_t r = 0; r < plan.size(); ++r) ASSERT_LT(plan[r], rows[r].size());
    EXPECT_EQ(ScorePlan(rows, plan, settings), LeastByEveryChoice(rows, settings)) << round;
  }
}

// Each tie rule decides once the ones before it tie; greedy row by row would take the
// first row's cheaper set-up and pay for it later.
TEST(FewestChanges, TieRulesInTheirOrder) {
  const PlaceTeeth a{20, 40, 30, 0, 0, 30};
  const PlaceTeeth b{40, 20, 30, 0, 0, 30};
  // One lever of three positions; two levers, of which the first row's settings differ on
  // the second only.
  const std::vector<LeverPositions> one = {{0}, {1}, {2}};
  const std::vector<LeverPositions> two = {{0, 0}, {0, 1}, {1, 1}};
  struct Case {
    const char* name;
    std::vector<std::vector<PlanSetUp>> rows;
    std::vector<std::size_t> plan;
    std::vector<LeverPositions> settings = {};
  } cases[] = {
      {"looks ahead", {{{a, 0}, {b, 0}}, {{a, 0}, {b, 0}}, {{b, 0}}, {{b, 0}}}, {1, 1, 0, 0}},
      {"changes before errors", {{{a, 0}, {b, 0.5}}, {{b, 0.5}}}, {1, 0}},
      {"largest error before total", {{{a, 0.4}, {b, 0}}, {{a, 0.4}, {b, 0.6}}}, {0, 0}},
      {"total error last", {{{a, 0.4}, {b, 0.1}}, {{a, 0.4}, {b, 0.4}}}, {1, 1}},
      {"changes before lever moves", {{{a, 0, 0}}, {{b, 0, 0}, {a, 0, 1}}}, {0, 1}, one},
      {"lever moves before errors", {{{a, 0, 0}}, {{a, 0, 1}, {a, 0.5, 0}}}, {0, 1}, one},
      {"lever moves looked ahead", {{{a, 0, 0}, {a, 0, 1}}, {{a, 0, 2}}}, {1, 0}, two},
  };
  for (const Case& c : cases) EXPECT_EQ(FewestChangesPlan(c.rows, c.settings), c.plan) << c.name;
}

// ✓ as the chart shows it: the train keeps the row's class at its normal engagement.
bool KeepsClass(const ChartRow& row, const GearTrain& train) {
  return JudgeTrain(row.wantedTpi, train.tpi, RowTolerances(row, {}))
      .strictest.engagementOk.value_or(false);
}

// Every train of up to `pairs` pairs for a row, in the order of RanksBefore, each once: two
// pairs slot by slot, three over every selection of the lathe's gears.
std::vector<GearTrain> EveryTrain(const Lathe& lathe, const ChartRow& row, int pairs) {
  if (pairs == kDefaultPairs) {
    std::vector<GearTrain> trains =
        kestrova::testing::EveryArrangement(lathe.leadTpi, lathe.teeth, row.wantedTpi);
    std::sort(trains.begin(), trains.end(), RanksBefore);
    trains.erase(std::unique(trains.begin(), trains.end()), trains.end());
    return trains;
  }
  std::vector<std::int32_t> gears;
  for (const std::int32_t teeth : lathe.teeth) {
    if (teeth != kEmptySlot) gears.push_back(teeth);
  }
  return kestrova::testing::EveryTrainOfUpTo(pairs, lathe.leadTpi, gears, row.wantedTpi);
}

// What comparing small charts' plans with every plan saw.
struct Compared {
  int classDecided = 0;  // charts where keeping the class changed the least score
  int threePairs = 0;    // set-ups of three pairs the plans chose
};

// Small charts' plans against every choice of a train within the error and its arrangement
// on each row (the nearest trains for a row out of reach, which count no error), kept to
// trains that keep the row's class where its best train does: no plan has a better score,
// and no row gives up its class. The charts are of catalogue threads, so that the class
// rules out the plan's choice on some of them. Lathes of at most `maxGears` gears, charts
// with few enough plans to try and rows the plan weighs whole.
Compared ChartsAgainstEveryPlan(std::mt19937& random, int pairs, int maxGears, int charts,
                                std::size_t threadsPerChart) {
  const std::vector<WantedThread> judged = ParseThreadList("metric-coarse,unc");
  Compared seen;
  int compared = 0;
  while (compared < charts) {
    const auto made = testing::MakeRandomCase(random, maxGears);
    const Lathe lathe = ReadLathe(made.entries, '.');
    // Over three pairs, lathes of fewer than six gears have nothing new to show.
    if (pairs == kMostPairs && std::count(lathe.teeth.begin(), lathe.teeth.end(), kEmptySlot) >
                                   std::ssize(lathe.teeth) - 6) {
      continue;
    }
    std::vector<WantedThread> wanted(threadsPerChart);
    for (WantedThread& thread : wanted) {
      thread = judged[std::uniform_int_distribution<std::size_t>(0, judged.size() - 1)(random)];
    }
    const std::vector<ChartRow> rows = MergeRows(wanted);
    std::vector<std::vector<PlanSetUp>> every;
    std::vector<std::vector<PlanSetUp>> everyInAnyClass;
    std::vector<bool> bestInClass;
    std::size_t plans = 1;
    bool weighedWhole = true;
    for (const ChartRow& row : rows) {
      const std::vector<GearTrain> trains = EveryTrain(lathe, row, pairs);
      const bool within = !trains.empty() && trains.front().errorPercent < lathe.maxErrorPercent;
      const bool inClass = !trains.empty() && KeepsClass(row, trains.front());
      // Out of reach, the nearest trains; over three pairs, of the first one's pairs.
      const auto nearest = [&](const GearTrain& train) {
        return train.errorPercent == trains.front().errorPercent &&
               (pairs < kMostPairs || PairsOf(train.kind) == PairsOf(trains.front().kind));
      };
      std::vector<PlanSetUp> setUps;
      std::vector<PlanSetUp> anyClass;
      for (const GearTrain& train : trains) {
        if (within ? !(train.errorPercent < lathe.maxErrorPercent) : !nearest(train)) continue;
        for (const ShaftSetup& setup : Arrangements(train)) {
          const PlanSetUp setUp{TeethByPlace(setup), within ? train.errorPercent : 0};
          anyClass.push_back(setUp);
          if (!inClass || KeepsClass(row, train)) setUps.push_back(setUp);
        }
      }
      // The plan weighs each set-up once, and a row's first kPlanSetUpsPerRow of them.
      weighedWhole = weighedWhole && setUps.size() <= kPlanSetUpsPerRow;
      plans *= std::max<std::size_t>(anyClass.size(), 1);
      every.push_back(std::move(setUps));
      everyInAnyClass.push_back(std::move(anyClass));
      bestInClass.push_back(inClass);
    }
    if (plans > 200000 || !weighedWhole || every.front().empty()) continue;
    ++compared;
    const PlanScore least = LeastByEveryChoice(every);
    if (!(LeastByEveryChoice(everyInAnyClass) == least)) ++seen.classDecided;
    const auto lines = BuildChart(lathe, rows, {.fewestChanges = true, .pairs = pairs});
    PlanScore score;
    for (std::size_t r = 0; r < lines.size(); ++r) {
      const GearTrain& train = lines[r].trains.front();
      const double error = lines[r].withinReach ? train.errorPercent : 0;
      score.changes += PlaceCount(lines[r].changes.front());
      score.largestError = std::max(score.largestError, error);
      score.totalError += error;
      if (train.kind == TrainKind::kThreePair) ++seen.threePairs;
      EXPECT_EQ(lines[r].planSetUps, 0u);
      if (bestInClass[r]) {
        EXPECT_TRUE(KeepsClass(lines[r].row, train)) << lines[r].row.pitch;
      }
    }
    EXPECT_EQ(score, least) << "pairs " << pairs << ", chart " << compared;
  }
  return seen;
}

TEST(FewestChanges, ChartAgainstEveryPlan) {
  std::mt19937 random(11);
  // The class decided the plan on some charts: the comparison saw it at work.
  EXPECT_GT(ChartsAgainstEveryPlan(random, kDefaultPairs, 5, 60, 3).classDecided, 0);
}

// Over three pairs on lathes of six or seven gears, where rows that six gears cut exactly
// tie many trains: the plan's first set-ups are still every one the row has.
TEST(FewestChanges, ThreePairChartAgainstEveryPlan) {
  std::mt19937 random(13);
  EXPECT_GT(ChartsAgainstEveryPlan(random, kMostPairs, 7, 60, 2).threePairs, 0);
}

// Where nothing fits and every train may be set up anyway, each train goes on its own
// first way of the rule broken last (here the first of its arrangements): trains with a
// pair swapped give different set-ups, and the plan weighs each of them.
TEST(FewestChanges, ChartWhereNothingFitsAgainstEveryPlan) {
  std::mt19937 random(12);
  const std::vector<WantedThread> threads = ParseThreadList("tpi:4-40");
  const Geometry noGearGoesOn{.module = 1,
                              .studToLeadscrew = 100,
                              .reachMin = 10,
                              .reachMax = 200,
                              .studKeepOut = 1,
                              .leadscrewKeepOut = 1,
                              .largestGear = 1};
  int compared = 0;
  while (compared < 40) {
    const auto made = testing::MakeRandomCase(random, 5);
    const Lathe lathe = ReadLathe(made.entries, '.');
    std::vector<WantedThread> wanted(3);
    for (WantedThread& thread : wanted) {
      thread = threads[std::uniform_int_distribution<std::size_t>(0, threads.size() - 1)(random)];
    }
    const std::vector<ChartRow> rows = MergeRows(wanted);
    std::vector<std::vector<PlanSetUp>> every;
    std::size_t plans = 1;
    for (const ChartRow& row : rows) {
      std::vector<GearTrain> trains =
          kestrova::testing::EveryArrangement(lathe.leadTpi, lathe.teeth, row.wantedTpi);
      std::sort(trains.begin(), trains.end(), RanksBefore);
      trains.erase(std::unique(trains.begin(), trains.end()), trains.end());
      const bool within = !trains.empty() && trains.front().errorPercent < lathe.maxErrorPercent;
      std::vector<PlanSetUp> setUps;
      for (const GearTrain& train : trains) {
        if (within ? !(train.errorPercent < lathe.maxErrorPercent)
                   : train.errorPercent != trains.front().errorPercent) {
          continue;
        }
        const Fitting fitting = FitTrain(train, lathe.teeth, noGearGoesOn);
        setUps.push_back({TeethByPlace(fitting.setup), within ? train.errorPercent : 0});
      }
      plans *= std::max<std::size_t>(setUps.size(), 1);
      every.push_back(std::move(setUps));
    }
    if (plans > 200000 || every.front().empty()) continue;
    ++compared;
    const auto lines = BuildChart(
        lathe, rows, {.fewestChanges = true, .geometry = noGearGoesOn, .allTrains = true});
    PlanScore score;
    for (const ChartLine& line : lines) {
      ASSERT_FALSE(line.fits.front().Fits());
      const double error = line.withinReach ? line.trains.front().errorPercent : 0;
      score.changes += PlaceCount(line.changes.front());
      score.largestError = std::max(score.largestError, error);
      score.totalError += error;
    }
    EXPECT_EQ(score, LeastByEveryChoice(every)) << compared;
  }
}

// Every train ties within an error of 1e300: the plan weighs only the set-ups of smallest
// error on each row, and says so.
TEST(FewestChanges, RowsWithMoreSetUpsThanThePlanWeighs) {
  EntryTexts entries = kestrova::testing::FakeWindow().entries;
  const std::vector<std::string> gears = {"20", "24", "25", "28", "30", "32", "35", "36",
                                          "40", "44", "45", "48", "50", "52", "55", "56",
                                          "60", "63", "65", "70", "72", "75", "80", "127"};
  std::copy(gears.begin(), gears.end(), entries.gears.begin());
  entries.maxError = "1e300";
  const Lathe lathe = ReadLathe(entries, '.');
  const auto lines =
      BuildChart(lathe, MergeRows(ParseThreadList("tpi:1-400")), {.fewestChanges = true});
  ASSERT_EQ(lines.size(), 400u);
  for (const ChartLine& line : lines) EXPECT_EQ(line.planSetUps, kPlanSetUpsPerRow);
}

// A chart of more rows than shown is refused before the plan, naming the limit.
TEST(FewestChanges, ChartOfMoreRowsThanShownIsRefused) {
  const Lathe lathe = ReadLathe(kestrova::testing::FakeWindow().entries, '.');
  std::vector<ChartRow> rows(kMostShownTrains + 1, MergeRows(ParseThreadList("8tpi")).front());
  try {
    BuildChart(lathe, rows, {.fewestChanges = true});
    ADD_FAILURE() << "the chart was made";
  } catch (const Exception& error) {
    EXPECT_TRUE(error.Message().starts_with("Too many trains to show: 50001 rows"))
        << error.Message();
  }
}

}  // namespace
}  // namespace kestrova::chart
