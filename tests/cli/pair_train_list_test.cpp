#include "cli/pair_train_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "calc/entry_texts.h"

namespace kestrova {
namespace {

Lathe LatheOf(const std::vector<std::string>& gears, const std::string& maxError) {
  EntryTexts entries{"8", "", maxError, "1", {}, false, false};
  entries.gears.fill("0");
  std::copy(gears.begin(), gears.end(), entries.gears.begin());
  return ReadLathe(entries, '.');
}

std::array<std::int32_t, 6> Selection(const GearTrain& train) {
  std::array<std::int32_t, 6> gears = {train.drivenA, train.drivenB, train.drivenE,
                                       train.driverC, train.driverD, train.driverF};
  std::sort(gears.begin(), gears.begin() + 3);
  std::sort(gears.begin() + 3, gears.end());
  return gears;
}

// The list is PairTrainQuery's order, cut at the maximum error and at kListedPairTrains, with
// each selection of gears once: every train the query ranks before the last one listed has
// its selection listed, and none listed is at or beyond the maximum.
TEST(PairTrainList, TheQuerysBestOnePerSelection) {
  const std::vector<std::string> gears = {"20", "24", "30", "36", "40", "45",
                                          "50", "56", "60", "64", "72", "127"};
  for (const auto& [pairs, maxError, thread] :
       {std::tuple{3, "1", 25.4 / 1.25}, std::tuple{3, "0.05", 25.4 / 0.7},
        std::tuple{1, "5", 11.0}, std::tuple{3, "0.0001", 13.0}}) {
    SCOPED_TRACE(std::to_string(pairs) + " pairs, max " + maxError);
    const Lathe lathe = LatheOf(gears, maxError);
    const std::vector<GearTrain> listed = ListedPairTrains(lathe, {thread, false}, pairs);
    ASSERT_LE(listed.size(), kListedPairTrains);
    std::set<std::array<std::int32_t, 6>> selections;
    for (const GearTrain& train : listed) {
      EXPECT_LT(train.errorPercent, lathe.maxErrorPercent);
      EXPECT_LE(PairsOf(train.kind), pairs);
      EXPECT_TRUE(selections.insert(Selection(train)).second) << "a selection listed twice";
    }
    EXPECT_TRUE(std::is_sorted(listed.begin(), listed.end(), RanksBefore));
    const PairTrainQuery query(lathe.leadTpi, lathe.teeth);
    const std::vector<GearTrain> best = query.Best(thread, 2000, pairs);
    for (const GearTrain& train : best) {
      const bool before = listed.empty() || RanksBefore(train, listed.back());
      const bool within = train.errorPercent < lathe.maxErrorPercent;
      if (within && (before || listed.size() < kListedPairTrains)) {
        EXPECT_TRUE(selections.contains(Selection(train)))
            << "missing " << train.drivenA << " " << train.drivenB << " " << train.drivenE << " / "
            << train.driverC << " " << train.driverD << " " << train.driverF;
      }
    }
  }
}

TEST(PairTrainList, OneLinePerTrainInCheckOrder) {
  const GearTrain three{.kind = TrainKind::kThreePair,
                        .drivenA = 25,
                        .drivenB = 50,
                        .driverC = 30,
                        .driverD = 35,
                        .tpi = 16.931216931216931,
                        .errorPercent = 0.0122,
                        .drivenE = 80,
                        .driverF = 45};
  EXPECT_EQ(PairTrainLine(three, true, ','),
            "three pairs  25 50 80 / 30 35 45  cuts 1,500 mm  error 0,012 %\n");
  const GearTrain two{TrainKind::kCompound, 50, 55, 20, 65, 16.923, 0.0601};
  EXPECT_EQ(PairTrainLine(two, false, '.'),
            "two pairs    50 55 / 20 65  cuts 16.92 TPI  error 0.060 %\n");
  const GearTrain simple{TrainKind::kSimple, 48, 0, 0, 32, 12, 0};
  EXPECT_EQ(PairTrainLine(simple, false, '.'), "simple       48 / 32  cuts 12 TPI  error 0 %\n");
}

}  // namespace
}  // namespace kestrova
