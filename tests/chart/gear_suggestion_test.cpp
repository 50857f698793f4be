// The suggested gears against adding each gear in turn and charting again.
#include "chart/gear_suggestion.h"

#include <gtest/gtest.h>

#include <random>

#include "calc/best_trains.h"
#include "tests/chart/random_lathes.h"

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
