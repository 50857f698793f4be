#include "calc/three_pair_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "calc/train_arithmetic.h"
#include "tests/support/brute_force_trains.h"

namespace kestrova {
namespace {

using testing::TeethOf;

using testing::EveryTrainOfUpTo;

// Checks every count and every number of pairs against the brute force; a count of 40 is
// past the ties of many exact rows.
void ExpectAgrees(double lead, const std::vector<std::int32_t>& gears, double required) {
  const PairTrainQuery query(lead, TeethOf(gears));
  for (int pairs = 1; pairs <= 3; ++pairs) {
    const std::vector<GearTrain> every = EveryTrainOfUpTo(pairs, lead, gears, required);
    for (const std::size_t count : {1, 3, 8, 40}) {
      SCOPED_TRACE(::testing::Message() << "lead " << lead << " thread " << required << " pairs "
                                        << pairs << " count " << count);
      PairTrainQuery::RankedTrains ranked = query.BestWithTies(required, count, pairs);
      const std::vector<GearTrain> best(
          every.begin(),
          every.begin() + static_cast<std::ptrdiff_t>(std::min(count, every.size())));
      ASSERT_EQ(ranked.best, best);
      // Best keeps only the first `count` while it searches, the ties past them left out.
      EXPECT_EQ(query.Best(required, count, pairs), best);
      std::vector<GearTrain> ties;
      for (const GearTrain& train : every) {
        if (train.errorPercent == every.front().errorPercent && train.kind == every.front().kind) {
          ties.push_back(train);
        }
      }
      std::sort(ranked.tiedWithFirst.begin(), ranked.tiedWithFirst.end(), RanksBefore);
      EXPECT_EQ(ranked.tiedWithFirst, ties);
      // Within is every train below an error, in Best's order.
      const double cut = every[std::min(every.size(), 2 * count) - 1].errorPercent;
      std::vector<GearTrain> below;
      std::copy_if(every.begin(), every.end(), std::back_inserter(below),
                   [&](const GearTrain& train) { return train.errorPercent < cut; });
      EXPECT_EQ(query.Within(required, cut, pairs), below);
    }
  }
}

// Small sets with repeated teeth, so that gears on hand once are used once and twice where
// there are two; threads that six gears cut exactly (many trains tie) and threads between.
TEST(ThreePairSearch, AgreesWithEverySelectionOfUpToSixGears) {
  std::mt19937 random(29);
  std::uniform_int_distribution<std::int32_t> teeth(12, 40);
  std::uniform_int_distribution<int> sizes(6, 8);
  std::uniform_real_distribution<double> spread(-1.5, 1.5);
  for (int round = 0; round < 30; ++round) {
    std::vector<std::int32_t> gears(static_cast<std::size_t>(sizes(random)));
    for (std::int32_t& gear : gears) gear = teeth(random);
    if (round % 3 == 0) gears[1] = gears[0];
    // A lead of either sign, as a chart allows.
    const double lead = (round % 2 == 0 ? 8 : 25.4 / 3) * (round % 5 == 4 ? -1 : 1);
    std::vector<std::int32_t> picked = gears;
    std::shuffle(picked.begin(), picked.end(), random);
    const double cut =
        ThreePairTpi(lead, picked[0], picked[1], picked[2], picked[3], picked[4], picked[5]);
    ExpectAgrees(lead, gears, cut);
    ExpectAgrees(lead, gears, lead * std::exp(spread(random)));
    // Every train cuts the other way: the smallest ratio is the nearest.
    if (lead < 0) ExpectAgrees(lead, gears, 12);
  }
}

// Products of three gears beyond 64 bits, and different products that round to one double:
// each is its own product.
TEST(ThreePairSearch, AgreesWhereProductsPassSixtyFourBits) {
  const std::vector<std::int32_t> gears = {2147483646, 2147483645, 2147483644, 2147483642,
                                           2147483641, 2147483647, 65536,      46341};
  ExpectAgrees(8, gears,
               ThreePairTpi(8, 2147483647, 2147483645, 46341, 2147483646, 65536, 2147483641));
  ExpectAgrees(8, gears, 8.5);
}

// Six roundings in different orders can store one ratio's trains as two neighbouring
// doubles. A thread equal to the rarer of them must be found as an exact hit by the trains
// that cut it and by no others of their ratio.
TEST(ThreePairSearch, TellsApartTrainsOfOneRatioStoredApart) {
  const std::vector<std::int32_t> gears = {23, 29, 31, 37, 41, 43, 47};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> leads(4, 16);
  for (int tries = 0; tries < 2000; ++tries) {
    const double lead = leads(random);
    // Every order of the driven gears 23, 29, 31 and drivers 37, 41, 43: one ratio.
    std::array<std::int32_t, 3> in{23, 29, 31};
    std::vector<double> threads;
    do {
      std::array<std::int32_t, 3> out{37, 41, 43};
      do {
        threads.push_back(ThreePairTpi(lead, in[0], in[1], in[2], out[0], out[1], out[2]));
      } while (std::next_permutation(out.begin(), out.end()));
    } while (std::next_permutation(in.begin(), in.end()));
    std::sort(threads.begin(), threads.end());
    if (threads.front() == threads.back()) continue;
    const auto rarer = std::count(threads.begin(), threads.end(), threads.front()) * 2 < 36
                           ? threads.front()
                           : threads.back();
    ExpectAgrees(lead, gears, rarer);
    return;
  }
  FAIL() << "no lead stores the trains of one ratio apart";
}

TEST(ThreePairSearch, NoTrainsWithoutSixGears) {
  const PairTrainQuery query(8, TeethOf({20, 30, 40, 50, 60}));
  const std::vector<GearTrain> best = query.Best(12, 500, 3);
  EXPECT_EQ(best.size(), EveryTrainOfUpTo(2, 8, {20, 30, 40, 50, 60}, 12).size());
  EXPECT_TRUE(std::none_of(best.begin(), best.end(), [](const GearTrain& train) {
    return train.kind == TrainKind::kThreePair;
  }));
}

TEST(ThreePairSearch, RefusesOtherCountsOfPairs) {
  const PairTrainQuery query(8, TeethOf({20, 30, 40, 50, 60, 70}));
  for (const int pairs : {0, 4}) {
    EXPECT_THROW(static_cast<void>(query.Best(12, 1, pairs)), std::invalid_argument);
    EXPECT_THROW(static_cast<void>(query.Within(12, 1, pairs)), std::invalid_argument);
  }
}

}  // namespace
}  // namespace kestrova
