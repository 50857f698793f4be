// The fewest-changes choice against every possible choice on small charts.
#include "chart/fewest_changes.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "chart/chart_builder.h"
#include "tests/chart/random_lathes.h"

namespace kestrova::chart {
namespace {

// The fewest changes over every choice of one train per row.
int LeastByEveryChoice(const std::vector<std::vector<GearTrain>>& candidates) {
  std::vector<std::size_t> path(candidates.size());
  int least = std::numeric_limits<int>::max();
  std::function<void(std::size_t)> choose = [&](std::size_t row) {
    if (row == candidates.size()) {
      least = std::min(least, PathChanges(candidates, path));
      return;
    }
    for (path[row] = 0; path[row] < candidates[row].size(); ++path[row]) choose(row + 1);
  };
  choose(0);
  return least;
}

GearTrain RandomTrain(std::mt19937& random) {
  // Few teeth counts, so that trains share gears often.
  const std::int32_t teeth[] = {20, 30, 40};
  const auto gear = [&] { return teeth[std::uniform_int_distribution<int>(0, 2)(random)]; };
  if (std::uniform_int_distribution<int>(0, 3)(random) == 0) {
    return {TrainKind::kSimple, gear(), 0, 0, gear(), 0, 0};
  }
  return {TrainKind::kCompound, gear(), gear(), gear(), gear(), 0, 0};
}

TEST(FewestChanges, MatchesEveryChoiceOnSmallCharts) {
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    std::vector<std::vector<GearTrain>> candidates(
        std::uniform_int_distribution<std::size_t>(1, 6)(random));
    for (auto& row : candidates) {
      row.resize(std::uniform_int_distribution<std::size_t>(1, 4)(random));
      for (GearTrain& train : row) train = RandomTrain(random);
    }
    const std::vector<std::size_t> path = FewestChangesPath(candidates);
    ASSERT_EQ(path.size(), candidates.size());
    for (std::size_t r = 0; r < path.size(); ++r) ASSERT_LT(path[r], candidates[r].size());
    EXPECT_EQ(PathChanges(candidates, path), LeastByEveryChoice(candidates)) << round;
  }
}

// Greedy row by row would take the 40/20 train first and pay for it later.
TEST(FewestChanges, LooksAheadBeyondTheNextRow) {
  const GearTrain first{TrainKind::kCompound, 40, 20, 30, 30, 0, 0};
  const GearTrain second{TrainKind::kCompound, 20, 40, 30, 30, 0, 0};
  const std::vector<std::vector<GearTrain>> candidates = {
      {first, second}, {first, second}, {second}, {second}};
  EXPECT_EQ(FewestChangesPath(candidates), (std::vector<std::size_t>{1, 1, 0, 0}));
}

// On a real chart the chosen trains are within the error wherever a row can be reached,
// and need no more changes than the smallest-error trains.
TEST(FewestChanges, ChartKeepsRowsWithinTheError) {
  std::mt19937 random(11);
  for (int round = 0; round < 10; ++round) {
    const auto made = testing::MakeRandomCase(random, 6);
    const Lathe lathe = ReadLathe(made.entries, '.');
    const auto fewest = BuildChart(lathe, made.rows, {0, true});
    const auto best = BuildChart(lathe, made.rows, {0, false});
    int fewestChanges = 0;
    int bestChanges = 0;
    for (std::size_t r = 0; r < fewest.size(); ++r) {
      EXPECT_EQ(fewest[r].withinReach, best[r].withinReach);
      if (r == 0) continue;
      fewestChanges += PositionCount(fewest[r].changes.front());
      bestChanges += PositionCount(best[r].changes.front());
    }
    EXPECT_LE(fewestChanges, bestChanges);
  }
}

TEST(FewestChanges, CountsEverySetOfPositions) {
  for (PositionSet positions = 0; positions < 16; ++positions) {
    int count = 0;
    for (const PositionSet position : {kPositionA, kPositionB, kPositionC, kPositionD}) {
      if ((positions & position) != 0) ++count;
    }
    EXPECT_EQ(PositionCount(positions), count) << positions;
  }
}

}  // namespace
}  // namespace kestrova::chart
