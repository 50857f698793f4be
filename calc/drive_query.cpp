#include "calc/drive_query.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace kestrova {
namespace {

void Name(std::vector<GearTrain>& trains, std::uint16_t boxRatio) {
  for (GearTrain& train : trains) train.boxRatio = boxRatio;
}

void KeepFirst(std::vector<GearTrain>& trains, std::size_t count) {
  const auto kept = static_cast<std::ptrdiff_t>(std::min(count, trains.size()));
  std::partial_sort(trains.begin(), trains.begin() + kept, trains.end(), RankOrder{});
  trains.resize(static_cast<std::size_t>(kept));
}

std::vector<double> SortedDistinct(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  return values;
}

// The least relative offset, in percent, of lead · driven / driver from the wanted thread
// over every driven and driver of `values` (increasing): as the driven grows, so does the
// ideal driver, and one pass finds each one's neighbours.
double NearestPercent(const std::vector<double>& values, double lead, double requiredTpi) {
  double nearest = std::numeric_limits<double>::infinity();
  std::size_t above = 0;
  for (const double driven : values) {
    const double ideal = driven * lead / requiredTpi;
    while (above < values.size() && values[above] < ideal) ++above;
    for (const std::size_t at : {above, above - 1}) {
      if (at >= values.size()) continue;  // past the end, or before the first
      nearest = std::min(nearest, std::fabs(1 - ideal / values[at]) * 100);
    }
  }
  return nearest;
}

// Below any error the rounding of a ratio in double could hide, in percent: the exact errors
// are computed with a 64-bit significand from the same teeth.
constexpr double kFloorMargin = 1e-9;

}  // namespace

DriveQuery::DriveQuery(double leadTpi, const GearTeeth& teeth, const Gearbox& box, int pairs)
    : pairs_(pairs) {
  if (pairs < kLeastPairs || pairs > kMostPairs) {
    throw std::invalid_argument("a train has 1, 2 or 3 pairs");
  }
  for (const GearboxSetting& setting : GearboxSettings(box)) {
    const auto same = std::find(ratios_.begin(), ratios_.end(), setting.ratio);
    if (same != ratios_.end()) {
      settings_[static_cast<std::size_t>(same - ratios_.begin())].push_back(setting.positions);
      continue;
    }
    ratios_.push_back(setting.ratio);
    settings_.push_back({setting.positions});
    leads_.push_back(BoxedLeadTpi(leadTpi, setting.ratio));
    if (pairs_ == kDefaultPairs) {
      queries_.emplace_back(leads_.back(), teeth);
    } else {
      pairQueries_.emplace_back(leads_.back(), teeth);
    }
  }
  if (ratios_.size() == 1 || pairs_ != kDefaultPairs) return;
  std::vector<double> gears;
  for (const std::int32_t count : teeth) {
    if (count != kEmptySlot) gears.push_back(count);
  }
  std::vector<double> products;
  for (std::size_t a = 0; a < gears.size(); ++a) {
    for (std::size_t b = a + 1; b < gears.size(); ++b) products.push_back(gears[a] * gears[b]);
  }
  teeth_ = SortedDistinct(std::move(gears));
  products_ = SortedDistinct(std::move(products));
}

std::vector<std::pair<double, std::uint16_t>> DriveQuery::Floors(double requiredTpi) const {
  std::vector<std::pair<double, std::uint16_t>> floors;
  for (std::size_t r = 0; r < queries_.size(); ++r) {
    // A train's thread is the lead times its teeth ratio; with the same gear on both sides,
    // or a pair sharing a gear, the floor may be lower than any train's error, never higher.
    const double nearest = std::min(NearestPercent(teeth_, leads_[r], requiredTpi),
                                    NearestPercent(products_, leads_[r], requiredTpi));
    // A thread of 0, or of no finite ideal, leaves the floor at 0: ask every ratio.
    const double floor = std::isfinite(nearest) ? std::max(0.0, nearest - kFloorMargin) : 0;
    floors.emplace_back(floor, static_cast<std::uint16_t>(r));
  }
  std::sort(floors.begin(), floors.end());
  return floors;
}

std::vector<GearTrain> DriveQuery::Gathered(double requiredTpi, std::size_t count) const {
  std::vector<GearTrain> trains;
  std::vector<double> errors;  // of `trains`, the count-th smallest found by selection
  double countth = std::numeric_limits<double>::infinity();
  for (const auto& [floor, r] : Floors(requiredTpi)) {
    if (floor > countth) break;
    // Each ratio's own best and its ties with its first, once each: a ratio's floor is
    // near its best error, so that few ratios are asked.
    auto [best, ties] = queries_[r].BestWithTies(requiredTpi, count);
    for (const GearTrain& train : best) {
      if (train.errorPercent != best.front().errorPercent) ties.push_back(train);
    }
    Name(ties, r);
    for (const GearTrain& train : ties) errors.push_back(train.errorPercent);
    trains.insert(trains.end(), ties.begin(), ties.end());
    if (count > 0 && errors.size() >= count) {
      const auto at = errors.begin() + static_cast<std::ptrdiff_t>(count - 1);
      std::nth_element(errors.begin(), at, errors.end());
      countth = *at;
    }
  }
  // Beyond the count-th, only its ties can matter to a caller, which orders what it keeps.
  std::erase_if(trains, [countth](const GearTrain& train) { return train.errorPercent > countth; });
  return trains;
}

