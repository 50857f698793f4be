#include "calc/best_trains.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <tuple>

namespace kestrova {

namespace {

constexpr std::int32_t kEmptySlot = 1;

// Best widens its bound on the error until enough trains lie within it; past the last
// finite bound every train is taken.
constexpr double kFirstBoundPercent = 0.05;
constexpr double kEmptyBoundGrowth = 3;
constexpr double kLastFiniteBoundPercent = 1e4;

// Computes the values of every train in slot order, so that entries for which some train
// faults end with that train's error, whichever the question asked.
void ThrowFirstFault(double leadTpi, const GearTeeth& teeth, double requiredTpi) {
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

std::vector<std::int32_t> DistinctTeeth(const GearTeeth& teeth) {
  std::vector<std::int32_t> distinct;
  for (const std::int32_t count : teeth) {
    if (count != kEmptySlot) distinct.push_back(count);
  }
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  return distinct;
}

std::vector<int> Copies(const GearTeeth& teeth, const std::vector<std::int32_t>& distinct) {
  std::vector<int> copies(distinct.size());
  for (std::size_t n = 0; n < distinct.size(); ++n) {
    copies[n] = static_cast<int>(std::count(teeth.begin(), teeth.end(), distinct[n]));
  }
  return copies;
}

std::vector<GearPair> TeethPairs(const std::vector<std::int32_t>& distinct,
                                 const std::vector<int>& copies) {
  std::vector<GearPair> pairs;
  // At most 24 distinct teeth counts: a position fits a byte.
  for (std::size_t first = 0; first < distinct.size(); ++first) {
    for (std::size_t second = 0; second < distinct.size(); ++second) {
      if (first == second && copies[first] < 2) continue;
      pairs.push_back({static_cast<double>(distinct[first]) * distinct[second],
                       static_cast<std::uint8_t>(first), static_cast<std::uint8_t>(second)});
    }
  }
  return pairs;
}

// How far a train's estimated error can lie from its exact error, for errors up to
// errorPercent. The estimate and the exact thread each lie within 6e-16 of the train's
// exact value (relative), and within 1.5e-323 below the normal range; each error's own
// roundings add 4e-16 of it. The slack is thousands of times wider.
double EstimateSlack(double requiredTpi, double errorPercent) {
  return (100 + errorPercent) * 1e-12 + 1e-320 / std::fabs(requiredTpi) * 100;
}

// Calls visit(driven, first, end) for each position of a sorted list of teeth counts or
// products with [first, end), the positions of the values that may go with it as drivers
// within the ratios, when not empty. As the driven value grows the range only moves up:
// two cursors sweep the list once.
template <typename Values, typename Visit>
void SweepDrivers(const Values& values, const RatioRange& ratios, Visit visit) {
  const std::size_t size = values.size();
  const auto position = [&](auto found) {
    return static_cast<std::size_t>(found - values.begin());
  };
  // Only driven values that some driver can go with.
  const std::size_t firstDriven =
      position(std::partition_point(values.begin(), values.end(), [&](double value) {
        return ratios.HighestDriver(value) < values.front();
      }));
  const std::size_t endDriven = position(std::partition_point(
      values.begin() + static_cast<std::ptrdiff_t>(firstDriven), values.end(),
      [&](double value) { return ratios.LowestDriver(value) <= values.back(); }));
  if (firstDriven >= endDriven) return;
  std::size_t low = position(
      std::lower_bound(values.begin(), values.end(), ratios.LowestDriver(values[firstDriven])));
  std::size_t high = low;
  for (std::size_t driven = firstDriven; driven < endDriven; ++driven) {
    // Some value lies at or above this driven value's lowest driver.
    const double lowestDriver = ratios.LowestDriver(values[driven]);
    while (values[low] < lowestDriver) ++low;
    high = std::max(high, low);
    const double highestDriver = ratios.HighestDriver(values[driven]);
    while (high < size && values[high] <= highestDriver) ++high;
    if (low < high) visit(driven, low, high);
  }
}

// True when the gears hold the four teeth counts at once.
bool OnHand(const std::array<std::uint8_t, 4>& positions, const std::vector<int>& copies) {
  for (const std::uint8_t position : positions) {
    if (std::count(positions.begin(), positions.end(), position) > copies[position]) {
      return false;
    }
  }
  return true;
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
    : leadTpi_(leadTpi),
      teeth_(teeth),
      distinctTeeth_(DistinctTeeth(teeth)),
      copies_(Copies(teeth, distinctTeeth_)),
      pairs_(TeethPairs(distinctTeeth_, copies_)) {}

void BestTrainQuery::ThrowAnyFault(double requiredTpi) const {
  if (!TrainsCannotFault(leadTpi_, requiredTpi, teeth_)) {
    ThrowFirstFault(leadTpi_, teeth_, requiredTpi);
  }
}

std::vector<BestTrainQuery::NearTrain> BestTrainQuery::NearTrains(double requiredTpi,
                                                                  double boundPercent) const {
  // With no fault left, a thread of 0 can only mean a lathe without trains.
  if (requiredTpi == 0) return {};
  const RatioRange ratios = CandidateRatios(leadTpi_, requiredTpi, boundPercent);
  const auto estimatedError = [&](double driven, double driver) {
    return std::fabs((requiredTpi - leadTpi_ * driven / driver) / requiredTpi) * 100;
  };
  std::vector<NearTrain> trains;
  SweepDrivers(distinctTeeth_, ratios, [&](std::size_t driven, std::size_t first, std::size_t end) {
    for (std::size_t driver = first; driver < end; ++driver) {
      if (driver == driven) continue;
      trains.push_back(
          {estimatedError(distinctTeeth_[driven], distinctTeeth_[driver]),
           TrainKind::kSimple,
           {static_cast<std::uint8_t>(driven), 0, 0, static_cast<std::uint8_t>(driver)}});
    }
  });
  const std::vector<double>& products = pairs_.Products();
  SweepDrivers(products, ratios, [&](std::size_t driven, std::size_t first, std::size_t end) {
    for (std::size_t driver = first; driver < end; ++driver) {
      const double error = estimatedError(products[driven], products[driver]);
      for (const GearPair& drivenPair : pairs_.WithProduct(driven)) {
        for (const GearPair& driverPair : pairs_.WithProduct(driver)) {
          const std::array<std::uint8_t, 4> positions{drivenPair.first, drivenPair.second,
                                                      driverPair.first, driverPair.second};
          if (OnHand(positions, copies_)) {
            trains.push_back({error, TrainKind::kCompound, positions});
          }
        }
      }
    }
  });
  return trains;
}

GearTrain BestTrainQuery::ExactTrain(const NearTrain& train, double requiredTpi) const {
  const auto teeth = [&](std::size_t n) { return distinctTeeth_[train.positions[n]]; };
  const std::int32_t a = teeth(0), d = teeth(3);
  if (train.kind == TrainKind::kSimple) {
    const double tpi = SimpleTpi(leadTpi_, a, d);
    return {TrainKind::kSimple, a, 0, 0, d, tpi, ThreadErrorPercent(requiredTpi, tpi)};
  }
  const std::int32_t b = teeth(1), c = teeth(2);
  const double tpi = CompoundTpi(leadTpi_, a, b, c, d);
  return {TrainKind::kCompound, a, b, c, d, tpi, ThreadErrorPercent(requiredTpi, tpi)};
}

std::vector<GearTrain> BestTrainQuery::Best(double requiredTpi, std::size_t count) const {
  ThrowAnyFault(requiredTpi);
  if (count == 0) return {};
  const auto byEstimate = [](const NearTrain& left, const NearTrain& right) {
    return left.estimatedError < right.estimatedError;
  };
  double bound = kFirstBoundPercent;
  while (true) {
    std::vector<NearTrain> near = NearTrains(requiredTpi, bound);
    const double slack = EstimateSlack(requiredTpi, bound);
    const auto surelyWithin = static_cast<std::size_t>(std::count_if(
        near.begin(), near.end(),
        [&](const NearTrain& train) { return train.estimatedError <= bound - slack; }));
    if (surelyWithin < count && !std::isinf(bound)) {
      // Near the wanted thread the trains thin out about evenly with the error: aim at
      // twice the count.
      const double growth =
          surelyWithin == 0 ? kEmptyBoundGrowth
                            : 2.0 * static_cast<double>(count) / static_cast<double>(surelyWithin);
      bound *= std::max(growth, 2.0);
      if (bound > kLastFiniteBoundPercent) bound = std::numeric_limits<double>::infinity();
      continue;
    }
    // Every train left out has an error above the bound, so the best `count` are here.
    // Their errors are at most the count-th estimate plus the slack, so every train that
    // can rank with them has an estimate within twice the slack of it.
    const std::size_t kept = std::min(count, near.size());
    if (kept == 0) return {};
    std::nth_element(near.begin(), near.begin() + static_cast<std::ptrdiff_t>(kept - 1), near.end(),
                     byEstimate);
    const double reach = near[kept - 1].estimatedError + 2 * slack;
    std::vector<GearTrain> trains;
    for (const NearTrain& train : near) {
      if (train.estimatedError <= reach) trains.push_back(ExactTrain(train, requiredTpi));
    }
    std::partial_sort(trains.begin(), trains.begin() + static_cast<std::ptrdiff_t>(kept),
                      trains.end(), RanksBefore);
    trains.resize(kept);
    return trains;
  }
}

std::vector<GearTrain> BestTrainQuery::Within(double requiredTpi, double maxErrorPercent) const {
  ThrowAnyFault(requiredTpi);
  std::vector<GearTrain> trains;
  for (const NearTrain& near : NearTrains(requiredTpi, maxErrorPercent)) {
    const GearTrain train = ExactTrain(near, requiredTpi);
    if (train.errorPercent < maxErrorPercent) trains.push_back(train);
  }
  std::sort(trains.begin(), trains.end(), RanksBefore);
  return trains;
}

}  // namespace kestrova
