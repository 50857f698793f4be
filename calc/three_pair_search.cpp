#include "calc/three_pair_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <tuple>

#include "calc/extended_arithmetic.h"
#include "calc/train_arithmetic.h"

namespace kestrova {

namespace {

// Three gears of up to 2^31 teeth overflow 64 bits; their product is exact in 128.
__extension__ typedef unsigned __int128 TeethProduct;

// The ratios nearest the ideal whose trains are computed first, at least: enough to fill a
// chart row's alternatives, few enough that keeping them in order costs little.
constexpr std::size_t kNearestRatios = 8;

// How far apart, relative to the value, two trains of one ratio can come before their
// thread is stored: each rounds six times with a 64-bit significand, 2^-64 relative at
// most each time, so two differ by under 12·2^-64. Taken 2.7 times over.
constexpr long double kThreadDrift = 0x1p-59L;

// True when every value within kThreadDrift of this one, relative to it, is stored as the
// same double: the nearest boundary between two doubles is farther away. Subnormals and
// zero are left to computing each train.
bool StoresAlike(long double thread) {
  const double stored = static_cast<double>(thread);
  if (!std::isnormal(stored)) return false;
  if (thread == stored) return true;
  const double neighbour =
      std::nextafter(stored, thread > stored ? std::numeric_limits<double>::infinity()
                                             : -std::numeric_limits<double>::infinity());
  // Exact: the two doubles' mean needs one bit more than a double's significand.
  const long double boundary = (static_cast<long double>(stored) + neighbour) / 2;
  return std::fabs(thread - boundary) > std::fabs(thread) * kThreadDrift;
}

// A three-pair train of driven gears A, B, E and drivers C, D, F.
GearTrain ThreePairTrain(const std::array<std::int32_t, 3>& driven,
                         const std::array<std::int32_t, 3>& drivers, double tpi, double error) {
  return {.kind = TrainKind::kThreePair,
          .drivenA = driven[0],
          .drivenB = driven[1],
          .driverC = drivers[0],
          .driverD = drivers[1],
          .tpi = tpi,
          .errorPercent = error,
          .drivenE = driven[2],
          .driverF = drivers[2]};
}

void CheckPairs(int pairs) {
  if (pairs < kLeastPairs || pairs > kMostPairs)
    throw std::invalid_argument("a train has 1, 2 or 3 pairs");
}

}  // namespace

// Three-pair trains whose error a limit keeps: every one, or only the first `count` in the
// order of RanksBefore, so that a row's thousands of exact ties cost no more than twice
// `count` trains. The sweep meets trains in no order of error: they are taken up to twice
// `count`, then cut to the first `count`, whose last bounds the error from there on; a heap
// cost a reordering for most trains taken.
class PairTrainQuery::Gathering {
 public:
  // Every train of an error at most `atMost` and below `below`.
  Gathering(double atMost, double below) : atMost_(atMost), below_(below) {}
  // Of those, the first `count`.
  Gathering(double atMost, double below, std::size_t count)
      : atMost_(atMost), below_(below), first_(count) {}

  bool Keeps(double error) const { return error <= atMost_ && error < below_; }

  void Add(const GearTrain& train) {
    trains_.push_back(train);
    if (first_ && trains_.size() >= 2 * std::max<std::size_t>(*first_, kNearestRatios)) Cut();
  }

  // Keeps from here on no train of a larger error, and lets go of those held.
  void AtMost(double error) {
    atMost_ = std::min(atMost_, error);
    std::erase_if(trains_, [&](const GearTrain& train) { return train.errorPercent > atMost_; });
  }

  // In no particular order; at most `count` where it was given.
  const std::vector<GearTrain>& Trains() {
    if (first_ && trains_.size() > *first_) Cut();
    return trains_;
  }
  std::vector<GearTrain> Take() {
    Trains();
    return std::move(trains_);
  }

