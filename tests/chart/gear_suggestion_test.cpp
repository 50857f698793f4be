// The suggested gears against adding each gear in turn and charting again.
#include "chart/gear_suggestion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>

#include "calc/best_trains.h"
#include "calc/fit.h"
#include "chart/chart_builder.h"
#include "chart/chart_texts.h"
#include "tests/chart/random_lathes.h"
#include "tests/support/brute_force_trains.h"

namespace kestrova::chart {
namespace {

// The rows out of reach that a chart of the lathe with `teeth` in its first empty slot
// brings within the error, by the best-train query.
// With the best train of each.
struct Reached {
  std::vector<std::size_t> rows;
  std::vector<GearTrain> trains;
};

Reached ReachedWith(Lathe lathe, std::int32_t teeth, const std::vector<ChartRow>& rows,
                    const std::vector<std::size_t>& outOfReach) {
  *std::find(lathe.teeth.begin(), lathe.teeth.end(), 1) = teeth;
  const BestTrainQuery query(lathe.leadTpi, lathe.teeth);
  Reached reached;
  for (const std::size_t r : outOfReach) {
    const auto best = query.Best(rows[r].wantedTpi, 1);
    if (!best.empty() && best.front().errorPercent < lathe.maxErrorPercent) {
      reached.rows.push_back(r);
      reached.trains.push_back(best.front());
    }
  }
  return reached;
}

TEST(GearSuggestion, EachRoundIsTheBestSingleGear) {
  std::mt19937 random(3);
  const TeethRange range{18, 40};
  for (int round = 0; round < 6; ++round) {
    const auto made = testing::MakeRandomCase(random, 4);
    Lathe lathe = ReadLathe(made.entries, '.');
    const SuggestionResult result = SuggestGears(lathe, made.rows, 2, range);
    std::vector<std::size_t> outOfReach;
    const BestTrainQuery query(lathe.leadTpi, lathe.teeth);
    for (std::size_t r = 0; r < made.rows.size(); ++r) {
      const auto best = query.Best(made.rows[r].wantedTpi, 1);
      if (best.empty() || !(best.front().errorPercent < lathe.maxErrorPercent)) {
        outOfReach.push_back(r);
      }
    }
    EXPECT_EQ(result.initiallyOutOfReach, outOfReach);
    for (const GearSuggestion& suggestion : result.rounds) {
      std::size_t most = 0;
      std::int32_t first = 0;
      for (std::int32_t teeth = range.from; teeth <= range.to; ++teeth) {
        const std::size_t count = ReachedWith(lathe, teeth, made.rows, outOfReach).rows.size();
        if (count > most) {
          most = count;
          first = teeth;
        }
      }
      ASSERT_EQ(suggestion.teeth, first);
      const auto reached = ReachedWith(lathe, first, made.rows, outOfReach);
      EXPECT_EQ(suggestion.rowsReached, reached.rows);
      EXPECT_EQ(suggestion.trains, reached.trains);
      *std::find(lathe.teeth.begin(), lathe.teeth.end(), 1) = first;
      std::erase_if(outOfReach, [&](std::size_t r) {
        return std::find(reached.rows.begin(), reached.rows.end(), r) != reached.rows.end();
      });
    }
    if (result.rounds.size() < 2 && !outOfReach.empty()) {
      // Stopped early: no gear of the range reaches another row.
      for (std::int32_t teeth = range.from; teeth <= range.to; ++teeth) {
        EXPECT_TRUE(ReachedWith(lathe, teeth, made.rows, outOfReach).rows.empty()) << teeth;
      }
    }
  }
}

// Over one or three pairs, each round against adding each gear of the range in turn and
// trying every selection of the gears as a train of up to that many pairs; on a lathe with
// empty slots, and on one whose 24 slots are full, where the gears added go beyond them.
TEST(GearSuggestion, OverOneOrThreePairsEachRoundIsTheBestSingleGear) {
  struct Case {
    int pairs;
    const char* maxError;  // small enough that three pairs leave rows out of reach
    int maxGears;          // distinct draws, enough for three pairs with a gear added
    bool full;             // every slot filled with the gears drawn, over and over
  };
  std::mt19937 random(11);
  const TeethRange range{18, 40};
  std::array<int, 4> fullRounds{};  // by pairs
  for (const Case c : {Case{1, "1", 4, false}, Case{3, "0.02", 5, false}, Case{1, "1", 4, true},
                       Case{3, "0.05", 2, true}, Case{3, "0.02", 3, true}}) {
    for (int round = 0; round < 5; ++round) {
      auto made = testing::MakeRandomCase(random, c.maxGears);
      made.entries.maxError = c.maxError;
      if (c.full) {
        for (std::size_t slot = 0; made.entries.gears.back() == "0"; ++slot) {
          *std::find(made.entries.gears.begin(), made.entries.gears.end(), "0") =
              made.entries.gears[slot];
        }
      }
      Lathe lathe = ReadLathe(made.entries, '.');
      // The rows within with `gears`, and the best train of each, by brute force.
      const auto within = [&](const std::vector<std::int32_t>& gears,
                              const std::vector<std::size_t>& among) {
        Reached reached;
        for (const std::size_t r : among) {
          const auto trains = kestrova::testing::EveryTrainOfUpTo(c.pairs, lathe.leadTpi, gears,
                                                                  made.rows[r].wantedTpi);
          if (!trains.empty() && trains.front().errorPercent < lathe.maxErrorPercent) {
            reached.rows.push_back(r);
            reached.trains.push_back(trains.front());
          }
        }
        return reached;
      };
      std::vector<std::int32_t> gears = GearsOnHand(lathe);
      std::vector<std::size_t> outOfReach;
      for (std::size_t r = 0; r < made.rows.size(); ++r) {
        if (within(gears, {r}).rows.empty()) outOfReach.push_back(r);
      }
      const SuggestionResult result =
          SuggestGears(lathe, made.rows, 2, range, {}, std::nullopt, {}, c.pairs);
      EXPECT_EQ(result.initiallyOutOfReach, outOfReach);
      for (const GearSuggestion& suggestion : result.rounds) {
        Reached best;
        std::int32_t first = 0;
        for (std::int32_t teeth = range.from; teeth <= range.to; ++teeth) {
          std::vector<std::int32_t> more = gears;
          more.push_back(teeth);
          Reached reached = within(more, outOfReach);
          if (reached.rows.size() > best.rows.size()) {
            best = std::move(reached);
            first = teeth;
          }
        }
        ASSERT_EQ(suggestion.teeth, first) << c.pairs;
        fullRounds[static_cast<std::size_t>(c.pairs)] += c.full ? 1 : 0;
        EXPECT_EQ(suggestion.rowsReached, best.rows);
        EXPECT_EQ(suggestion.trains, best.trains);
        gears.push_back(first);
        std::erase_if(outOfReach, [&](std::size_t r) {
          return std::find(best.rows.begin(), best.rows.end(), r) != best.rows.end();
        });
      }
      EXPECT_EQ(result.stillOutOfReach, outOfReach);
      if (result.rounds.size() < 2 && !outOfReach.empty()) {
        for (std::int32_t teeth = range.from; teeth <= range.to; ++teeth) {
          std::vector<std::int32_t> more = gears;
          more.push_back(teeth);
          EXPECT_TRUE(within(more, outOfReach).rows.empty()) << teeth;
        }
      }
    }
  }
  // Gears added to full lathes over one pair and over three.
  EXPECT_GT(fullRounds[1], 4);
  EXPECT_GT(fullRounds[3], 4);
}

// An 8 TPI leadscrew and gears of 20 to 80 without a 127: two pairs leave most metric
// coarse pitches beyond 0.05 % and want a 127; a third pair reaches all but three, which a
// gear of 18 brings within through three-pair trains.
TEST(GearSuggestion, AThirdPairChangesTheAdvice) {
  Lathe lathe;
  lathe.leadTpi = 8;
  lathe.teeth.fill(kEmptySlot);
  const std::vector<std::int32_t> gears = {20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75, 80, 24};
  std::copy(gears.begin(), gears.end(), lathe.teeth.begin());
  lathe.maxErrorPercent = 0.05;
  const std::vector<ChartRow> rows = MergeRows(ParseThreadList("metric-coarse"));
  const SuggestionResult two = SuggestGears(lathe, rows, 1, {18, 127});
  ASSERT_EQ(two.rounds.size(), 1u);
  EXPECT_EQ(two.initiallyOutOfReach.size(), 17u);
  EXPECT_EQ(two.rounds[0].teeth, 127);
  const SuggestionResult three = SuggestGears(lathe, rows, 1, {18, 127}, {}, std::nullopt, {}, 3);
  ASSERT_EQ(three.rounds.size(), 1u);
  EXPECT_EQ(three.initiallyOutOfReach.size(), 3u);
  EXPECT_EQ(three.rounds[0].teeth, 18);
  EXPECT_EQ(three.rounds[0].rowsReached, three.initiallyOutOfReach);
  for (const GearTrain& train : three.rounds[0].trains) {
    EXPECT_EQ(train.kind, TrainKind::kThreePair);
    EXPECT_LT(train.errorPercent, 0.05);
  }
  EXPECT_TRUE(three.stillOutOfReach.empty());
}

// The rows the chart shows not within, by kind: no train within at all, or trains within
// of which none goes on the lathe.
struct NotWithin {
  std::vector<std::size_t> outOfReach;
  std::vector<std::size_t> noTrainFits;
};

NotWithin ChartedNotWithin(const Lathe& lathe, const std::vector<ChartRow>& rows,
                           const Geometry& geometry, const ToleranceSettings& tolerance) {
  const auto anyTrain = BuildChart(lathe, rows, {}, tolerance);
  const auto goingOn = BuildChart(lathe, rows, {.geometry = geometry}, tolerance);
  NotWithin notWithin;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!anyTrain[r].withinReach) {
      notWithin.outOfReach.push_back(r);
    } else if (!goingOn[r].withinReach) {
      notWithin.noTrainFits.push_back(r);
    }
  }
  return notWithin;
}

