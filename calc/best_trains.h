#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>
#include <vector>

#include "calc/calc_inputs.h"
#include "calc/gear_pairs.h"
#include "calc/train_arithmetic.h"
#include "calc/value_places.h"

namespace kestrova {

enum class TrainKind { kCompound, kSimple };

// One setup of the gears. Teeth by position: driven A and B, driver C and D. A simple
// train uses positions A and D only; B and C hold 0.
struct GearTrain {
  TrainKind kind = TrainKind::kCompound;
  std::int32_t drivenA = 0;
  std::int32_t drivenB = 0;
  std::int32_t driverC = 0;
  std::int32_t driverD = 0;
  double tpi = 0;           // as the window computes it for this train
  double errorPercent = 0;  // as the window computes it against the wanted thread

  friend bool operator==(const GearTrain&, const GearTrain&) = default;
};

// The trains of one lathe, counted as the window counts them: a compound train takes four
// different slots, a simple train a driven and a driver gear of different teeth, and no
// train uses an empty slot. Trains with the same teeth in the same positions are one
// train. Every value is computed exactly as the window computes it, so a train's error
// text matches the window's line for it. Building a query sorts the teeth products once;
// each question then computes only the trains near the wanted thread.
class BestTrainQuery {
 public:
  // leadTpi as the window forms it (metric conversion, then the kludge factor); teeth
  // normalised (below 2 is an empty slot).
  BestTrainQuery(double leadTpi, const GearTeeth& teeth);

  // The `count` trains with the smallest error for the wanted thread (in TPI, not 0), in
  // increasing error; on equal error a simple train first, then by teeth A, B, C, D.
  // Throws the window's EMathError where computing a train's values faults.
  std::vector<GearTrain> Best(double requiredTpi, std::size_t count) const;

  // The trains Best gives, and beside them every train whose error equals the first one's
  // (that one included), in no particular order: a caller can choose among equal trains
  // by its own rule without asking again.
  struct RankedTrains {
    std::vector<GearTrain> best;
    std::vector<GearTrain> tiedWithFirst;
  };
  RankedTrains BestWithTies(double requiredTpi, std::size_t count) const;

  // Of the trains Best gives, those `keep` takes, the first `ordered` of them in Best's
  // order and the rest after them in no order; beside them how many Best gave and the last
  // of them. Only what is asked for is put in order, which matters where a caller keeps
  // many and looks at few.
  struct KeptTrains {
    std::vector<GearTrain> kept;
    std::size_t looked = 0;
    GearTrain last{};  // when looked > 0
  };
  KeptTrains BestKept(double requiredTpi, std::size_t count,
                      const std::function<bool(const GearTrain&)>& keep, std::size_t ordered) const;

  // Every train whose error is strictly below maxErrorPercent, in the order of Best.
  std::vector<GearTrain> Within(double requiredTpi, double maxErrorPercent) const;

 private:
  // Ends with the error of the first train whose values fault, if any does. True when no
  // value of any train can come near overflow, so that estimates in double hold.
  bool CheckFaults(double requiredTpi) const;
  // The error of a train with these teeth products, estimated in double precision.
  double EstimatedError(double requiredTpi, double driven, double driver) const;
  // For a driven product, by its position in pairs_'s products: where its ideal driver
  // product would go among them, the nearer of the two products beside that place, and its
  // offset from the ideal relative to itself, computed quickly (infinite when there is no
  // product).
  struct NearestDriver {
    double offset;
    std::uint32_t driven;
    std::uint32_t meet;
    std::uint32_t product;
  };
  // The nearest drivers of the driven products [first, end): those whose ideal driver lies
  // among the products, and one more on each side. Beyond those the nearest driver is the
  // first or the last product, and lies farther the farther out the driven product is.
  struct NearestDrivers {
    std::size_t first;
    std::size_t end;
    std::vector<NearestDriver> drivers;
    std::size_t nearest;  // the entry of the smallest offset, when there is any
  };
  NearestDrivers FindNearestDrivers(double driverPerDriven) const;
  // The compound trains of two products the gears can fill.
  std::size_t CompoundTrainCount(std::size_t drivenProduct, std::size_t driverProduct) const;
  // At least the count-th smallest estimate of all trains: the largest estimate among the
  // nearest ratios of driven products, taken by smallest offset, until they make `count`
  // trains; infinite when they never do.
  double CountthBound(double requiredTpi, std::size_t count, const NearestDrivers& drivers) const;
  // The same bound where the nearest ratio alone is not enough: every driven product's
  // ratios merged in increasing offset, so that the bound is the count-th smallest
  // estimate among the compound trains, however far the ratios lie.
  double MergedCountthBound(double requiredTpi, std::size_t count) const;
  // A driven and a driver value near the wanted ratio, by their positions in
  // distinctTeeth_ for a simple train or in pairs_'s products for a compound one, with the
  // estimated error of the trains they make.
  struct NearRatio {
    double estimatedError;
    TrainKind kind;
    std::uint32_t driven;
    std::uint32_t driver;
  };
  // Every ratio whose estimated error may be at most `bound`: its driver lies within
  // `reach` of the ideal driver, relative to the driver.
  std::vector<NearRatio> NearRatios(double requiredTpi, const NearestDrivers& nearest, double bound,
                                    double reach) const;
  // Appends the trains of the ratio that the gears can fill, with their exact values.
  void AddExactTrains(const NearRatio& ratio, double requiredTpi,
                      std::vector<GearTrain>& trains) const;
  // Every train that can rank among the `count` best, with its exact values, in no order:
  // all those whose error is at most the count-th smallest, so all ties with the first.
  std::vector<GearTrain> Contenders(double requiredTpi, std::size_t count) const;

  double leadTpi_;
  GearTeeth teeth_;
  std::vector<std::int32_t> distinctTeeth_;  // increasing
  std::vector<int> copies_;                  // gears with each of distinctTeeth_
  // Ordered pairs of positions in distinctTeeth_ that the gears can fill at once.
  PairsByProduct pairs_;
  // The thread of a compound train depends on its driven pair only through its product.
  bool drivenPairsCutAlike_;
  // pairs_'s products and their inverses, between infinities at both ends.
  std::vector<double> paddedProducts_;
  std::vector<double> paddedInverses_;
  ValuePlaces productPlaces_;  // of pairs_'s products
};

// Orders trains as Best lists them. Inline: the sorts of many thousand trains call it.
inline bool RanksBefore(const GearTrain& left, const GearTrain& right) {
  const auto key = [](const GearTrain& train) {
    return std::tuple(train.errorPercent, train.kind != TrainKind::kSimple, train.drivenA,
                      train.drivenB, train.driverC, train.driverD);
  };
  return key(left) < key(right);
}

}  // namespace kestrova
