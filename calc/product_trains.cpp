#include "calc/product_trains.h"

#include "calc/train_arithmetic.h"

namespace kestrova {

namespace {

// Below this many teeth, a leadscrew's double (53 significant bits) times the first driven
// gear is exact with a 64-bit significand, so the compound thread rounds the same for
// every driven pair of one product: once, at lead·A·B.
constexpr std::int32_t kAlikeTeethLimit = 1 << 11;

// Two pairs that share no gear position are on hand together: each pair is on hand alone.
bool PairsOnHand(const GearPair& driven, const GearPair& driver, const TrainSpace& space) {
  const bool shareNone = driven.first != driver.first && driven.first != driver.second &&
                         driven.second != driver.first && driven.second != driver.second;
  return shareNone || space.OnHand({driven.first, driven.second, driver.first, driver.second});
}

}  // namespace

bool DrivenPairsCutAlike(const TrainSpace& space) {
  return space.DistinctTeeth().empty() || space.DistinctTeeth().back() < kAlikeTeethLimit;
}

void ThrowFirstFault(double leadTpi, std::span<const std::int32_t> teeth, double requiredTpi) {
  for (std::size_t i = 0; i < teeth.size(); ++i) {
    if (teeth[i] == kEmptySlot) continue;
    for (std::size_t l = 0; l < teeth.size(); ++l) {
      if (teeth[l] == kEmptySlot) continue;
      if (teeth[i] != teeth[l]) {
        ThreadErrorPercent(requiredTpi, SimpleTpi(leadTpi, teeth[i], teeth[l]));
      }
      if (l == i) continue;
      for (std::size_t j = 0; j < teeth.size(); ++j) {
        if (j == i || j == l || teeth[j] == kEmptySlot) continue;
        for (std::size_t k = 0; k < teeth.size(); ++k) {
          if (k == i || k == j || k == l || teeth[k] == kEmptySlot) continue;
          ThreadErrorPercent(requiredTpi,
                             CompoundTpi(leadTpi, teeth[i], teeth[j], teeth[k], teeth[l]));
        }
      }
    }
  }
}

void AddCompoundTrains(const TrainSpace& space, bool drivenPairsCutAlike, double leadTpi,
                       std::size_t driven, std::size_t driver, double requiredTpi,
                       std::vector<GearTrain>& trains) {
  const std::vector<std::int32_t>& teeth = space.DistinctTeeth();
  const PairsByProduct& pairs = space.Pairs();
  for (const GearPair& driverPair : pairs.WithProduct(driver)) {
    const std::int32_t c = teeth[driverPair.first], d = teeth[driverPair.second];
    bool computed = false;
    double tpi = 0, error = 0;
    for (const GearPair& drivenPair : pairs.WithProduct(driven)) {
      if (!PairsOnHand(drivenPair, driverPair, space)) continue;
      const std::int32_t a = teeth[drivenPair.first], b = teeth[drivenPair.second];
      if (!computed || !drivenPairsCutAlike) {
        tpi = CompoundTpi(leadTpi, a, b, c, d);
        error = ThreadErrorPercent(requiredTpi, tpi);
        computed = true;
      }
      trains.push_back({TrainKind::kCompound, a, b, c, d, tpi, error});
    }
  }
}

}  // namespace kestrova