 private:
  void Cut() {
    if (*first_ == 0) {
      trains_.clear();
      return;
    }
    const auto last = trains_.begin() + static_cast<std::ptrdiff_t>(*first_ - 1);
    std::nth_element(trains_.begin(), last, trains_.end(), RankOrder{});
    atMost_ = std::min(atMost_, last->errorPercent);
    trains_.resize(*first_);
  }

  double atMost_;
  double below_;
  std::optional<std::size_t> first_;
  std::vector<GearTrain> trains_;
};

PairTrainQuery::PairTrainQuery(double leadTpi, std::span<const std::int32_t> teeth)
    : twoPairs_(leadTpi, teeth), space_(leadTpi, teeth) {
  // Gears taken three at a time without regard to order are a sixth of the ordered
  // triples, so those are sorted; each then gives its orders beside it.
  struct Triple {
    TeethProduct product;
    std::array<std::uint16_t, 3> positions;  // not decreasing
  };
  const std::vector<std::int32_t>& distinct = space_.DistinctTeeth();
  const auto size = static_cast<std::uint16_t>(distinct.size());
  std::vector<Triple> triples;
  for (std::uint16_t first = 0; first < size; ++first) {
    for (std::uint16_t second = first; second < size; ++second) {
      for (std::uint16_t third = second; third < size; ++third) {
        if ((first == second || second == third) && !space_.OnHand({first, second, third})) {
          continue;
        }
        const TeethProduct product = TeethProduct{static_cast<std::uint32_t>(distinct[first])} *
                                     static_cast<std::uint32_t>(distinct[second]) *
                                     static_cast<std::uint32_t>(distinct[third]);
        triples.push_back({product, {first, second, third}});
      }
    }
  }
  std::sort(triples.begin(), triples.end(), [](const Triple& left, const Triple& right) {
    return std::tie(left.product, left.positions) < std::tie(right.product, right.positions);
  });
  triples_.reserve(6 * triples.size());
  for (std::size_t n = 0; n < triples.size(); ++n) {
    if (n == 0 || triples[n].product != triples[n - 1].product) {
      tripleProducts_.push_back(static_cast<double>(triples[n].product));
      tripleStarts_.push_back(static_cast<std::uint32_t>(triples_.size()));
    }
    std::array<std::uint16_t, 3> order = triples[n].positions;
    do {
      triples_.push_back(order);
    } while (std::next_permutation(order.begin(), order.end()));
  }
  tripleStarts_.push_back(static_cast<std::uint32_t>(triples_.size()));
  tripleInverses_.reserve(tripleProducts_.size());
  for (const double product : tripleProducts_) tripleInverses_.push_back(1 / product);
}

std::vector<GearTrain> PairTrainQuery::SimpleTrains(double requiredTpi) const {
  const std::vector<std::int32_t>& teeth = space_.DistinctTeeth();
  std::vector<GearTrain> trains;
  for (const std::int32_t a : teeth) {
    for (const std::int32_t d : teeth) {
      if (a == d) continue;
      const double tpi = SimpleTpi(space_.LeadTpi(), a, d);
      trains.push_back({.kind = TrainKind::kSimple,
                        .drivenA = a,
                        .driverD = d,
                        .tpi = tpi,
                        .errorPercent = ThreadErrorPercent(requiredTpi, tpi)});
    }
  }
  return trains;
}

void PairTrainQuery::AddThreePairTrains(std::size_t driven, std::size_t driver, double requiredTpi,
                                        Gathering& gathering) const {
  const std::vector<std::int32_t>& teeth = space_.DistinctTeeth();
  const auto group = [&](std::size_t n) {
    return std::span<const std::array<std::uint16_t, 3>>(triples_).subspan(
        tripleStarts_[n], tripleStarts_[n + 1] - tripleStarts_[n]);
  };
  const auto onHand = [&](const std::array<std::uint16_t, 3>& ins,
                          const std::array<std::uint16_t, 3>& outs) {
    // Each triple is on hand alone; together only where the gears they share suffice.
    const bool shareNone = std::none_of(outs.begin(), outs.end(), [&](std::uint16_t out) {
      return out == ins[0] || out == ins[1] || out == ins[2];
    });
    return shareNone || space_.OnHand({ins[0], ins[1], ins[2], outs[0], outs[1], outs[2]});
  };
  // Every train of the two products has one ratio; where they all store one thread, it is
  // computed once, and a ratio out of the limit costs nothing more.
  const std::array<std::uint16_t, 3>& firstIn = group(driven).front();
  const std::array<std::uint16_t, 3>& firstOut = group(driver).front();
  const long double thread = static_cast<long double>(space_.LeadTpi()) * teeth[firstIn[0]] *
                             teeth[firstIn[1]] * teeth[firstIn[2]] / teeth[firstOut[0]] /
                             teeth[firstOut[1]] / teeth[firstOut[2]];
  if (StoresAlike(thread)) {
    const double tpi = StoreDouble(thread);
    const double error = ThreadErrorPercent(requiredTpi, tpi);
    if (!gathering.Keeps(error)) return;
    for (const std::array<std::uint16_t, 3>& ins : group(driven)) {
      for (const std::array<std::uint16_t, 3>& outs : group(driver)) {
        if (!onHand(ins, outs)) continue;
        gathering.Add(ThreePairTrain({teeth[ins[0]], teeth[ins[1]], teeth[ins[2]]},
                                     {teeth[outs[0]], teeth[outs[1]], teeth[outs[2]]}, tpi, error));
      }
    }
    return;
  }
  constexpr std::uint16_t kNone = std::numeric_limits<std::uint16_t>::max();
  for (const std::array<std::uint16_t, 3>& ins : group(driven)) {
    const std::int32_t a = teeth[ins[0]], b = teeth[ins[1]], e = teeth[ins[2]];
    // ThreePairTpi's steps, each kept with its 64-bit significand as there, so that drivers
    // in slot order share the first divisions: a group's trains are often thousands.
    const long double drivenPart = static_cast<long double>(space_.LeadTpi()) * a * b * e;
    std::uint16_t lastC = kNone;
    std::uint16_t lastD = kNone;
    long double byC = 0;
    long double byCd = 0;
    double lastTpi = std::numeric_limits<double>::quiet_NaN();
    double lastError = 0;
    for (const std::array<std::uint16_t, 3>& outs : group(driver)) {
      if (!onHand(ins, outs)) continue;
      const std::int32_t c = teeth[outs[0]], d = teeth[outs[1]], f = teeth[outs[2]];
      if (outs[0] != lastC) {
        byC = drivenPart / c;
        lastC = outs[0];
        lastD = kNone;
      }
      if (outs[1] != lastD) {
        byCd = byC / d;
        lastD = outs[1];
      }
      const double tpi = StoreDouble(byCd / f);
      if (!(tpi == lastTpi)) {
        lastError = ThreadErrorPercent(requiredTpi, tpi);
        lastTpi = tpi;
      }
      if (gathering.Keeps(lastError))
        gathering.Add(ThreePairTrain({a, b, e}, {c, d, f}, tpi, lastError));
    }
  }
}

std::vector<GearTrain> PairTrainQuery::ThreePairContenders(double requiredTpi, std::size_t count,
                                                           const std::vector<GearTrain>& fewer,
                                                           bool ties) const {
  // A three-pair train ranks after every train of fewer pairs with its error: with `count`
  // of those, only a smaller error than the last of them can count.
  const double infinity = std::numeric_limits<double>::infinity();
  // A thread of 0 with six gears on hand has already faulted with four of them.
  if (count == 0 || requiredTpi == 0 || tripleProducts_.empty()) return {};
  const double below = fewer.size() >= count ? fewer[count - 1].errorPercent : infinity;
  if (!(below > 0)) return {};
  if (!TrainsCannotFault(space_.LeadTpi(), requiredTpi, space_.Slots(), 3)) throw EOverflow();
  const std::vector<double>& products = tripleProducts_;
  const std::size_t size = products.size();
  const double driverPerDriven = space_.LeadTpi() / requiredTpi;

  // The ratios nearest the ideal, by how far their driver lies from the driven product's
  // ideal driver, relative to the driver: for each driven product the driver products on
  // either side of its ideal one, found by a cursor that only moves up as the ideal grows.
  // A heap whose top is the farthest kept: the plan asks for a thousand trains and more.
  struct Near {
    double offset;
    std::size_t driven;
    std::size_t driver;
    bool operator<(const Near& other) const {
      return std::tie(offset, driven, driver) < std::tie(other.offset, other.driven, other.driver);
    }
  };
  const std::size_t kept = std::max(count, kNearestRatios);
  std::vector<Near> nearest;
  const auto consider = [&](std::size_t driven, std::size_t driver, double ideal) {
    const Near near{std::fabs(products[driver] - ideal) * tripleInverses_[driver], driven, driver};
    if (nearest.size() < kept) {
      nearest.push_back(near);
      std::push_heap(nearest.begin(), nearest.end());
    } else if (near < nearest.front()) {
      std::pop_heap(nearest.begin(), nearest.end());
      nearest.back() = near;
      std::push_heap(nearest.begin(), nearest.end());
    }
  };
  std::size_t meet = 0;
  for (std::size_t driven = 0; driven < size; ++driven) {
    const double ideal = products[driven] * driverPerDriven;
    // With a ratio that is not positive, the larger the driver, the nearer.
    if (!(driverPerDriven > 0)) {
      consider(driven, size - 1, ideal);
      continue;
    }
    while (meet < size && products[meet] < ideal) ++meet;
    if (meet > 0) consider(driven, meet - 1, ideal);
    if (meet < size) consider(driven, meet, ideal);
  }
  std::sort_heap(nearest.begin(), nearest.end());

  // Their trains, until they make `count`, bound the count-th error together with the
  // trains of fewer pairs. They are kept: the sweep below leaves their ratios out.
  Gathering gathering = ties ? Gathering(infinity, below) : Gathering(infinity, below, count);
  std::vector<std::pair<std::size_t, std::size_t>> done;
  for (const Near& near : nearest) {
    if (gathering.Trains().size() >= count) break;
    AddThreePairTrains(near.driven, near.driver, requiredTpi, gathering);
    done.emplace_back(near.driven, near.driver);
  }
  std::sort(done.begin(), done.end());
  std::vector<double> errors;
  errors.reserve(fewer.size() + gathering.Trains().size());
  for (const GearTrain& train : fewer) errors.push_back(train.errorPercent);
  for (const GearTrain& train : gathering.Trains()) errors.push_back(train.errorPercent);
  double countth = infinity;
  if (errors.size() >= count) {
    const auto place = errors.begin() + static_cast<std::ptrdiff_t>(count - 1);
    std::nth_element(errors.begin(), place, errors.end());
    countth = *place;
  }
  gathering.AtMost(countth);

  const RatioRange ratios =
      countth < infinity ? space_.RatiosWithin(requiredTpi, countth) : RatioRange::All();
  VisitRatios(products, ratios, [&](std::size_t driven, std::size_t driver) {
    if (!std::binary_search(done.begin(), done.end(), std::pair(driven, driver))) {
      AddThreePairTrains(driven, driver, requiredTpi, gathering);
    }
  });
  return gathering.Take();
}

PairTrainQuery::RankedTrains PairTrainQuery::BestWithTies(double requiredTpi, std::size_t count,
                                                          int pairs) const {
  CheckPairs(pairs);
  std::vector<GearTrain> contenders;
  std::vector<GearTrain> tiedFewer;
  if (pairs == 1) {
    contenders = SimpleTrains(requiredTpi);
  } else {
    BestTrainQuery::RankedTrains fewer = twoPairs_.BestWithTies(requiredTpi, count);
    contenders = std::move(fewer.best);
    tiedFewer = std::move(fewer.tiedWithFirst);
    if (pairs == 3) {
      const std::vector<GearTrain> three =
          ThreePairContenders(requiredTpi, count, contenders, true);
      contenders.insert(contenders.end(), three.begin(), three.end());
    }
  }
  RankedTrains ranked;
  const auto kept = static_cast<std::ptrdiff_t>(std::min(count, contenders.size()));
  std::partial_sort(contenders.begin(), contenders.begin() + kept, contenders.end(), RankOrder{});
  if (kept == 0) return ranked;
  const double firstError = contenders.front().errorPercent;
  const TrainKind firstKind = contenders.front().kind;
  const auto tied = [&](const GearTrain& train) {
    return train.errorPercent == firstError && PairsOf(train.kind) == PairsOf(firstKind);
  };
  // Trains of fewer pairs tied with the first are all in tiedFewer; the contenders hold
  // only those of them that made the best.
  for (const GearTrain& train : contenders) {
    if (tied(train) && (pairs == 1 || train.kind == TrainKind::kThreePair)) {
      ranked.tiedWithFirst.push_back(train);
    }
  }
  for (const GearTrain& train : tiedFewer) {
    if (tied(train)) ranked.tiedWithFirst.push_back(train);
  }
  contenders.resize(static_cast<std::size_t>(kept));
  ranked.best = std::move(contenders);
  return ranked;
}

std::vector<GearTrain> PairTrainQuery::Best(double requiredTpi, std::size_t count,
                                            int pairs) const {
  std::vector<GearTrain> trains = BestUnordered(requiredTpi, count, pairs);
  std::sort(trains.begin(), trains.end(), RankOrder{});
  return trains;
}

std::vector<GearTrain> PairTrainQuery::BestUnordered(double requiredTpi, std::size_t count,
                                                     int pairs) const {
  CheckPairs(pairs);
  if (pairs == 1) return BestWithTies(requiredTpi, count, pairs).best;
  std::vector<GearTrain> trains = twoPairs_.Best(requiredTpi, count);
  if (pairs == 2) return trains;
  const std::vector<GearTrain> three = ThreePairContenders(requiredTpi, count, trains, false);
  trains.insert(trains.end(), three.begin(), three.end());
  KeepFirstUnordered(trains, count);
  return trains;
}

std::vector<GearTrain> PairTrainQuery::Within(double requiredTpi, double maxErrorPercent,
                                              int pairs) const {
  CheckPairs(pairs);
  std::vector<GearTrain> trains;
  if (pairs == 1) {
    trains = SimpleTrains(requiredTpi);
    std::erase_if(trains,
                  [&](const GearTrain& train) { return !(train.errorPercent < maxErrorPercent); });
  } else {
    trains = twoPairs_.Within(requiredTpi, maxErrorPercent);
  }
  if (pairs == 3 && requiredTpi != 0 && !tripleProducts_.empty() && maxErrorPercent > 0) {
    if (!TrainsCannotFault(space_.LeadTpi(), requiredTpi, space_.Slots(), 3)) throw EOverflow();
    Gathering gathering(std::numeric_limits<double>::infinity(), maxErrorPercent);
    VisitRatios(tripleProducts_, space_.RatiosWithin(requiredTpi, maxErrorPercent),
                [&](std::size_t driven, std::size_t driver) {
                  AddThreePairTrains(driven, driver, requiredTpi, gathering);
                });
    const std::vector<GearTrain>& three = gathering.Trains();
    trains.insert(trains.end(), three.begin(), three.end());
  }
  std::sort(trains.begin(), trains.end(), RankOrder{});
  return trains;
}

}  // namespace kestrova
