#include "calc/best_trains.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <tuple>

namespace kestrova {

namespace {

// Below this many teeth, a leadscrew's double (53 significant bits) times the first driven
// gear is exact with a 64-bit significand, so the compound thread rounds the same for
// every driven pair of one product: once, at lead·A·B.
constexpr std::int32_t kAlikeTeethLimit = 1 << 11;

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

// How far a train's estimated error can lie from its exact error, for errors up to some
// percentage. The estimate and the exact thread each lie within 6e-16 of the train's
// exact value (relative), and within 1.5e-323 below the normal range; each error's own
// roundings add 4e-16 of it. The slack is thousands of times wider.
class EstimateSlack {
 public:
  explicit EstimateSlack(double requiredTpi)
      : belowNormalRange_(1e-320 / std::fabs(requiredTpi) * 100) {}

  double For(double errorPercent) const { return (100 + errorPercent) * 1e-12 + belowNormalRange_; }

  // Each of the trains with estimates up to countthPercent has an error at most its
  // estimate plus the slack, so a train that ranks with them has an estimate within twice
  // the slack.
  double TieBound(double countthPercent) const { return countthPercent + 2 * For(countthPercent); }

  // How far, relative to a driver value, it may lie from the ideal driver while the
  // train's estimate may still be within TieBound(countthPercent). The offset is the
  // train's relative error computed another way: a third slack and a wide factor cover
  // the difference.
  double DriverOffsetReach(double countthPercent) const {
    return (countthPercent + 3 * For(countthPercent)) / 100 * (1 + 1e-9) + 1e-14;
  }