std::vector<std::size_t> Both(const NotWithin& rows) {
  std::vector<std::size_t> both = rows.outOfReach;
  both.insert(both.end(), rows.noTrainFits.begin(), rows.noTrainFits.end());
  std::sort(both.begin(), both.end());
  return both;
}

// Banjos of a few sizes, small enough that many trains within the error do not go on, with
// a smallest gear bored for the shafts.
Geometry SmallBanjo(std::mt19937& random) {
  const auto between = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  Geometry geometry;
  geometry.module = between(1, 2);
  geometry.studToLeadscrew = between(60, 160);
  geometry.reachMin = between(20, 70);
  geometry.reachMax = geometry.reachMin + between(10, 80);
  geometry.studKeepOut = between(5, 15);
  geometry.leadscrewKeepOut = between(5, 15);
  geometry.largestGear = std::uniform_int_distribution<int>(45, 90)(random);
  geometry.smallestGear = std::uniform_int_distribution<int>(0, 3)(random) * 8;
  return geometry;
}

// With a geometry, each round's gear against adding every gear of the range in turn and
// charting again: the gear is one the banjo takes, the rows it claims are exactly those the
// chart then shows within, with a train that goes on, and no gear of the range brings more.
TEST(GearSuggestion, WithGeometryTheChartAgreesRoundByRound) {
  std::mt19937 random(24);
  const TeethRange range{12, 100};
  int reachedUnfitting = 0;
  int claimed = 0;
  int narrowed = 0;
  for (int round = 0; round < 24; ++round) {
    const auto made = testing::MakeRandomCase(random, 5);
    Lathe lathe = ReadLathe(made.entries, '.');
    const Geometry geometry = SmallBanjo(random);
    ToleranceSettings tolerance;
    tolerance.within = round % 3 == 2;
    const SuggestionResult result = SuggestGears(lathe, made.rows, 2, range, tolerance, geometry);
    NotWithin before = ChartedNotWithin(lathe, made.rows, geometry, tolerance);
    ASSERT_EQ(result.initiallyOutOfReach, before.outOfReach) << round;
    ASSERT_EQ(result.initiallyNoTrainFits, before.noTrainFits) << round;
    const TeethRange tried = TeethTried(range, geometry);
    EXPECT_EQ(tried.from, std::max(12, geometry.smallestGear));
    EXPECT_EQ(tried.to, std::min(100, geometry.largestGear));
    narrowed += tried.from > range.from ? 1 : 0;
    const auto reachedWith = [&](std::int32_t teeth) {
      Lathe added = lathe;
      *std::find(added.teeth.begin(), added.teeth.end(), kEmptySlot) = teeth;
      const std::vector<std::size_t> now =
          Both(ChartedNotWithin(added, made.rows, geometry, tolerance));
      std::vector<std::size_t> reached;
      for (const std::size_t r : Both(before)) {
        if (std::find(now.begin(), now.end(), r) == now.end()) reached.push_back(r);
      }
      return reached;
    };
    for (const GearSuggestion& suggestion : result.rounds) {
      ASSERT_GE(suggestion.teeth, tried.from);
      ASSERT_LE(suggestion.teeth, tried.to);
      std::size_t most = 0;
      std::int32_t first = 0;
      for (std::int32_t teeth = tried.from; teeth <= tried.to; ++teeth) {
        const std::size_t count = reachedWith(teeth).size();
        if (count > most) {
          most = count;
          first = teeth;
        }
      }
      ASSERT_EQ(suggestion.teeth, first) << round;
      ASSERT_EQ(suggestion.rowsReached, reachedWith(first)) << round;
      *std::find(lathe.teeth.begin(), lathe.teeth.end(), kEmptySlot) = first;
      const auto lines = BuildChart(lathe, made.rows, {.geometry = geometry}, tolerance);
      for (std::size_t k = 0; k < suggestion.rowsReached.size(); ++k) {
        const std::size_t r = suggestion.rowsReached[k];
        // The train named is one the chart would set up: of its error, going on.
        ASSERT_TRUE(lines[r].withinReach);
        EXPECT_EQ(suggestion.trains[k].errorPercent, lines[r].trains.front().errorPercent) << round;
        EXPECT_TRUE(FitTrain(suggestion.trains[k], lathe.teeth, geometry).check.Fits());
        const bool wasUnfitting = std::find(before.noTrainFits.begin(), before.noTrainFits.end(),
                                            r) != before.noTrainFits.end();
        reachedUnfitting += wasUnfitting ? 1 : 0;
        ++claimed;
      }
      before = ChartedNotWithin(lathe, made.rows, geometry, tolerance);
    }
    if (result.rounds.size() < 2 && !Both(before).empty()) {
      for (std::int32_t teeth = tried.from; teeth <= tried.to; ++teeth) {
        EXPECT_TRUE(reachedWith(teeth).empty()) << round << ": " << teeth;
      }
    }
    // What is left, by kind, with every gear added.
    EXPECT_EQ(result.stillOutOfReach, before.outOfReach) << round;
    EXPECT_EQ(result.stillNoTrainFits, before.noTrainFits) << round;
  }
  // The draw brings in rows of both kinds, and narrows the range from below.
  EXPECT_GT(claimed, 10);
  EXPECT_GT(reachedUnfitting, 3);
  EXPECT_GT(narrowed, 3);
}

