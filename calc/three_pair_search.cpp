#include "calc/three_pair_search.h"

#include <algorithm>
#include <cmath>
#include <limits>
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

constexpr auto ranksBefore = [](const PairTrain& left, const PairTrain& right) {
  if (left.errorPercent != right.errorPercent) return left.errorPercent < right.errorPercent;
  return std::tie(left.pairs, left.drivenA, left.drivenB, left.drivenE, left.driverC, left.driverD,
                  left.driverF) < std::tie(right.pairs, right.drivenA, right.drivenB, right.drivenE,
                                           right.driverC, right.driverD, right.driverF);
};

}  // namespace

PairTrain ToPairTrain(const GearTrain& train) {
  PairTrain paired{.pairs = train.kind == TrainKind::kSimple ? 1 : 2,
                   .drivenA = train.drivenA,
                   .drivenB = train.drivenB,
                   .driverC = train.driverC,
                   .driverD = train.driverD,
                   .tpi = train.tpi,
                   .errorPercent = train.errorPercent};
  return paired;
}

GearTrain ToGearTrain(const PairTrain& train) {
  return {train.pairs == 1 ? TrainKind::kSimple : TrainKind::kCompound,
          train.drivenA,
          train.drivenB,
          train.driverC,
          train.driverD,
          train.tpi,
          train.errorPercent};
}

bool PairTrainRanksBefore(const PairTrain& left, const PairTrain& right) {
  return ranksBefore(left, right);
}

PairTrainQuery::PairTrainQuery(double leadTpi, const GearTeeth& teeth)
    : twoPairs_(leadTpi, teeth), space_(leadTpi, teeth) {
  struct Triple {
    TeethProduct product;
    std::array<std::uint16_t, 3> positions;
  };
  const std::vector<std::int32_t>& distinct = space_.DistinctTeeth();
  const std::size_t size = distinct.size();
  std::vector<Triple> triples;
  triples.reserve(size * size * size);
  for (std::size_t first = 0; first < size; ++first) {
    for (std::size_t second = 0; second < size; ++second) {
      for (std::size_t third = 0; third < size; ++third) {
        const bool apart = first != second && first != third && second != third;
        if (!apart && !space_.OnHand({first, second, third})) continue;
        const TeethProduct product = TeethProduct{static_cast<std::uint32_t>(distinct[first])} *
                                     static_cast<std::uint32_t>(distinct[second]) *
                                     static_cast<std::uint32_t>(distinct[third]);
        triples.push_back({product,
                           {static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second),
                            static_cast<std::uint16_t>(third)}});
      }
    }
  }
  std::sort(triples.begin(), triples.end(), [](const Triple& left, const Triple& right) {
    return std::tie(left.product, left.positions) < std::tie(right.product, right.positions);
  });
  triples_.reserve(triples.size());
  for (std::size_t n = 0; n < triples.size(); ++n) {
    if (n == 0 || triples[n].product != triples[n - 1].product) {
      tripleProducts_.push_back(static_cast<double>(triples[n].product));
      tripleStarts_.push_back(static_cast<std::uint32_t>(n));
    }
    triples_.push_back(triples[n].positions);
  }
  tripleStarts_.push_back(static_cast<std::uint32_t>(triples.size()));
}

std::vector<PairTrain> PairTrainQuery::SimpleTrains(double requiredTpi) const {
  const std::vector<std::int32_t>& teeth = space_.DistinctTeeth();
  std::vector<PairTrain> trains;
  for (const std::int32_t a : teeth) {
    for (const std::int32_t d : teeth) {
      if (a == d) continue;
      const double tpi = SimpleTpi(space_.LeadTpi(), a, d);
      trains.push_back({.pairs = 1,
                        .drivenA = a,
                        .driverD = d,
                        .tpi = tpi,
                        .errorPercent = ThreadErrorPercent(requiredTpi, tpi)});
    }
  }
  return trains;
}

void PairTrainQuery::AddThreePairTrains(std::size_t driven, std::size_t driver, double requiredTpi,
                                        double maxError, std::vector<PairTrain>& trains) const {
  const std::vector<std::int32_t>& teeth = space_.DistinctTeeth();
  const auto group = [&](std::size_t n) {
    return std::span<const std::array<std::uint16_t, 3>>(triples_).subspan(
        tripleStarts_[n], tripleStarts_[n + 1] - tripleStarts_[n]);
  };
  for (const std::array<std::uint16_t, 3>& ins : group(driven)) {
    const std::int32_t a = teeth[ins[0]], b = teeth[ins[1]], e = teeth[ins[2]];
    for (const std::array<std::uint16_t, 3>& outs : group(driver)) {
      // Each triple is on hand alone; together only where the gears they share suffice.
      const bool shareNone = std::none_of(outs.begin(), outs.end(), [&](std::uint16_t out) {
        return out == ins[0] || out == ins[1] || out == ins[2];
      });
      if (!shareNone && !space_.OnHand({ins[0], ins[1], ins[2], outs[0], outs[1], outs[2]})) {
        continue;
      }
      const std::int32_t c = teeth[outs[0]], d = teeth[outs[1]], f = teeth[outs[2]];
      const double tpi = ThreePairTpi(space_.LeadTpi(), a, b, e, c, d, f);
      const double error = ThreadErrorPercent(requiredTpi, tpi);
      if (error <= maxError) trains.push_back({3, a, b, e, c, d, f, tpi, error});
    }
  }
}