 private:
  double belowNormalRange_;
};

// True when the gears hold the four teeth counts at once.
bool OnHand(const std::array<std::uint8_t, 4>& positions, const std::vector<int>& copies) {
  for (const std::uint8_t position : positions) {
    if (std::count(positions.begin(), positions.end(), position) > copies[position]) {
      return false;
    }
  }
  return true;
}

// Two pairs that share no gear position are on hand together: each pair is on hand alone.
bool PairsOnHand(const GearPair& driven, const GearPair& driver, const std::vector<int>& copies) {
  const auto positions = [](const GearPair& pair) {
    return (std::uint32_t{1} << pair.first) | (std::uint32_t{1} << pair.second);
  };
  return (positions(driven) & positions(driver)) == 0 ||
         OnHand({driven.first, driven.second, driver.first, driver.second}, copies);
}

// Calls visit(driver) for the drivers of a sorted list of values below `meet` going down,
// then for the others going up, each way while the driver's offset from the ideal driver,
// relative to the driver, may be at most `reach`. With `meet` where the ideal driver
// would go, the offset only grows on each side, so no driver within reach is passed over.
template <typename Values, typename Visit>
void VisitOutwardFrom(const Values& values, std::size_t meet, double ideal, double reach,
                      Visit visit) {
  // Not "<=", so that a NaN keeps the walk going.
  const auto inReach = [&](std::size_t driver) {
    const double value = values[driver];
    return !(std::fabs(value - ideal) > reach * value);
  };
  for (std::size_t driver = meet; driver-- > 0 && inReach(driver);) visit(driver);
  for (std::size_t driver = meet; driver < values.size() && inReach(driver); ++driver) {
    visit(driver);
  }
}

// Calls visit(driven, driver) for each driven position of a sorted list of values and
// each driver VisitOutwardFrom finds for it. The ideal driver, driven·driverPerDriven,
// moves up with the driven value, so one cursor finds where it goes; with a ratio that is
// not positive, the larger the driver, the nearer.
template <typename Values, typename Visit>
void VisitOutward(const Values& values, double driverPerDriven, double reach, Visit visit) {
  const std::size_t size = values.size();
  std::size_t meet = driverPerDriven > 0 ? 0 : size;
  for (std::size_t driven = 0; driven < size; ++driven) {
    const double ideal = values[driven] * driverPerDriven;
    if (driverPerDriven > 0) {
      while (meet < size && values[meet] < ideal) ++meet;
    }
    VisitOutwardFrom(values, meet, ideal, reach,
                     [&](std::size_t driver) { visit(driven, driver); });
  }
}

}  // namespace

double BestTrainQuery::EstimatedError(double requiredTpi, double driven, double driver) const {
  return std::fabs((requiredTpi - leadTpi_ * driven / driver) / requiredTpi) * 100;
}

namespace {

// RanksBefore as an object the sorts can inline.
constexpr auto ranksBefore = [](const GearTrain& left, const GearTrain& right) {
  return RanksBefore(left, right);
};

// The first `count` of the trains in the order of RanksBefore.
std::vector<GearTrain> FirstRanked(std::vector<GearTrain> trains, std::size_t count) {
  const auto kept = static_cast<std::ptrdiff_t>(std::min(count, trains.size()));
  std::partial_sort(trains.begin(), trains.begin() + kept, trains.end(), ranksBefore);
  trains.resize(static_cast<std::size_t>(kept));
  return trains;
}

}  // namespace

BestTrainQuery::BestTrainQuery(double leadTpi, const GearTeeth& teeth)
    : leadTpi_(leadTpi),
      teeth_(teeth),
      distinctTeeth_(DistinctTeeth(teeth)),
      copies_(Copies(teeth, distinctTeeth_)),
      pairs_(TeethPairs(distinctTeeth_, copies_)),
      drivenPairsCutAlike_(distinctTeeth_.empty() || distinctTeeth_.back() < kAlikeTeethLimit),
      productPlaces_(pairs_.Products()) {
  const double infinity = std::numeric_limits<double>::infinity();
  paddedProducts_.reserve(pairs_.Products().size() + 2);
  paddedInverses_.reserve(pairs_.Products().size() + 2);
  paddedProducts_.push_back(-infinity);
  paddedInverses_.push_back(infinity);
  for (const double product : pairs_.Products()) {
    paddedProducts_.push_back(product);
    paddedInverses_.push_back(1 / product);
  }
  paddedProducts_.push_back(infinity);
  paddedInverses_.push_back(infinity);
}

bool BestTrainQuery::CheckFaults(double requiredTpi) const {
  if (TrainsCannotFault(leadTpi_, requiredTpi, teeth_)) return true;
  ThrowFirstFault(leadTpi_, teeth_, requiredTpi);
  return false;
}

BestTrainQuery::NearestDrivers BestTrainQuery::FindNearestDrivers(double driverPerDriven) const {
  const std::vector<double>& sorted = pairs_.Products();
  const std::size_t size = sorted.size();
  NearestDrivers found{0, size, {}, 0};
  if (driverPerDriven > 0 && size > 0) {
    const auto ideals = [&](auto below) {
      return static_cast<std::size_t>(
          std::partition_point(sorted.begin(), sorted.end(),
                               [&](double driven) { return below(driven * driverPerDriven); }) -
          sorted.begin());
    };
    const std::size_t belowFirst = ideals([&](double ideal) { return ideal < sorted.front(); });
    const std::size_t notAboveLast = ideals([&](double ideal) { return ideal <= sorted.back(); });
    found.first = belowFirst > 0 ? belowFirst - 1 : 0;
    found.end = std::min(notAboveLast + 1, size);
  }
  // Past the ends: infinite products, infinitely far from any ideal.
  const double* products = paddedProducts_.data() + 1;
  const double* inverses = paddedInverses_.data() + 1;
  found.drivers.resize(found.end - found.first);
  double nearestOffset = std::numeric_limits<double>::infinity();
  for (std::size_t entry = 0; entry < found.drivers.size(); ++entry) {
    NearestDriver& driver = found.drivers[entry];
    const std::size_t driven = found.first + entry;
    const double ideal = products[driven] * driverPerDriven;
    // With a ratio that is not positive, the larger the driver, the nearer.
    const std::size_t meet = driverPerDriven > 0 ? productPlaces_.Place(ideal) : size;
    driver.meet = static_cast<std::uint32_t>(meet);
    const double above = std::fabs(products[meet] - ideal) * inverses[meet];
    // meet - 1 may be the padding before the first product: step back from the pointer,
    // not with an unsigned index that wraps.
    const double below = std::fabs((products + meet)[-1] - ideal) * (inverses + meet)[-1];
    const bool belowNearer = below < above;
    driver.offset = belowNearer ? below : above;
    driver.driven = static_cast<std::uint32_t>(driven);
    driver.product = static_cast<std::uint32_t>(meet - (belowNearer ? 1 : 0));
    const bool nearer = driver.offset < nearestOffset;
    nearestOffset = nearer ? driver.offset : nearestOffset;
    found.nearest = nearer ? entry : found.nearest;
  }
  return found;
}

std::size_t BestTrainQuery::CompoundTrainCount(std::size_t drivenProduct,
                                               std::size_t driverProduct) const {
  std::size_t count = 0;
  for (const GearPair& driven : pairs_.WithProduct(drivenProduct)) {
    for (const GearPair& driver : pairs_.WithProduct(driverProduct)) {
      count += PairsOnHand(driven, driver, copies_) ? 1 : 0;
    }
  }
  return count;
}

double BestTrainQuery::CountthBound(double requiredTpi, std::size_t count,
                                    const NearestDrivers& drivers) const {
  const std::vector<NearestDriver>& nearest = drivers.drivers;
  const std::vector<double>& products = pairs_.Products();
  double countth = -std::numeric_limits<double>::infinity();
  std::size_t found = 0;
  const auto take = [&](std::uint32_t entry) {
    const NearestDriver& driver = nearest[entry];
    if (!(driver.offset < std::numeric_limits<double>::infinity())) return;
    const std::size_t trains = CompoundTrainCount(driver.driven, driver.product);
    if (trains == 0) return;
    found += trains;
    countth = std::max(
        countth, EstimatedError(requiredTpi, products[driver.driven], products[driver.product]));
  };
  if (nearest.empty()) return std::numeric_limits<double>::infinity();
  // The nearest ratio of all usually makes enough trains alone.
  take(static_cast<std::uint32_t>(drivers.nearest));
  if (found >= count) return countth;
  return MergedCountthBound(requiredTpi, count);
}

double BestTrainQuery::MergedCountthBound(double requiredTpi, std::size_t count) const {
  const std::vector<double>& products = pairs_.Products();
  const std::size_t size = products.size();
  const double driverPerDriven = leadTpi_ / requiredTpi;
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
  // All driven products' ratios in increasing offset (the estimate's relative error, found
  // another way), until they make `count` trains; the largest estimate among them bounds
  // the count-th smallest.
  double countth = -std::numeric_limits<double>::infinity();
  std::size_t found = 0;
  while (found < count && !walks.empty()) {
    std::pop_heap(walks.begin(), walks.end(), later);
    const Walk next = walks.back();
    walks.pop_back();
    const std::size_t trains = CompoundTrainCount(next.driven, next.driver);
    if (trains > 0) {
      found += trains;
      countth = std::max(countth,
                         EstimatedError(requiredTpi, products[next.driven], products[next.driver]));
    }
    walk(next.driven, next.up ? next.driver + std::size_t{1} : next.driver - std::size_t{1},
         next.up);
  }
  return found >= count ? countth : std::numeric_limits<double>::infinity();
}

std::vector<BestTrainQuery::NearRatio> BestTrainQuery::NearRatios(double requiredTpi,
                                                                  const NearestDrivers& nearest,
                                                                  double bound,
                                                                  double reach) const {
  const double driverPerDriven = leadTpi_ / requiredTpi;
  std::vector<NearRatio> near;
  near.reserve(16);
  VisitOutward(
      distinctTeeth_, driverPerDriven, reach,
      [&](std::size_t drivenTeeth, std::size_t driverTeeth) {
        const double error =
            EstimatedError(requiredTpi, distinctTeeth_[drivenTeeth], distinctTeeth_[driverTeeth]);
        if (driverTeeth != drivenTeeth && !(error > bound)) {
          near.push_back({error, TrainKind::kSimple, static_cast<std::uint32_t>(drivenTeeth),
                          static_cast<std::uint32_t>(driverTeeth)});
        }
      });
  const std::vector<double>& products = pairs_.Products();
  const auto visitFrom = [&](std::size_t driven, std::size_t meet) {
    VisitOutwardFrom(
        products, meet, products[driven] * driverPerDriven, reach, [&](std::size_t driver) {
          const double error = EstimatedError(requiredTpi, products[driven], products[driver]);
          if (!(error > bound)) {
            near.push_back({error, TrainKind::kCompound, static_cast<std::uint32_t>(driven),
                            static_cast<std::uint32_t>(driver)});
          }
        });
  };
  // A driven product whose nearest driver is out of reach has no driver in reach.
  const double nearestReach = reach * (1 + 1e-9);
  for (const NearestDriver& driver : nearest.drivers) {
    if (!(driver.offset > nearestReach)) visitFrom(driver.driven, driver.meet);
  }
  // Beyond them the nearest driver is the first or the last product, and lies farther the
  // farther out the driven product is.
  if (!products.empty()) {
    const auto offset = [&](std::size_t driven, std::size_t driver) {
      return std::fabs(products[driver] - products[driven] * driverPerDriven) / products[driver];
    };
    for (std::size_t driven = nearest.first; driven-- > 0 && !(offset(driven, 0) > nearestReach);) {
      visitFrom(driven, 0);
    }
    for (std::size_t driven = nearest.end;
         driven < products.size() && !(offset(driven, products.size() - 1) > nearestReach);
         ++driven) {
      visitFrom(driven, products.size());
    }
  }
  return near;
}

std::vector<GearTrain> BestTrainQuery::Contenders(double requiredTpi, std::size_t count) const {
  const bool estimatesHold = CheckFaults(requiredTpi);
  // With no fault left, a thread of 0 can only mean a lathe without trains.
  if (count == 0 || requiredTpi == 0) return {};
  const NearestDrivers nearest = FindNearestDrivers(leadTpi_ / requiredTpi);
  const EstimateSlack slack(requiredTpi);
  const double countth = estimatesHold ? CountthBound(requiredTpi, count, nearest)
                                       : std::numeric_limits<double>::infinity();
  const double bound = slack.TieBound(countth);
  std::vector<NearRatio> near =
      NearRatios(requiredTpi, nearest, bound, slack.DriverOffsetReach(countth));
  // A ratio may make several trains: the count-th smallest estimate among the trains may
  // be smaller than among the ratios, and bounds more tightly the trains that can rank.
  double trainBound = bound;
  if (estimatesHold) {
    std::sort(near.begin(), near.end(), [](const NearRatio& left, const NearRatio& right) {
      return left.estimatedError < right.estimatedError;
    });
    std::size_t trains = 0;
    for (const NearRatio& ratio : near) {
      trains +=
          ratio.kind == TrainKind::kSimple ? 1 : CompoundTrainCount(ratio.driven, ratio.driver);
      if (trains >= count) {
        trainBound = slack.TieBound(ratio.estimatedError);
        break;
      }
    }
  }
  std::vector<GearTrain> trains;
  trains.reserve(64);
  for (const NearRatio& ratio : near) {
    if (!(ratio.estimatedError > trainBound)) AddExactTrains(ratio, requiredTpi, trains);
  }
  return trains;
}

void BestTrainQuery::AddExactTrains(const NearRatio& ratio, double requiredTpi,
                                    std::vector<GearTrain>& trains) const {
  if (ratio.kind == TrainKind::kSimple) {
    const std::int32_t a = distinctTeeth_[ratio.driven], d = distinctTeeth_[ratio.driver];
    const double tpi = SimpleTpi(leadTpi_, a, d);
    trains.push_back({TrainKind::kSimple, a, 0, 0, d, tpi, ThreadErrorPercent(requiredTpi, tpi)});
    return;
  }
  for (const GearPair& driver : pairs_.WithProduct(ratio.driver)) {
    const std::int32_t c = distinctTeeth_[driver.first], d = distinctTeeth_[driver.second];
    bool computed = false;
    double tpi = 0, error = 0;
    for (const GearPair& driven : pairs_.WithProduct(ratio.driven)) {
      if (!PairsOnHand(driven, driver, copies_)) continue;
      const std::int32_t a = distinctTeeth_[driven.first], b = distinctTeeth_[driven.second];
      if (!computed || !drivenPairsCutAlike_) {
        tpi = CompoundTpi(leadTpi_, a, b, c, d);
        error = ThreadErrorPercent(requiredTpi, tpi);
        computed = true;
      }
      trains.push_back({TrainKind::kCompound, a, b, c, d, tpi, error});
    }
  }
}

std::vector<GearTrain> BestTrainQuery::Best(double requiredTpi, std::size_t count) const {
  return FirstRanked(Contenders(requiredTpi, count), count);
}

BestTrainQuery::KeptTrains BestTrainQuery::BestKept(
    double requiredTpi, std::size_t count, const std::function<bool(const GearTrain&)>& keep,
    std::size_t ordered) const {
  std::vector<GearTrain> trains = Contenders(requiredTpi, count);
  KeptTrains result;
  if (trains.empty()) return result;
  // The same `count` trains FirstRanked keeps, without putting them in order.
  if (trains.size() > count) {
    std::nth_element(trains.begin(), trains.begin() + static_cast<std::ptrdiff_t>(count - 1),
                     trains.end(), ranksBefore);
    trains.resize(count);
  }
  result.looked = trains.size();
  result.last = *std::max_element(trains.begin(), trains.end(), ranksBefore);
  std::erase_if(trains, [&keep](const GearTrain& train) { return !keep(train); });
  const auto first = static_cast<std::ptrdiff_t>(std::min(ordered, trains.size()));
  std::partial_sort(trains.begin(), trains.begin() + first, trains.end(), ranksBefore);
  result.kept = std::move(trains);
  return result;
}

BestTrainQuery::RankedTrains BestTrainQuery::BestWithTies(double requiredTpi,
                                                          std::size_t count) const {
  std::vector<GearTrain> trains = Contenders(requiredTpi, std::max<std::size_t>(count, 1));
  RankedTrains ranked;
  if (trains.empty()) return ranked;
  const double firstError = std::min_element(trains.begin(), trains.end(),
                                             [](const GearTrain& left, const GearTrain& right) {
                                               return left.errorPercent < right.errorPercent;
                                             })
                                ->errorPercent;
  // Ties first, so that they are copied at once; the ranking below reorders anyway.
  const auto tiesEnd = std::partition(trains.begin(), trains.end(), [&](const GearTrain& train) {
    return train.errorPercent == firstError;
  });
  ranked.tiedWithFirst.assign(trains.begin(), tiesEnd);
  ranked.best = FirstRanked(std::move(trains), count);
  return ranked;
}

std::vector<GearTrain> BestTrainQuery::Within(double requiredTpi, double maxErrorPercent) const {
  const bool estimatesHold = CheckFaults(requiredTpi);
  if (requiredTpi == 0) return {};
  const NearestDrivers nearest = FindNearestDrivers(leadTpi_ / requiredTpi);
  const EstimateSlack slack(requiredTpi);
  // An error below the limit has an estimate within the slack of it.
  const double limit = estimatesHold ? maxErrorPercent : std::numeric_limits<double>::infinity();
  std::vector<GearTrain> trains;
  for (const NearRatio& ratio :
       NearRatios(requiredTpi, nearest, slack.TieBound(limit), slack.DriverOffsetReach(limit))) {
    AddExactTrains(ratio, requiredTpi, trains);
  }
  std::erase_if(trains,
                [&](const GearTrain& train) { return !(train.errorPercent < maxErrorPercent); });
  std::sort(trains.begin(), trains.end(), ranksBefore);
  return trains;
}

}  // namespace kestrova
