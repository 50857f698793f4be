#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "calc/best_trains.h"
#include "calc/calc_inputs.h"
#include "calc/train_arithmetic.h"

// The reference the train queries are checked against: every choice of slots, tried one by
// one with the window's own arithmetic.
namespace kestrova::testing {

// A three-pair train of these teeth, driven A, B and E, drivers C, D and F; no values.
inline GearTrain ThreePairTrain(int a, int b, int e, int c, int d, int f) {
  return {.kind = TrainKind::kThreePair,
          .drivenA = a,
          .drivenB = b,
          .driverC = c,
          .driverD = d,
          .drivenE = e,
          .driverF = f};
}

// A lathe's slots holding these gears, the rest empty.
inline GearTeeth TeethOf(const std::vector<std::int32_t>& gears) {
  GearTeeth teeth;
  teeth.fill(kEmptySlot);
  std::copy(gears.begin(), gears.end(), teeth.begin());
  return teeth;
}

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

// Every selection of two, four or six different gears of `gears`, in every order, as trains
// of one (driven and driver of different teeth), two or three pairs up to `pairs`; equal
// teeth in equal places kept once; in the order of RanksBefore. Gears of equal teeth are
// told apart only by how many there are, so a lathe of many equal gears stays quick.
inline std::vector<GearTrain> EveryTrainOfUpTo(int pairs, double leadTpi,
                                               const std::vector<std::int32_t>& gears,
                                               double wantedTpi) {
  std::vector<GearTrain> trains;
  std::vector<std::int32_t> chosen;  // teeth
  std::map<std::int32_t, std::size_t> left;
  for (const std::int32_t teeth : gears) ++left[teeth];
  const auto add = [&]() {
    const auto t = [&](std::size_t n) { return chosen[n]; };
    GearTrain train;
    if (chosen.size() == 2) {
      if (t(0) == t(1)) return;
      train = {.kind = TrainKind::kSimple,
               .drivenA = t(0),
               .driverD = t(1),
               .tpi = SimpleTpi(leadTpi, t(0), t(1))};
    } else if (chosen.size() == 4) {
      train = {.kind = TrainKind::kCompound,
               .drivenA = t(0),
               .drivenB = t(1),
               .driverC = t(2),
               .driverD = t(3),
               .tpi = CompoundTpi(leadTpi, t(0), t(1), t(2), t(3))};
    } else {
      train = {.kind = TrainKind::kThreePair,
               .drivenA = t(0),
               .drivenB = t(1),
               .driverC = t(3),
               .driverD = t(4),
               .tpi = ThreePairTpi(leadTpi, t(0), t(1), t(2), t(3), t(4), t(5)),
               .drivenE = t(2),
               .driverF = t(5)};
    }
    train.errorPercent = ThreadErrorPercent(wantedTpi, train.tpi);
    trains.push_back(train);
  };
  const auto choose = [&](auto& self, std::size_t length) -> void {
    if (chosen.size() == length) {
      add();
      return;
    }
    for (auto& [teeth, count] : left) {
      if (count == 0) continue;
      --count;
      chosen.push_back(teeth);
      self(self, length);
      chosen.pop_back();
      ++count;
    }
  };
  for (int n = 1; n <= pairs; ++n) choose(choose, 2 * static_cast<std::size_t>(n));
  std::sort(trains.begin(), trains.end(), RanksBefore);
  return trains;
}

}  // namespace kestrova::testing
