#include "calc/best_trains.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <tuple>

#include "calc/product_trains.h"

namespace kestrova {

namespace {

constexpr RankOrder ranksBefore;
// Up to this many first trains are kept in order as the trains go by; more are selected.
constexpr std::size_t kFewKept = 16;

}  // namespace

// Selecting the first trains and sorting only those is much quicker than a partial sort
// when many are kept, as the fewest-changes plan asks, and slower for the few a chart row
// asks; no two trains rank alike, so the first ones come the same either way.
void OrderFirst(std::vector<GearTrain>& trains, std::size_t count) {
  const auto kept = static_cast<std::ptrdiff_t>(std::min(count, trains.size()));
  if (kept <= static_cast<std::ptrdiff_t>(kFewKept)) {
    std::partial_sort(trains.begin(), trains.begin() + kept, trains.end(), ranksBefore);
  } else {
    std::nth_element(trains.begin(), trains.begin() + kept, trains.end(), ranksBefore);
    std::sort(trains.begin(), trains.begin() + kept, ranksBefore);
  }
}

void KeepFirstUnordered(std::vector<GearTrain>& trains, std::size_t count) {
  if (trains.size() <= count) return;
  std::nth_element(trains.begin(), trains.begin() + static_cast<std::ptrdiff_t>(count),
                   trains.end(), ranksBefore);
  trains.resize(count);
}

std::vector<GearTrain> FirstRanked(std::vector<GearTrain> trains, std::size_t count) {
  if (count <= kFewKept) return FirstRankedOf(trains, count);
  OrderFirst(trains, count);
  trains.resize(std::min(count, trains.size()));
  return trains;
}

// Speed: a few first trains are kept in order in one pass, most trains passed over by one
// comparison, where copying a box's thousands of ties to sort them cost more than the rest
// of the row.
std::vector<GearTrain> FirstRankedOf(std::span<const GearTrain> trains, std::size_t count) {
  if (count > kFewKept) return FirstRanked({trains.begin(), trains.end()}, count);
  std::vector<GearTrain> first;
  first.reserve(count + 1);
  for (const GearTrain& train : trains) {
    if (first.size() == count && (count == 0 || !RanksBefore(train, first.back()))) continue;
    first.insert(std::upper_bound(first.begin(), first.end(), train, ranksBefore), train);
    if (first.size() > count) first.pop_back();
  }
  return first;
}

BestTrainQuery::BestTrainQuery(double leadTpi, std::span<const std::int32_t> teeth)
    : space_(leadTpi, teeth),
      drivenPairsCutAlike_(DrivenPairsCutAlike(space_)),
      productPlaces_(space_.Pairs().Products()) {
  const std::vector<double>& products = space_.Pairs().Products();
  const double infinity = std::numeric_limits<double>::infinity();
  paddedProducts_.reserve(products.size() + 2);
  paddedInverses_.reserve(products.size() + 2);
  paddedProducts_.push_back(-infinity);
  paddedInverses_.push_back(infinity);
  for (const double product : products) {
    paddedProducts_.push_back(product);
    paddedInverses_.push_back(1 / product);
  }
  paddedProducts_.push_back(infinity);
  paddedInverses_.push_back(infinity);
}

bool BestTrainQuery::CheckFaults(double requiredTpi) const {
  if (space_.CannotFault(requiredTpi)) return true;
  ThrowFirstFault(space_.LeadTpi(), space_.Slots(), requiredTpi);
  return false;
}

BestTrainQuery::IdealDrivers BestTrainQuery::FindIdealDrivers(double driverPerDriven) const {
  const std::vector<double>& sorted = space_.Pairs().Products();
  const std::size_t size = sorted.size();
  // The driven products whose ideal driver lies among the products, and one more on each
  // side: beyond those the nearest driver is the first or the last product, and lies
  // farther the farther out the driven product is.
  std::size_t first = 0;
  std::size_t end = size;
  if (driverPerDriven > 0 && size > 0) {
    const auto ideals = [&](auto below) {
      return static_cast<std::size_t>(
          std::partition_point(sorted.begin(), sorted.end(),
                               [&](double driven) { return below(driven * driverPerDriven); }) -
          sorted.begin());
    };
    const std::size_t belowFirst = ideals([&](double ideal) { return ideal < sorted.front(); });
    const std::size_t notAboveLast = ideals([&](double ideal) { return ideal <= sorted.back(); });
    first = belowFirst > 0 ? belowFirst - 1 : 0;
    end = std::min(notAboveLast + 1, size);
  }
  // Past the ends: infinite products, infinitely far from any ideal.
  const double* products = paddedProducts_.data() + 1;
  const double* inverses = paddedInverses_.data() + 1;
  IdealDrivers found{driverPerDriven, first, std::vector<std::uint32_t>(end - first), {}};
  double nearestOffset = std::numeric_limits<double>::infinity();
  for (std::size_t driven = first; driven < end; ++driven) {
    const double ideal = products[driven] * driverPerDriven;
    // With a ratio that is not positive, the larger the driver, the nearer.
    const std::size_t meet = driverPerDriven > 0 ? productPlaces_.Place(ideal) : size;
    found.meets[driven - first] = static_cast<std::uint32_t>(meet);
    const double above = std::fabs(products[meet] - ideal) * inverses[meet];
    // meet - 1 may be the padding before the first product: step back from the pointer,
    // not with an unsigned index that wraps.
    const double below = std::fabs((products + meet)[-1] - ideal) * (inverses + meet)[-1];
    const bool belowNearer = below < above;
    const double offset = belowNearer ? below : above;
    if (offset < nearestOffset) {
      nearestOffset = offset;
      found.nearest = ProductRatio{driven, meet - (belowNearer ? 1 : 0)};
    }
  }
  return found;
}

double BestTrainQuery::CountthOf(std::vector<GearTrain>& trains, std::size_t count) {
  if (count == 0 || trains.size() < count) return std::numeric_limits<double>::infinity();
  const auto countth = trains.begin() + static_cast<std::ptrdiff_t>(count - 1);
  std::nth_element(trains.begin(), countth, trains.end(),
                   [](const GearTrain& left, const GearTrain& right) {
                     return left.errorPercent < right.errorPercent;
                   });
  return countth->errorPercent;
}

double BestTrainQuery::CountthError(double requiredTpi, std::size_t count,
                                    const IdealDrivers& ideals) const {
  const std::vector<double>& products = space_.Pairs().Products();
  const std::size_t size = products.size();
  const double driverPerDriven = ideals.driverPerDriven;
  std::vector<GearTrain> trains;
  // The nearest ratio of all usually makes enough trains alone.
  if (ideals.nearest) {
    AddCompoundTrains(*ideals.nearest, requiredTpi, trains);
    if (trains.size() >= count) return CountthOf(trains, count);
  }
  trains.clear();
  // A walk from one driven product's ideal driver out over the drivers one way.
  struct Walk {
    double offset;
    std::uint32_t driven;
    std::uint32_t driver;
    bool up;
  };
  const auto later = [](const Walk& left, const Walk& right) { return left.offset > right.offset; };
  const auto offset = [&](std::size_t driven, std::size_t driver) {
    const double ideal = products[driven] * driverPerDriven;
    return std::fabs(products[driver] - ideal) / products[driver];
  };
  std::vector<Walk> walks;
  walks.reserve(2 * size);
  const auto walk = [&](std::size_t driven, std::size_t driver, bool up) {
    if (driver < size) {
      walks.push_back({offset(driven, driver), static_cast<std::uint32_t>(driven),
                       static_cast<std::uint32_t>(driver), up});
      std::push_heap(walks.begin(), walks.end(), later);
    }
  };
  for (std::size_t driven = 0; driven < size; ++driven) {
    // With a ratio that is not positive, the larger the driver, the nearer.
    const std::size_t meet =
        driverPerDriven > 0 ? productPlaces_.Place(products[driven] * driverPerDriven) : size;
    walk(driven, meet - 1, false);
    walk(driven, meet, true);
  }
  // All driven products' ratios in increasing offset, until they make `count` trains.
  while (trains.size() < count && !walks.empty()) {
    std::pop_heap(walks.begin(), walks.end(), later);
    const Walk next = walks.back();
    walks.pop_back();
    AddCompoundTrains({next.driven, next.driver}, requiredTpi, trains);
    walk(next.driven, next.up ? next.driver + std::size_t{1} : next.driver - std::size_t{1},
         next.up);
  }
  return CountthOf(trains, count);
}

void BestTrainQuery::AddCompoundTrains(ProductRatio ratio, double requiredTpi,
                                       std::vector<GearTrain>& trains) const {
  kestrova::AddCompoundTrains(space_, drivenPairsCutAlike_, space_.LeadTpi(), ratio.driven,
                              ratio.driver, requiredTpi, trains);
}

std::vector<GearTrain> BestTrainQuery::TrainsIn(const RatioRange& ratios, double requiredTpi,
                                                const IdealDrivers* ideals) const {
  const std::vector<std::int32_t>& teeth = space_.DistinctTeeth();
  std::vector<GearTrain> trains;
  trains.reserve(64);
  VisitRatios(teeth, ratios, [&](std::size_t driven, std::size_t driver) {
    if (driven == driver) return;
    const std::int32_t a = teeth[driven], d = teeth[driver];
    const double tpi = SimpleTpi(space_.LeadTpi(), a, d);
    trains.push_back({TrainKind::kSimple, a, 0, 0, d, tpi, ThreadErrorPercent(requiredTpi, tpi)});
  });
  // Only the driven products with a driver in range.
  const std::vector<double>& products = space_.Pairs().Products();
  const std::size_t size = products.size();
  if (size == 0) return trains;
  const auto drivenFirst = static_cast<std::size_t>(
      std::partition_point(
          products.begin(), products.end(),
          [&](double driven) { return ratios.HighestDriver(driven) < products.front(); }) -
      products.begin());
  const auto drivenEnd = static_cast<std::size_t>(
      std::partition_point(
          products.begin() + static_cast<std::ptrdiff_t>(drivenFirst), products.end(),
          [&](double driven) { return ratios.LowestDriver(driven) <= products.back(); }) -
      products.begin());
  // Where the ideal driver is known and in range, the drivers in range are those next to it:
  // below it those not below the lowest, above it those not above the highest, found by
  // stepping out from it with branches that seldom go the other way. Elsewhere they start
  // where the lowest would go.
  const bool idealsKnown = ideals != nullptr && ideals->driverPerDriven > 0;
  for (std::size_t driven = drivenFirst; driven < drivenEnd; ++driven) {
    const double lowest = ratios.LowestDriver(products[driven]);
    const double highest = ratios.HighestDriver(products[driven]);
    std::size_t low = 0;
    std::size_t high = 0;
    const std::size_t entry = driven - (idealsKnown ? ideals->first : 0);
    const double ideal = idealsKnown ? products[driven] * ideals->driverPerDriven : 0;
    if (idealsKnown && driven >= ideals->first && entry < ideals->meets.size() && lowest <= ideal &&
        ideal <= highest) {
      low = high = ideals->meets[entry];
      while (low > 0 && products[low - 1] >= lowest) --low;
    } else {
      low = high = productPlaces_.Place(lowest);
    }
    while (high < size && products[high] <= highest) ++high;
    for (std::size_t driver = low; driver < high; ++driver) {
      AddCompoundTrains({driven, driver}, requiredTpi, trains);
    }
  }
  return trains;
}

std::vector<GearTrain> BestTrainQuery::Contenders(double requiredTpi, std::size_t count) const {
  const bool rangesHold = CheckFaults(requiredTpi);
  // With no fault left, a thread of 0 can only mean a lathe without trains.
  if (count == 0 || requiredTpi == 0) return {};
  const double infinity = std::numeric_limits<double>::infinity();
  // Every train that ranks among the `count` best has an error at most countth.
  const IdealDrivers ideals = FindIdealDrivers(space_.LeadTpi() / requiredTpi);
  const double countth = rangesHold ? CountthError(requiredTpi, count, ideals) : infinity;
  std::vector<GearTrain> trains =
      TrainsIn(countth < infinity ? space_.RatiosWithin(requiredTpi, countth) : RatioRange::All(),
               requiredTpi, &ideals);
  std::erase_if(trains, [&](const GearTrain& train) { return train.errorPercent > countth; });
  return trains;
}

std::vector<GearTrain> BestTrainQuery::Best(double requiredTpi, std::size_t count) const {
  return FirstRanked(Contenders(requiredTpi, count), count);
}

BestTrainQuery::KeptTrains BestTrainQuery::BestKept(
    double requiredTpi, std::size_t count, const std::function<bool(const GearTrain&)>& keep,
    std::size_t ordered) const {
  return KeptOfContenders(Contenders(requiredTpi, count), count, keep, ordered);
}

BestTrainQuery::RankedTrains BestTrainQuery::BestWithTies(double requiredTpi,
                                                          std::size_t count) const {
  return RankedOfContenders(Contenders(requiredTpi, std::max<std::size_t>(count, 1)), count);
}

BestTrainQuery::KeptTrains KeptOfContenders(std::vector<GearTrain> trains, std::size_t count,
                                            const std::function<bool(const GearTrain&)>& keep,
                                            std::size_t ordered) {
  BestTrainQuery::KeptTrains result;
  // The same `count` trains FirstRanked keeps, without putting them in order.
  KeepFirstUnordered(trains, count);
  if (trains.empty()) return result;
  result.looked = trains.size();
  result.last = *std::max_element(trains.begin(), trains.end(), ranksBefore);
  std::erase_if(trains, [&keep](const GearTrain& train) { return !keep(train); });
  OrderFirst(trains, ordered);
  result.kept = std::move(trains);
  return result;
}

BestTrainQuery::RankedTrains RankedOfContenders(std::vector<GearTrain> trains, std::size_t count) {
  BestTrainQuery::RankedTrains ranked;
  if (trains.empty()) return ranked;
  const double firstError = std::min_element(trains.begin(), trains.end(),
                                             [](const GearTrain& left, const GearTrain& right) {
                                               return left.errorPercent < right.errorPercent;
                                             })
                                ->errorPercent;
  ranked.best = FirstRankedOf(trains, count);
  std::erase_if(trains, [&](const GearTrain& train) { return train.errorPercent != firstError; });
  ranked.tiedWithFirst = std::move(trains);
  return ranked;
}

std::vector<GearTrain> BestTrainQuery::Within(double requiredTpi, double maxErrorPercent) const {
  const bool rangesHold = CheckFaults(requiredTpi);
  if (requiredTpi == 0) return {};
  std::vector<GearTrain> trains =
      TrainsIn(rangesHold ? space_.RatiosWithin(requiredTpi, maxErrorPercent) : RatioRange::All(),
               requiredTpi);
  std::erase_if(trains,
                [&](const GearTrain& train) { return !(train.errorPercent < maxErrorPercent); });
  std::sort(trains.begin(), trains.end(), ranksBefore);
  return trains;
}

}  // namespace kestrova