std::vector<GearTrain> DriveQuery::PairsGathered(double requiredTpi, std::size_t count) const {
  // No floor bounds a ratio's trains of three pairs here: every ratio is asked.
  std::vector<GearTrain> trains;
  for (std::size_t r = 0; r < pairQueries_.size(); ++r) {
    auto [best, ties] = pairQueries_[r].BestWithTies(requiredTpi, count, pairs_);
    // The ties are those of the first's error and pairs; the best may hold others of its
    // error with more pairs.
    for (const GearTrain& train : best) {
      if (train.errorPercent != best.front().errorPercent || train.kind != best.front().kind) {
        ties.push_back(train);
      }
    }
    Name(ties, static_cast<std::uint16_t>(r));
    trains.insert(trains.end(), ties.begin(), ties.end());
  }
  return trains;
}

BestTrainQuery::RankedTrains DriveQuery::PairsBestWithTies(double requiredTpi,
                                                           std::size_t count) const {
  if (pairQueries_.size() == 1) {
    return pairQueries_.front().BestWithTies(requiredTpi, count, pairs_);
  }
  // PairsGathered holds every tie of each ratio's first, so every one of the first's over
  // all; ties keep to the first's number of pairs, as a train query's do.
  std::vector<GearTrain> trains = PairsGathered(requiredTpi, std::max<std::size_t>(count, 1));
  BestTrainQuery::RankedTrains ranked;
  if (!trains.empty()) {
    const GearTrain first = *std::min_element(trains.begin(), trains.end(), RankOrder{});
    for (const GearTrain& train : trains) {
      if (train.errorPercent == first.errorPercent && PairsOf(train.kind) == PairsOf(first.kind)) {
        ranked.tiedWithFirst.push_back(train);
      }
    }
  }
  KeepFirst(trains, count);
  ranked.best = std::move(trains);
  return ranked;
}

std::vector<GearTrain> DriveQuery::Best(double requiredTpi, std::size_t count) const {
  if (pairs_ != kDefaultPairs) {
    if (pairQueries_.size() == 1) return pairQueries_.front().Best(requiredTpi, count, pairs_);
    std::vector<GearTrain> trains = PairsGathered(requiredTpi, count);
    KeepFirst(trains, count);
    return trains;
  }
  if (queries_.size() == 1) return queries_.front().Best(requiredTpi, count);
  std::vector<GearTrain> trains = Gathered(requiredTpi, count);
  KeepFirst(trains, count);
  return trains;
}

BestTrainQuery::RankedTrains DriveQuery::BestWithTies(double requiredTpi, std::size_t count) const {
  if (pairs_ != kDefaultPairs) return PairsBestWithTies(requiredTpi, count);
  if (queries_.size() == 1) return queries_.front().BestWithTies(requiredTpi, count);
  // Gathered keeps every train tied with the count-th, so every one tied with the first.
  std::vector<GearTrain> trains = Gathered(requiredTpi, std::max<std::size_t>(count, 1));
  BestTrainQuery::RankedTrains ranked;
  if (!trains.empty()) {
    const double first =
        std::min_element(trains.begin(), trains.end(), [](const GearTrain& a, const GearTrain& b) {
          return a.errorPercent < b.errorPercent;
        })->errorPercent;
    for (const GearTrain& train : trains) {
      if (train.errorPercent == first) ranked.tiedWithFirst.push_back(train);
    }
  }
  KeepFirst(trains, count);
  ranked.best = std::move(trains);
  return ranked;
}

BestTrainQuery::KeptTrains DriveQuery::BestKept(double requiredTpi, std::size_t count,
                                                const std::function<bool(const GearTrain&)>& keep,
                                                std::size_t ordered) const {
  if (pairs_ == kDefaultPairs && queries_.size() == 1) {
    return queries_.front().BestKept(requiredTpi, count, keep, ordered);
  }
  const std::vector<GearTrain> looked = Best(requiredTpi, count);
  BestTrainQuery::KeptTrains kept;
  kept.looked = looked.size();
  if (!looked.empty()) kept.last = looked.back();
  std::copy_if(looked.begin(), looked.end(), std::back_inserter(kept.kept), keep);
  return kept;
}

std::vector<GearTrain> DriveQuery::Within(double requiredTpi, double maxErrorPercent) const {
  std::vector<GearTrain> trains;
  if (pairs_ != kDefaultPairs) {
    for (std::size_t r = 0; r < pairQueries_.size(); ++r) {
      std::vector<GearTrain> within = pairQueries_[r].Within(requiredTpi, maxErrorPercent, pairs_);
      Name(within, static_cast<std::uint16_t>(r));
      trains.insert(trains.end(), within.begin(), within.end());
    }
    std::sort(trains.begin(), trains.end(), RankOrder{});
    return trains;
  }
  if (queries_.size() == 1) return queries_.front().Within(requiredTpi, maxErrorPercent);
  for (const auto& [floor, r] : Floors(requiredTpi)) {
    if (!(floor < maxErrorPercent)) break;
    std::vector<GearTrain> within = queries_[r].Within(requiredTpi, maxErrorPercent);
    Name(within, r);
    trains.insert(trains.end(), within.begin(), within.end());
  }
  std::sort(trains.begin(), trains.end(), RankOrder{});
  return trains;
}

const LeverPositions& DriveQuery::NearestSetting(
    std::uint16_t boxRatio, const std::optional<LeverPositions>& previous) const {
  const std::vector<LeverPositions>& settings = settings_[boxRatio];
  if (!previous) return settings.front();
  return *std::min_element(settings.begin(), settings.end(),
                           [&](const LeverPositions& left, const LeverPositions& right) {
                             return LeverMoves(*previous, left) < LeverMoves(*previous, right);
                           });
}

}  // namespace kestrova
