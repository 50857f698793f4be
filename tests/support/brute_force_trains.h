#pragma once

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

#include "calc/best_trains.h"
#include "calc/calc_inputs.h"
#include "calc/train_arithmetic.h"

// The reference the train queries are checked against: every choice of slots, tried one by
// one with the window's own arithmetic.
namespace kestrova::testing {

// Every train of the lathe, arrangement by arrangement, in slot order; a train that several
// slot choices make appears once per choice.
inline std::vector<GearTrain> EveryArrangement(double leadTpi, const GearTeeth& teeth,
                                               double wantedTpi) {
  std::vector<GearTrain> trains;
  for (int i = 0; i < kGearCount; ++i) {
    for (int l = 0; l < kGearCount; ++l) {
      const std::int32_t a = teeth[i];
      const std::int32_t d = teeth[l];
      if (a == kEmptySlot || d == kEmptySlot) continue;
      if (a != d) {
        const double tpi = SimpleTpi(leadTpi, a, d);
        trains.push_back({TrainKind::kSimple, a, 0, 0, d, tpi, ThreadErrorPercent(wantedTpi, tpi)});
      }
      for (int j = 0; j < kGearCount; ++j) {
        for (int k = 0; k < kGearCount; ++k) {
          if (i == l || j == i || j == l || k == i || k == j || k == l) continue;
          const std::int32_t b = teeth[j];
          const std::int32_t c = teeth[k];
          if (b == kEmptySlot || c == kEmptySlot) continue;
          const double tpi = CompoundTpi(leadTpi, a, b, c, d);
          trains.push_back(
              {TrainKind::kCompound, a, b, c, d, tpi, ThreadErrorPercent(wantedTpi, tpi)});
        }
      }
    }
  }
  return trains;
}

// Every distinct train once, in the order of RanksBefore: what the best-train query answers
// when asked for all of them.
inline std::vector<GearTrain> AllTrainsRanked(double leadTpi, const GearTeeth& teeth,
                                              double wantedTpi) {
  std::vector<GearTrain> trains;
  std::set<std::tuple<TrainKind, std::int32_t, std::int32_t, std::int32_t, std::int32_t>> seen;
  for (const GearTrain& train : EveryArrangement(leadTpi, teeth, wantedTpi)) {
    if (seen.emplace(train.kind, train.drivenA, train.drivenB, train.driverC, train.driverD)
            .second) {
      trains.push_back(train);
    }
  }
  std::sort(trains.begin(), trains.end(), RanksBefore);
  return trains;
}

}  // namespace kestrova::testing
