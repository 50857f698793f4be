#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <tuple>
#include <vector>

#include "calc/calc_inputs.h"
#include "calc/train_arithmetic.h"
#include "calc/train_space.h"
#include "calc/value_places.h"

namespace kestrova {

enum class TrainKind { kCompound, kSimple, kThreePair };

// The pairs of gears a train of the kind has: a simple train one, a compound train two.
constexpr int PairsOf(TrainKind kind) {
  return kind == TrainKind::kSimple ? 1 : kind == TrainKind::kCompound ? 2 : 3;
}

// One setup of the gears, a chain of one to three pairs. Teeth by position: driven A, B and
// E, driver C, D and F; the thread cut is the leadscrew's times (A·B·E) / (C·D·F) over the
// gears the train has. A simple train uses positions A and D only, a compound train A to D;
// the others hold 0.
struct GearTrain {
  TrainKind kind = TrainKind::kCompound;
  std::int32_t drivenA = 0;
  std::int32_t drivenB = 0;
  std::int32_t driverC = 0;
  std::int32_t driverD = 0;
  double tpi = 0;           // as the window computes it for this train
  double errorPercent = 0;  // as the window computes it against the wanted thread
  // Which of the gearbox's distinct ratios drives the leadscrew after the train (an index
  // into DriveQuery::BoxRatios); 0 on a lathe without a box.
  std::uint16_t boxRatio = 0;
  // The third pair, last so that the teeth of fewer pairs keep their places in a list.
  std::int32_t drivenE = 0;
  std::int32_t driverF = 0;

  friend bool operator==(const GearTrain&, const GearTrain&) = default;
};

// The trains of one lathe, counted as the window counts them: a compound train takes four
// different slots, a simple train a driven and a driver gear of different teeth, and no
// train uses an empty slot. Trains with the same teeth in the same positions are one
// train. Every value is computed exactly as the window computes it, so a train's error
// text matches the window's line for it. A query builds the lathe's train space once; each
// question then computes only the trains in the space's range of ratios near the thread.
class BestTrainQuery {
 public:
  // leadTpi as the window forms it (metric conversion, then the kludge factor); teeth
  // normalised (below 2 is an empty slot), by slot: a lathe's GearTeeth, or more gears where
  // the advisor adds them, up to TrainSpace's limit.
  BestTrainQuery(double leadTpi, std::span<const std::int32_t> teeth);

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
  // value of any train can come near overflow, so that the space's ratio ranges hold.
  bool CheckFaults(double requiredTpi) const;
  // A driven and a driver product, by their positions in the space's products.
  struct ProductRatio {
    std::size_t driven;
    std::size_t driver;
  };
  // For driven products [first, first + meets.size()), where each one's ideal driver,
  // driven·driverPerDriven, would go among the products (all of them when that is not
  // positive); and the product ratio whose driver lies nearest its ideal, relative to the
  // driver, none when there are no products. The nearest is only a choice of where to
  // look first: any ratio would do for correctness.
  struct IdealDrivers {
    double driverPerDriven;
    std::size_t first;
    std::vector<std::uint32_t> meets;
    std::optional<ProductRatio> nearest;
  };
  IdealDrivers FindIdealDrivers(double driverPerDriven) const;
  // At least the count-th smallest error of all trains: the count-th smallest among the
  // trains of the ratios nearest the ideal, taken in increasing offset until they make
  // `count` trains; infinite when they never do.
  double CountthError(double requiredTpi, std::size_t count, const IdealDrivers& ideals) const;
  // The count-th smallest error of the trains, infinite when there are fewer.
  static double CountthOf(std::vector<GearTrain>& trains, std::size_t count);
  // Appends the trains of the ratio that the gears can fill, with their exact values.
  void AddCompoundTrains(ProductRatio ratio, double requiredTpi,
                         std::vector<GearTrain>& trains) const;
  // Every train whose teeth ratio `ratios` holds, with its exact values, in no order.
  // `ideals`, when given, saves finding where the drivers of most driven products start.
  std::vector<GearTrain> TrainsIn(const RatioRange& ratios, double requiredTpi,
                                  const IdealDrivers* ideals = nullptr) const;
  // Every train that can rank among the `count` best, with its exact values, in no order:
  // all those whose error is at most the count-th smallest, so all ties with the first.
  std::vector<GearTrain> Contenders(double requiredTpi, std::size_t count) const;

  TrainSpace space_;
  // The thread of a compound train depends on its driven pair only through its product.
  bool drivenPairsCutAlike_;
  // The space's products and their inverses, between infinities at both ends.
  std::vector<double> paddedProducts_;
  std::vector<double> paddedInverses_;
  ValuePlaces productPlaces_;  // of the space's products
};

// Orders trains as Best lists them: by error; on equal error fewer pairs first, then by
// teeth A, B, C, D, the box's ratio, then E and F. Inline: charts sort thousands of tied
// trains.
inline bool RanksBefore(const GearTrain& left, const GearTrain& right) {
  if (left.errorPercent != right.errorPercent) return left.errorPercent < right.errorPercent;
  const auto key = [](const GearTrain& train) {
    return std::tuple(PairsOf(train.kind), train.drivenA, train.drivenB, train.driverC,
                      train.driverD, train.boxRatio, train.drivenE, train.driverF);
  };
  return key(left) < key(right);
}

// RanksBefore as an object, which sorts inline where a function pointer they would not.
struct RankOrder {
  bool operator()(const GearTrain& left, const GearTrain& right) const {
    return RanksBefore(left, right);
  }
};

// Puts the first `count` of the trains in the order of RanksBefore, the rest after them in
// no order.
void OrderFirst(std::vector<GearTrain>& trains, std::size_t count);
// Keeps the first `count` of the trains in the order of RanksBefore, in no order.
void KeepFirstUnordered(std::vector<GearTrain>& trains, std::size_t count);
// The first `count` of the trains in the order of RanksBefore.
std::vector<GearTrain> FirstRanked(std::vector<GearTrain> trains, std::size_t count);
std::vector<GearTrain> FirstRankedOf(std::span<const GearTrain> trains, std::size_t count);

// BestKept's and BestWithTies' answers from a query's contenders: every train whose error is
// at most the count-th smallest of all trains, in any order.
BestTrainQuery::KeptTrains KeptOfContenders(std::vector<GearTrain> contenders, std::size_t count,
                                            const std::function<bool(const GearTrain&)>& keep,
                                            std::size_t ordered);
BestTrainQuery::RankedTrains RankedOfContenders(std::vector<GearTrain> contenders,
                                                std::size_t count);

}  // namespace kestrova
