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

GearTeeth TeethOf(const std::vector<std::int32_t>& gears) {
  GearTeeth teeth;
  teeth.fill(kEmptySlot);
  std::copy(gears.begin(), gears.end(), teeth.begin());
  return teeth;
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