std::vector<PairTrain> PairTrainQuery::ThreePairContenders(
    double requiredTpi, std::size_t count, const std::vector<PairTrain>& fewer) const {
  // A thread of 0 with six gears on hand has already faulted with four of them.
  if (count == 0 || requiredTpi == 0 || tripleProducts_.empty()) return {};
  if (!TrainsCannotFault(space_.LeadTpi(), requiredTpi, space_.Slots(), 3)) throw EOverflow();
  const std::vector<double>& products = tripleProducts_;
  const std::size_t size = products.size();
  const double driverPerDriven = space_.LeadTpi() / requiredTpi;

  // The ratios nearest the ideal, by how far their driver lies from the driven product's
  // ideal driver, relative to the driver: for each driven product the driver products on
  // either side of its ideal one, found by a cursor that only moves up as the ideal grows.
  struct Near {
    double offset;
    std::size_t driven;
    std::size_t driver;
  };
  const std::size_t kept = std::max(count, kNearestRatios);
  std::vector<Near> nearest;
  nearest.reserve(kept + 1);
  const auto consider = [&](std::size_t driven, std::size_t driver, double ideal) {
    const double offset = std::fabs(products[driver] - ideal) / products[driver];
    if (nearest.size() == kept && !(offset < nearest.back().offset)) return;
    const auto place =
        std::upper_bound(nearest.begin(), nearest.end(), offset,
                         [](double value, const Near& near) { return value < near.offset; });
    nearest.insert(place, {offset, driven, driver});
    if (nearest.size() > kept) nearest.pop_back();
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

  // Their trains, until they make `count`, bound the count-th error together with the
  // trains of fewer pairs.
  std::vector<double> errors;
  for (const PairTrain& train : fewer) errors.push_back(train.errorPercent);
  std::vector<PairTrain> trains;
  const double infinity = std::numeric_limits<double>::infinity();
  for (const Near& near : nearest) {
    if (trains.size() >= count) break;
    AddThreePairTrains(near.driven, near.driver, requiredTpi, infinity, trains);
  }
  for (const PairTrain& train : trains) errors.push_back(train.errorPercent);
  double countth = infinity;
  if (errors.size() >= count) {
    const auto place = errors.begin() + static_cast<std::ptrdiff_t>(count - 1);
    std::nth_element(errors.begin(), place, errors.end());
    countth = *place;
  }

  trains.clear();
  const RatioRange ratios =
      countth < infinity ? space_.RatiosWithin(requiredTpi, countth) : RatioRange::All();
  VisitRatios(products, ratios, [&](std::size_t driven, std::size_t driver) {
    AddThreePairTrains(driven, driver, requiredTpi, countth, trains);
  });
  return trains;
}

PairTrainQuery::RankedTrains PairTrainQuery::BestWithTies(double requiredTpi, std::size_t count,
                                                          int pairs) const {
  if (pairs < 1 || pairs > 3) throw std::invalid_argument("a train has 1, 2 or 3 pairs");
  std::vector<PairTrain> contenders;
  std::vector<PairTrain> tiedFewer;
  if (pairs == 1) {
    contenders = SimpleTrains(requiredTpi);
  } else {
    const BestTrainQuery::RankedTrains fewer = twoPairs_.BestWithTies(requiredTpi, count);
    for (const GearTrain& train : fewer.best) contenders.push_back(ToPairTrain(train));
    for (const GearTrain& train : fewer.tiedWithFirst) tiedFewer.push_back(ToPairTrain(train));
    if (pairs == 3) {
      const std::vector<PairTrain> three = ThreePairContenders(requiredTpi, count, contenders);
      contenders.insert(contenders.end(), three.begin(), three.end());
    }
  }
  RankedTrains ranked;
  const auto kept = static_cast<std::ptrdiff_t>(std::min(count, contenders.size()));
  std::partial_sort(contenders.begin(), contenders.begin() + kept, contenders.end(), ranksBefore);
  if (kept == 0) return ranked;
  const double firstError = contenders.front().errorPercent;
  // Trains of fewer pairs tied with the first are all in tiedFewer; the contenders hold
  // only those of them that made the best.
  for (const PairTrain& train : contenders) {
    if (train.errorPercent == firstError && (pairs == 1 || train.pairs == 3)) {
      ranked.tiedWithFirst.push_back(train);
    }
  }
  for (const PairTrain& train : tiedFewer) {
    if (train.errorPercent == firstError) ranked.tiedWithFirst.push_back(train);
  }
  contenders.resize(static_cast<std::size_t>(kept));
  ranked.best = std::move(contenders);
  return ranked;
}

std::vector<PairTrain> PairTrainQuery::Best(double requiredTpi, std::size_t count,
                                            int pairs) const {
  return BestWithTies(requiredTpi, count, pairs).best;
}

}  // namespace kestrova
