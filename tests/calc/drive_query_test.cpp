#include "calc/drive_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <vector>

#include "tests/support/brute_force_trains.h"

namespace kestrova {
namespace {

GearTeeth TeethOf(const std::vector<std::int32_t>& gears) {
  GearTeeth teeth;
  teeth.fill(kEmptySlot);
  std::copy(gears.begin(), gears.end(), teeth.begin());
  return teeth;
}

// Every train through every distinct ratio of the box, named, in the order of RanksBefore.
std::vector<GearTrain> AllThrough(const DriveQuery& query, const GearTeeth& teeth,
                                  double wantedTpi) {
  std::vector<GearTrain> all;
  for (std::size_t r = 0; r < query.BoxRatios().size(); ++r) {
    const auto ratio = static_cast<std::uint16_t>(r);
    for (GearTrain train :
         testing::AllTrainsRanked(query.LeadTpiThrough(ratio), teeth, wantedTpi)) {
      train.boxRatio = ratio;
      all.push_back(train);
    }
  }
  std::sort(all.begin(), all.end(), RanksBefore);
  return all;
}

// The first trains, those tied with the first and those a filter keeps, for counts below
// and above the few a chart row asks, where each ratio's best are gathered in no order and a ratio
// tied past the count is asked for its ties apart. Returns the trains tied with the first.
std::vector<GearTrain> ExpectAsBruteForce(double leadTpi, const GearTeeth& teeth,
                                          const Gearbox& box, double wantedTpi) {
  const DriveQuery query(leadTpi, teeth, box);
  const std::vector<GearTrain> all = AllThrough(query, teeth, wantedTpi);
  std::vector<GearTrain> ties;
  for (const GearTrain& train : all) {
    if (train.errorPercent == all.front().errorPercent) ties.push_back(train);
  }
  for (const std::size_t count : std::vector<std::size_t>{1, 4, 16, 17, 60, 1000}) {
    SCOPED_TRACE(count);
    const std::vector<GearTrain> first(
        all.begin(), all.begin() + static_cast<std::ptrdiff_t>(std::min(count, all.size())));
    EXPECT_EQ(query.Best(wantedTpi, count), first);
    BestTrainQuery::RankedTrains ranked = query.BestWithTies(wantedTpi, count);
    EXPECT_EQ(ranked.best, first);
    std::sort(ranked.tiedWithFirst.begin(), ranked.tiedWithFirst.end(), RanksBefore);
    EXPECT_EQ(ranked.tiedWithFirst, ties);
    // Of those the filter keeps, only the first few asked in order.
    const auto evenA = [](const GearTrain& train) { return train.drivenA % 2 == 0; };
    BestTrainQuery::KeptTrains kept = query.BestKept(wantedTpi, count, evenA, 3);
    std::vector<GearTrain> keptFirst;
    std::copy_if(first.begin(), first.end(), std::back_inserter(keptFirst), evenA);
    EXPECT_EQ(kept.looked, first.size());
    if (!first.empty()) {
      EXPECT_EQ(kept.last, first.back());
    }
    const auto ordered = static_cast<std::ptrdiff_t>(std::min<std::size_t>(3, keptFirst.size()));
    EXPECT_TRUE(kept.kept.size() >= static_cast<std::size_t>(ordered) &&
                std::equal(keptFirst.begin(), keptFirst.begin() + ordered, kept.kept.begin()));
    std::sort(kept.kept.begin(), kept.kept.end(), RanksBefore);
    EXPECT_EQ(kept.kept, keptFirst);
  }
  return ties;
}

// Products of pairs that repeat, through two ratios that each cut 8 TPI exactly: each ratio
// ties more trains than some counts asked.
TEST(DriveQuery, ManyTiesThroughEachRatioAnswerAsTheBruteForce) {
  const Gearbox box{{{"range", {"A", "B"}, {{1, 1}, {2, 1}}}}};
  const std::vector<GearTrain> ties =
      ExpectAsBruteForce(8, TeethOf({20, 24, 30, 32, 40, 48, 60, 64, 80, 96}), box, 8);
  for (const int ratio : {0, 1}) {
    EXPECT_GT(std::count_if(ties.begin(), ties.end(),
                            [ratio](const GearTrain& train) { return train.boxRatio == ratio; }),
              17);
  }
}

TEST(DriveQuery, RandomLathesAndBoxesAnswerAsTheBruteForce) {
  std::mt19937 random(20261218);
  const std::vector<std::int32_t> pool = {20, 24, 25, 30, 32, 40, 45, 48, 50, 60, 64, 72, 127};
  const std::vector<ExactRatio> ratios = {{1, 1}, {2, 1}, {1, 2}, {4, 5}, {2, 3}, {3, 2}};
  const auto pick = [&random](std::size_t size) {
    return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
  };
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::int32_t> gears(2 + pick(5));
    for (std::int32_t& gear : gears) gear = pool[pick(pool.size())];
    GearboxLever lever{"range", {}, {}};
    for (std::size_t p = 0; p < 2 + pick(3); ++p) {
      lever.positions.push_back(std::string(1, static_cast<char>('A' + p)));
      lever.ratios.push_back(ratios[pick(ratios.size())]);
    }
    const double wanted = std::vector<double>{8, 11.5, 13, 20, 4.5}[pick(5)];
    ExpectAsBruteForce(8, TeethOf(gears), {{lever}}, wanted);
  }
}

}  // namespace
}  // namespace kestrova