// A range the banjo takes no gear of is refused, naming both.
TEST(GearSuggestion, NoGearOfTheRangeGoesOn) {
  Geometry geometry;
  geometry.largestGear = 80;
  geometry.smallestGear = 20;
  Lathe lathe;
  lathe.leadTpi = 8;
  lathe.teeth.fill(kEmptySlot);
  lathe.maxErrorPercent = 1;
  try {
    SuggestGears(lathe, {}, 1, {90, 127}, {}, geometry);
    ADD_FAILURE() << "not refused";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              "No gear of 90 to 127 teeth goes on this lathe: its gears have from 20 to 80 teeth");
  }
}

// A lathe whose leadscrew turns backwards, with one 20-tooth gear, and rows 1 to `count`
// TPI: no row is in reach, and no gear brings one within, so the advice stops after its
// first round.
struct UnreachableRows {
  Lathe lathe;
  std::vector<ChartRow> rows;
  explicit UnreachableRows(int count) {
    lathe.leadTpi = -8;
    lathe.teeth.fill(1);
    lathe.teeth[0] = 20;
    lathe.maxErrorPercent = 1;
    for (int tpi = 1; tpi <= count; ++tpi)
      rows.push_back({PitchUnit::kThreadsPerInch, std::to_string(tpi), tpi * 1.0, tpi * 1.0, {}});
  }
};

