#include "calc/drive_query.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace kestrova {
namespace {

void Name(std::vector<GearTrain>& trains, std::uint16_t boxRatio) {
  for (GearTrain& train : trains) train.boxRatio = boxRatio;
}

// Puts the first `count` of the trains in the order of RanksBefore, the rest after them in
// no order: selected, then sorted, as the fewest-changes plan keeps a thousand of some
// thirty thousand trains, where a partial sort's heap is slow.
void OrderFirst(std::vector<GearTrain>& trains, std::size_t count) {
  const auto first = trains.begin() + static_cast<std::ptrdiff_t>(std::min(count, trains.size()));
  if (first != trains.end()) std::nth_element(trains.begin(), first, trains.end(), RankOrder{});
  std::sort(trains.begin(), first, RankOrder{});
}

void KeepFirst(std::vector<GearTrain>& trains, std::size_t count) {
  OrderFirst(trains, count);
  trains.resize(std::min(count, trains.size()));
}

// The parts one after another, copied once at their full size: a box ties thousands of
// trains through many ratios, and the plan asks thousands of each.
std::vector<GearTrain> Joined(const std::vector<std::vector<GearTrain>>& parts) {
  std::size_t size = 0;
  for (const std::vector<GearTrain>& part : parts) size += part.size();
  std::vector<GearTrain> joined;
  joined.reserve(size);
  for (const std::vector<GearTrain>& part : parts) {
    joined.insert(joined.end(), part.begin(), part.end());
  }
  return joined;
}

void SortDistinct(std::vector<double>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

// Speed: puts positive doubles in increasing order as their bits order, by a radix sort
// in 11-bit digits: a comparison sort of the floors' thirty thousand quotients
// mispredicted a branch a comparison, and took most of the time the floors save.
void SortPositive(std::vector<double>& values) {
  constexpr int kDigitBits = 11;
  constexpr std::uint64_t kDigitMask = (std::uint64_t{1} << kDigitBits) - 1;
  std::vector<std::uint64_t> keys(values.size());
  std::vector<std::uint64_t> spare(values.size());
  std::transform(values.begin(), values.end(), keys.begin(),
                 [](double value) { return std::bit_cast<std::uint64_t>(value); });
  for (int shift = 0; shift < 64; shift += kDigitBits) {
    std::array<std::size_t, (std::size_t{1} << kDigitBits) + 1> starts{};
    for (const std::uint64_t key : keys) ++starts[((key >> shift) & kDigitMask) + 1];
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    for (const std::uint64_t key : keys) spare[starts[(key >> shift) & kDigitMask]++] = key;
    keys.swap(spare);
  }
  std::transform(keys.begin(), keys.end(), values.begin(),
                 [](std::uint64_t key) { return std::bit_cast<double>(key); });
}

// Every quotient of one value over another of the same list, for each list, increasing
// and each once.
std::vector<double> SortedQuotients(const std::vector<const std::vector<double>*>& lists) {
  std::vector<double> quotients;
  for (const std::vector<double>* values : lists) {
    for (const double driven : *values) {
      for (const double driver : *values) quotients.push_back(driver / driven);
    }
  }
  SortPositive(quotients);
  quotients.erase(std::unique(quotients.begin(), quotients.end()), quotients.end());
  return quotients;
}

// The least relative offset, in percent, of lead · driven / driver from the wanted thread,
// over the quotients driver / driven (increasing): the offset |1 - k / q| falls as q
// rises to k and rises after it, so the quotients on both sides of k decide it.
double NearestPercent(const std::vector<double>& quotients, double lead, double requiredTpi) {
  const double perDriven = lead / requiredTpi;
  const auto above = std::lower_bound(quotients.begin(), quotients.end(), perDriven);
  double nearest = std::numeric_limits<double>::infinity();
  if (above != quotients.end()) nearest = std::fabs(1 - perDriven / *above);
  if (above != quotients.begin()) nearest = std::min(nearest, std::fabs(1 - perDriven / above[-1]));
  return nearest * 100;
}

// Speed: a ratio's `count` best in no order, and its trains tied with its first. Past a
// few trains, as the fewest-changes plan asks a thousand of every ratio, putting each
// ratio's in order costs more than the rest of the question: they are ordered once, all
// together. The ties are asked apart only where the best are all tied and may leave some
// out.
constexpr std::size_t kFewOrdered = 16;
BestTrainQuery::RankedTrains UnorderedBestWithTies(const BestTrainQuery& query, double requiredTpi,
                                                   std::size_t count) {
  BestTrainQuery::KeptTrains kept = query.BestKept(
      requiredTpi, count, [](const GearTrain&) { return true; }, 0);
  BestTrainQuery::RankedTrains ranked;
  if (kept.kept.empty()) return ranked;
  const double first = std::min_element(kept.kept.begin(), kept.kept.end(),
                                        [](const GearTrain& left, const GearTrain& right) {
                                          return left.errorPercent < right.errorPercent;
                                        })
                           ->errorPercent;
  if (kept.looked == count && kept.last.errorPercent == first) {
    ranked.tiedWithFirst = query.BestWithTies(requiredTpi, 1).tiedWithFirst;
  } else {
    std::copy_if(kept.kept.begin(), kept.kept.end(), std::back_inserter(ranked.tiedWithFirst),
                 [first](const GearTrain& train) { return train.errorPercent == first; });
  }
  ranked.best = std::move(kept.kept);
  return ranked;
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
  SortDistinct(gears);
  SortDistinct(products);
  // Speed: once for a chart, some thirty thousand quotients, so that each row finds each
  // ratio's floor by a search rather than a walk over every driven.
  quotients_ = SortedQuotients({&gears, &products});
}

std::vector<std::pair<double, std::uint16_t>> DriveQuery::Floors(double requiredTpi) const {
  std::vector<std::pair<double, std::uint16_t>> floors;
  for (std::size_t r = 0; r < queries_.size(); ++r) {
    // A train's thread is the lead times its teeth ratio; with the same gear on both sides,
    // or a pair sharing a gear, the floor may be lower than any train's error, never higher.
    const double nearest = NearestPercent(quotients_, leads_[r], requiredTpi);
    // A thread of 0, or of no finite ideal, leaves the floor at 0: ask every ratio.
    const double floor = std::isfinite(nearest) ? std::max(0.0, nearest - kFloorMargin) : 0;
    floors.emplace_back(floor, static_cast<std::uint16_t>(r));
  }
  std::sort(floors.begin(), floors.end());
  return floors;
}

BestTrainQuery::RankedTrains DriveQuery::Gathered(double requiredTpi, std::size_t count) const {
  // The `count` smallest errors of the ratios' best, once there are as many.
  std::vector<double> smallest;
  double countth = std::numeric_limits<double>::infinity();
  double first = std::numeric_limits<double>::infinity();
  std::vector<std::vector<GearTrain>> bestParts;
  std::vector<std::vector<GearTrain>> tiedParts;  // the ratios' ties with the first so far
  for (const auto& [floor, r] : Floors(requiredTpi)) {
    if (floor > countth) break;
    // Each ratio's own best and its ties with its first, once each: a ratio's floor is
    // near its best error, so that few ratios are asked.
    auto [best, ties] = count <= kFewOrdered
                            ? queries_[r].BestWithTies(requiredTpi, count)
                            : UnorderedBestWithTies(queries_[r], requiredTpi, count);
    if (ties.empty()) continue;
    // A ratio's best holds its `count` smallest errors, and its ties none smaller.
    for (const GearTrain& train : best) smallest.push_back(train.errorPercent);
    if (count > 0 && smallest.size() >= count) {
      const auto countthAt = smallest.begin() + static_cast<std::ptrdiff_t>(count - 1);
      std::nth_element(smallest.begin(), countthAt, smallest.end());
      smallest.resize(count);
      countth = smallest.back();
    }
    Name(best, r);
    bestParts.push_back(std::move(best));
    // A ratio's ties all have its first's error.
    const double tied = ties.front().errorPercent;
    if (tied > first) continue;
    if (tied < first) tiedParts.clear();
    first = tied;
    Name(ties, r);
    tiedParts.push_back(std::move(ties));
  }
  return {Joined(bestParts), Joined(tiedParts)};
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

std::vector<GearTrain> DriveQuery::PairsBest(double requiredTpi, std::size_t count) const {
  if (pairQueries_.size() == 1)
    return pairQueries_.front().BestUnordered(requiredTpi, count, pairs_);
  // A train among the `count` best of all is among those of its ratio.
  std::vector<GearTrain> trains;
  for (std::size_t r = 0; r < pairQueries_.size(); ++r) {
    std::vector<GearTrain> best = pairQueries_[r].BestUnordered(requiredTpi, count, pairs_);
    Name(best, static_cast<std::uint16_t>(r));
    trains.insert(trains.end(), best.begin(), best.end());
  }
  if (trains.size() > count) {
    std::nth_element(trains.begin(), trains.begin() + static_cast<std::ptrdiff_t>(count),
                     trains.end(), RankOrder{});
    trains.resize(count);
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
    std::vector<GearTrain> trains = PairsBest(requiredTpi, count);
    std::sort(trains.begin(), trains.end(), RankOrder{});
    return trains;
  }
  if (queries_.size() == 1) return queries_.front().Best(requiredTpi, count);
  // A train among the `count` best of all is among those of its ratio.
  std::vector<GearTrain> trains = std::move(Gathered(requiredTpi, count).best);
  KeepFirst(trains, count);
  return trains;
}

BestTrainQuery::RankedTrains DriveQuery::BestWithTies(double requiredTpi, std::size_t count) const {
  if (pairs_ != kDefaultPairs) return PairsBestWithTies(requiredTpi, count);
  if (queries_.size() == 1) return queries_.front().BestWithTies(requiredTpi, count);
  BestTrainQuery::RankedTrains ranked = Gathered(requiredTpi, std::max<std::size_t>(count, 1));
  KeepFirst(ranked.best, count);
  return ranked;
}

BestTrainQuery::KeptTrains DriveQuery::BestKept(double requiredTpi, std::size_t count,
                                                const std::function<bool(const GearTrain&)>& keep,
                                                std::size_t ordered) const {
  if (pairs_ == kDefaultPairs && queries_.size() == 1) {
    return queries_.front().BestKept(requiredTpi, count, keep, ordered);
  }
  std::vector<GearTrain> looked;
  if (pairs_ != kDefaultPairs) {
    looked = PairsBest(requiredTpi, count);
  } else {
    // The trains Best gives, put in order only as far as asked, as BestTrainQuery does: the
    // plan asks for tens of thousands to keep a thousand.
    looked = std::move(Gathered(requiredTpi, count).best);
    if (looked.size() > count) {
      std::nth_element(looked.begin(), looked.begin() + static_cast<std::ptrdiff_t>(count),
                       looked.end(), RankOrder{});
      looked.resize(count);
    }
  }
  BestTrainQuery::KeptTrains kept;
  kept.looked = looked.size();
  if (!looked.empty()) kept.last = *std::max_element(looked.begin(), looked.end(), RankOrder{});
  std::erase_if(looked, [&keep](const GearTrain& train) { return !keep(train); });
  OrderFirst(looked, ordered);
  kept.kept = std::move(looked);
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
