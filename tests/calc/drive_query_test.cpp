#include "calc/drive_query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

#include "tests/support/brute_force_trains.h"

namespace kestrova {
namespace {

using testing::TeethOf;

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

// Every train of up to `pairs` pairs through every distinct ratio of the box, named by it.
std::vector<GearTrain> EveryDrive(int pairs, double lead, const std::vector<std::int32_t>& gears,
                                  const Gearbox& box, double wanted) {
  std::vector<ExactRatio> ratios;
  for (const GearboxSetting& setting : GearboxSettings(box)) {
    if (std::find(ratios.begin(), ratios.end(), setting.ratio) == ratios.end()) {
      ratios.push_back(setting.ratio);
    }
  }
  std::vector<GearTrain> trains;
  for (std::size_t r = 0; r < ratios.size(); ++r) {
    for (GearTrain train :
         testing::EveryTrainOfUpTo(pairs, BoxedLeadTpi(lead, ratios[r]), gears, wanted)) {
      train.boxRatio = static_cast<std::uint16_t>(r);
      trains.push_back(train);
    }
  }
  std::sort(trains.begin(), trains.end(), RanksBefore);
  return trains;
}

// The drive of one, two or three pairs, with and without a box (one of whose settings
// repeats a ratio), against every train through every ratio: the best, the first's ties
// (of its number of pairs where a train may have one or three) and those within an error.
TEST(DriveQuery, AgreesWithEveryTrainThroughEveryRatio) {
  const Gearbox box{{{"range", {"A", "B", "C"}, {{2, 1}, {1, 1}, {3, 4}}},
                     {"tumbler", {"1", "2"}, {{1, 1}, {1, 2}}}}};
  std::mt19937 random(26);
  std::uniform_int_distribution<std::int32_t> teeth(15, 45);
  std::uniform_real_distribution<double> spread(-1, 1);
  for (int round = 0; round < 6; ++round) {
    std::vector<std::int32_t> gears(7);
    for (std::int32_t& gear : gears) gear = teeth(random);
    if (round % 2 == 0) gears[1] = gears[0];
    const double lead = 8;
    std::vector<double> wanted = {
        lead * std::exp(spread(random)),
        ThreePairTpi(lead, gears[0], gears[2], gears[3], gears[4], gears[5], gears[6])};
    for (const Gearbox& onLathe : {Gearbox{}, box}) {
      for (int pairs = 1; pairs <= 3; ++pairs) {
        const DriveQuery query(lead, TeethOf(gears), onLathe, pairs);
        for (const double thread : wanted) {
          SCOPED_TRACE(::testing::Message() << "round " << round << " pairs " << pairs << " levers "
                                            << onLathe.levers.size() << " thread " << thread);
          const std::vector<GearTrain> every = EveryDrive(pairs, lead, gears, onLathe, thread);
          for (const std::size_t count : {1, 5}) {
            const std::vector<GearTrain> best(
                every.begin(),
                every.begin() + static_cast<std::ptrdiff_t>(std::min(count, every.size())));
            EXPECT_EQ(query.Best(thread, count), best);
            // Of the same trains, those a filter keeps, all put in order here.
            const auto even = [](const GearTrain& train) { return train.drivenA % 2 == 0; };
            const BestTrainQuery::KeptTrains kept = query.BestKept(thread, count, even, count);
            std::vector<GearTrain> evenBest;
            std::copy_if(best.begin(), best.end(), std::back_inserter(evenBest), even);
            EXPECT_EQ(kept.kept, evenBest);
            EXPECT_EQ(kept.looked, best.size());
            if (!best.empty()) {
              EXPECT_EQ(kept.last, best.back());
            }
            BestTrainQuery::RankedTrains ranked = query.BestWithTies(thread, count);
            EXPECT_EQ(ranked.best, best);
            if (pairs == 2) continue;  // two-pair ties are BestTrainQuery's, tested there
            std::vector<GearTrain> ties;
            std::copy_if(every.begin(), every.end(), std::back_inserter(ties),
                         [&](const GearTrain& train) {
                           return train.errorPercent == every.front().errorPercent &&
                                  train.kind == every.front().kind;
                         });
            std::sort(ranked.tiedWithFirst.begin(), ranked.tiedWithFirst.end(), RanksBefore);
            EXPECT_EQ(ranked.tiedWithFirst, ties);
          }
          const double cut = every[std::min<std::size_t>(every.size(), 12) - 1].errorPercent;
          std::vector<GearTrain> within;
          std::copy_if(every.begin(), every.end(), std::back_inserter(within),
                       [&](const GearTrain& train) { return train.errorPercent < cut; });
          EXPECT_EQ(query.Within(thread, cut), within);
        }
      }
    }
  }
}

}  // namespace
}  // namespace kestrova