// The advice weighs every gear of the range against every row out of reach in every round:
// past a limit it is refused before the first round, naming the limit, instead of running
// for hours.
TEST(GearSuggestion, TooMuchToWeighIsRefusedUpFront) {
  const UnreachableRows case1(1000);
  EXPECT_NO_THROW(SuggestGears(case1.lathe, case1.rows, 2, {2, 1001}));  // 2,000,000 trials
  const UnreachableRows case2(1001);
  try {
    SuggestGears(case2.lathe, case2.rows, 2, {2, 1001});
    ADD_FAILURE() << "not refused";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              "Too much to weigh: 1000 gear sizes x 1001 threads out of reach x 2 rounds is "
              "more than 2000000 trials");
  }
}

// Over three pairs a trial weighs as 50.
TEST(GearSuggestion, OverThreePairsTooMuchToWeighIsRefusedUpFront) {
  const UnreachableRows unreachable(364);
  try {
    SuggestGears(unreachable.lathe, unreachable.rows, 1, {18, 127}, {}, std::nullopt, {}, 3);
    ADD_FAILURE() << "not refused";
  } catch (const Exception& error) {
    EXPECT_EQ(error.Message(),
              "Too much to weigh: 110 gear sizes x 364 threads out of reach x 1 rounds x 50 for "
              "three pairs is more than 2000000 trials");
  }
  const UnreachableRows within(363);  // 1,996,500 trials
  EXPECT_NO_THROW(SuggestGears(within.lathe, within.rows, 1, {18, 127}, {}, std::nullopt, {}, 3));
  EXPECT_THROW(SuggestGears(within.lathe, within.rows, 1, {18, 127}, {}, std::nullopt, {}, 4),
               std::invalid_argument);
}

// No train is within an error of 0 or below, however long the list.
TEST(GearSuggestion, NoErrorAllowedTriesNoGear) {
  UnreachableRows unreachable(10000);
  unreachable.lathe.maxErrorPercent = -1e300;
  const SuggestionResult result = SuggestGears(unreachable.lathe, unreachable.rows, 24, {2, 1000});
  EXPECT_EQ(result.initiallyOutOfReach.size(), 10000u);
  EXPECT_TRUE(result.rounds.empty());
}

}  // namespace
}  // namespace kestrova::chart
