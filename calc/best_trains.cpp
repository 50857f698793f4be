#include "calc/best_trains.h"

#include <algorithm>
#include <set>
#include <tuple>

#include "calc/train_lister.h"

namespace kestrova {

namespace {

constexpr std::int32_t kEmptySlot = 1;

// Every train of the lathe once, with its values against the wanted thread.
std::vector<GearTrain> AllTrains(double leadTpi, const GearTeeth& teeth, double requiredTpi) {
  std::vector<GearTrain> trains;
  std::set<std::tuple<TrainKind, std::int32_t, std::int32_t, std::int32_t, std::int32_t>> seen;
  const auto add = [&](TrainKind kind, std::int32_t a, std::int32_t b, std::int32_t c,
                       std::int32_t d, double tpi) {
    if (!seen.emplace(kind, a, b, c, d).second) return;
    trains.push_back({kind, a, b, c, d, tpi, ThreadErrorPercent(requiredTpi, tpi)});
  };
  for (int i = 0; i < kGearCount; ++i) {
    const std::int32_t a = teeth[i];
    if (a == kEmptySlot) continue;
    for (int l = 0; l < kGearCount; ++l) {
      const std::int32_t d = teeth[l];
      if (d == kEmptySlot) continue;
      if (a != d) add(TrainKind::kSimple, a, 0, 0, d, SimpleTpi(leadTpi, a, d));
      if (l == i) continue;  // a compound train takes four different slots
      for (int j = 0; j < kGearCount; ++j) {
        const std::int32_t b = teeth[j];
        if (j == i || j == l || b == kEmptySlot) continue;
        for (int k = 0; k < kGearCount; ++k) {
          const std::int32_t c = teeth[k];
          if (k == i || k == j || k == l || c == kEmptySlot) continue;
          add(TrainKind::kCompound, a, b, c, d, CompoundTpi(leadTpi, a, b, c, d));
        }
      }
    }
  }
  std::sort(trains.begin(), trains.end(), RanksBefore);
  return trains;
}

}  // namespace

bool RanksBefore(const GearTrain& left, const GearTrain& right) {
  const auto key = [](const GearTrain& train) {
    return std::tuple(train.errorPercent, train.kind != TrainKind::kSimple, train.drivenA,
                      train.drivenB, train.driverC, train.driverD);
  };
  return key(left) < key(right);
}

BestTrainQuery::BestTrainQuery(double leadTpi, const GearTeeth& teeth)
    : leadTpi_(leadTpi), teeth_(teeth) {}

std::vector<GearTrain> BestTrainQuery::Best(double requiredTpi, std::size_t count) const {
  std::vector<GearTrain> trains = AllTrains(leadTpi_, teeth_, requiredTpi);
  if (trains.size() > count) trains.resize(count);
  return trains;
}

std::vector<GearTrain> BestTrainQuery::Within(double requiredTpi, double maxErrorPercent) const {
  std::vector<GearTrain> trains = AllTrains(leadTpi_, teeth_, requiredTpi);
  trains.erase(
      std::find_if(trains.begin(), trains.end(),
                   [&](const GearTrain& train) { return !(train.errorPercent < maxErrorPercent); }),
      trains.end());
  return trains;
}

}  // namespace kestrova
