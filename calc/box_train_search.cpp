#include "calc/box_train_search.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <numeric>
#include <utility>

#include "calc/product_trains.h"
#include "calc/train_arithmetic.h"

namespace kestrova {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// Speed: positive doubles order as their bits do. The table of some fifty thousand ratios
// is put in order by a stable radix sort of their top 32 bits in 11-bit digits (a comparison
// sort mispredicted a branch a comparison and cost more than a chart's rows), then the few
// values those bits leave tied are ordered by insertion, as they already stand together.
std::vector<std::uint32_t> OrderOfPositive(const std::vector<double>& values) {
  constexpr int kDigitBits = 11;
  constexpr std::uint32_t kDigitMask = (std::uint32_t{1} << kDigitBits) - 1;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> keys(values.size());
  for (std::size_t n = 0; n < values.size(); ++n) {
    keys[n] = {static_cast<std::uint32_t>(std::bit_cast<std::uint64_t>(values[n]) >> 32),
               static_cast<std::uint32_t>(n)};
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> spare(values.size());
  for (int shift = 0; shift < 32; shift += kDigitBits) {
    std::array<std::size_t, (std::size_t{1} << kDigitBits) + 1> starts{};
    for (const auto& key : keys) ++starts[((key.first >> shift) & kDigitMask) + 1];
    const bool shared = std::any_of(starts.begin() + 1, starts.end(),
                                    [&](std::size_t count) { return count == keys.size(); });
    if (shared) continue;
    std::partial_sum(starts.begin(), starts.end(), starts.begin());
    for (const auto& key : keys) spare[starts[(key.first >> shift) & kDigitMask]++] = key;
    keys.swap(spare);
  }
  std::vector<std::uint32_t> order(keys.size());
  for (std::size_t n = 0; n < keys.size(); ++n) {
    const std::uint32_t index = keys[n].second;
    std::size_t place = n;
    for (; place > 0 && values[order[place - 1]] > values[index]; --place) {
      order[place] = order[place - 1];
    }
    order[place] = index;
  }
  return order;
}

}  // namespace

BoxTrainSearch::BoxTrainSearch(std::span<const std::int32_t> teeth, std::vector<double> leads)
    // The space's gears and pairs serve every lead; its own lead is never read here.
    : space_(leads.front(), teeth),
      drivenPairsCutAlike_(DrivenPairsCutAlike(space_)),
      leads_(std::move(leads)),
      places_({}) {
  for (const std::int32_t count : teeth) largestTeeth_ = std::max(largestTeeth_, count);
  const std::vector<std::int32_t>& distinct = space_.DistinctTeeth();
  const std::vector<double>& products = space_.Pairs().Products();
  std::vector<Entry> unordered;
  std::vector<double> quotients;
  unordered.reserve(distinct.size() * distinct.size() + products.size() * products.size());
  quotients.reserve(unordered.capacity());
  for (std::uint32_t driven = 0; driven < distinct.size(); ++driven) {
    for (std::uint32_t driver = 0; driver < distinct.size(); ++driver) {
      // A simple train's gears differ in teeth.
      if (driven == driver) continue;
      unordered.push_back({driven, driver, true});
      quotients.push_back(static_cast<double>(distinct[driver]) / distinct[driven]);
    }
  }
  for (std::uint32_t driven = 0; driven < products.size(); ++driven) {
    for (std::uint32_t driver = 0; driver < products.size(); ++driver) {
      unordered.push_back({driven, driver, false});
      quotients.push_back(products[driver] / products[driven]);
    }
  }
  const std::vector<std::uint32_t> order = OrderOfPositive(quotients);
  entries_.reserve(order.size());
  for (const std::uint32_t n : order) {
    if (quotients_.empty() || quotients_.back() != quotients[n]) {
      quotients_.push_back(quotients[n]);
      starts_.push_back(static_cast<std::uint32_t>(entries_.size()));
    }
    entries_.push_back(unordered[n]);
  }
  starts_.push_back(static_cast<std::uint32_t>(entries_.size()));
  places_ = ValuePlaces(quotients_);
  for (std::size_t product = 0; product < products.size(); ++product) {
    std::array<std::int32_t, 2> first{};
    for (const GearPair& pair : space_.Pairs().WithProduct(product)) {
      const std::array<std::int32_t, 2> pairTeeth{distinct[pair.first], distinct[pair.second]};
      if (first[0] == 0 || pairTeeth < first) first = pairTeeth;
    }
    firstPairs_.push_back(first);
  }
}

std::vector<bool> BoxTrainSearch::CheckFaults(double requiredTpi) const {
  const std::array<std::int32_t, 1> largest{largestTeeth_};
  std::vector<bool> rangesHold;
  for (const double lead : leads_) {
    rangesHold.push_back(TrainsCannotFault(lead, requiredTpi, largest));
    if (!rangesHold.back()) ThrowFirstFault(lead, space_.Slots(), requiredTpi);
  }
  return rangesHold;
}

std::pair<std::size_t, std::size_t> BoxTrainSearch::RunOf(const RatioRange& ratios) const {
  // A range holds driver / driven from its lowest to its highest driver of a driven of 1.
  const double lowest = ratios.LowestDriver(1);
  const double highest = ratios.HighestDriver(1);
  if (!(lowest <= highest)) return {0, 0};
  const std::size_t first = EntryPlace(lowest);
  const std::size_t end =
      std::isinf(highest) ? entries_.size() : EntryPlace(std::nextafter(highest, kInfinity));
  return {first, std::max(first, end)};
}

std::size_t BoxTrainSearch::TrainsAtMost(std::size_t entry) const {
  const Entry& ofEntry = entries_[entry];
  if (ofEntry.simple) return 1;
  const PairsByProduct& pairs = space_.Pairs();
  return pairs.WithProduct(ofEntry.driven).size() * pairs.WithProduct(ofEntry.driver).size();
}

void BoxTrainSearch::AddTrains(std::size_t entry, std::uint16_t ratio, double requiredTpi,
                               std::vector<GearTrain>& trains) const {
  const Entry& ofEntry = entries_[entry];
  const double lead = leads_[ratio];
  const std::size_t first = trains.size();
  if (ofEntry.simple) {
    const std::vector<std::int32_t>& teeth = space_.DistinctTeeth();
    const std::int32_t a = teeth[ofEntry.driven], d = teeth[ofEntry.driver];
    const double tpi = SimpleTpi(lead, a, d);
    trains.push_back(
        {TrainKind::kSimple, a, 0, 0, d, tpi, ThreadErrorPercent(requiredTpi, tpi), ratio});
    return;
  }
  AddCompoundTrains(space_, drivenPairsCutAlike_, lead, ofEntry.driven, ofEntry.driver, requiredTpi,
                    trains);
  for (std::size_t n = first; n < trains.size(); ++n) trains[n].boxRatio = ratio;
}

double BoxTrainSearch::CountthBound(double requiredTpi, std::size_t count) const {
  const std::size_t size = entries_.size();
  std::vector<GearTrain> trains;
  // The entries nearest each ideal usually make enough trains; where they do not, ever
  // more round them.
  for (std::size_t width = 1;; width *= 4) {
    trains.clear();
    for (std::size_t r = 0; r < leads_.size(); ++r) {
      // A lead or thread that leaves no finite, positive ideal is nearest the largest
      // ratios, as a train query takes the largest driver.
      const double ideal = leads_[r] / requiredTpi;
      const std::size_t place = ideal > 0 && std::isfinite(ideal) ? EntryPlace(ideal) : size;
      const std::size_t end = std::min(size, place + width);
      for (std::size_t entry = place > width ? place - width : 0; entry < end; ++entry) {
        AddTrains(entry, static_cast<std::uint16_t>(r), requiredTpi, trains);
      }
    }
    if (trains.size() >= count) {
      const auto countth = trains.begin() + static_cast<std::ptrdiff_t>(count - 1);
      std::nth_element(trains.begin(), countth, trains.end(),
                       [](const GearTrain& left, const GearTrain& right) {
                         return left.errorPercent < right.errorPercent;
                       });
      return countth->errorPercent;
    }
    if (width >= size) return kInfinity;
  }
}

template <typename Keeps>
std::vector<GearTrain> BoxTrainSearch::TrainsWithin(double requiredTpi, double errorPercent,
                                                    const std::vector<bool>& rangesHold,
                                                    Keeps keeps) const {
  std::vector<std::pair<std::size_t, std::size_t>> runs;
  // Room for every train the runs may hold, made once: a box's runs hold thousands.
  std::size_t room = 0;
  for (std::size_t r = 0; r < leads_.size(); ++r) {
    const auto [first, end] = RunOf(rangesHold[r] && errorPercent < kInfinity
                                        ? RatiosWithin(leads_[r], requiredTpi, errorPercent)
                                        : RatioRange::All());
    runs.emplace_back(first, end);
    for (std::size_t entry = first; entry < end; ++entry) room += TrainsAtMost(entry);
  }
  std::vector<GearTrain> trains;
  trains.reserve(std::min<std::size_t>(room, std::size_t{1} << 16));
  for (std::size_t r = 0; r < runs.size(); ++r) {
    for (std::size_t entry = runs[r].first; entry < runs[r].second; ++entry) {
      AddTrains(entry, static_cast<std::uint16_t>(r), requiredTpi, trains);
    }
  }
  std::erase_if(trains, [&](const GearTrain& train) { return !keeps(train.errorPercent); });
  return trains;
}

std::vector<GearTrain> BoxTrainSearch::Contenders(double requiredTpi, std::size_t count) const {
  const std::vector<bool> rangesHold = CheckFaults(requiredTpi);
  // With no fault left, a thread of 0 can only mean a lathe without trains.
  if (count == 0 || requiredTpi == 0) return {};
  const double countth = CountthBound(requiredTpi, count);
  return TrainsWithin(requiredTpi, countth, rangesHold,
                      [countth](double error) { return error <= countth; });
}

std::optional<ExactTies> BoxTrainSearch::ExactTiesOf(double requiredTpi, std::size_t count) const {
  const std::vector<bool> rangesHold = CheckFaults(requiredTpi);
  if (std::find(rangesHold.begin(), rangesHold.end(), false) != rangesHold.end() || count == 0 ||
      CountthBound(requiredTpi, count) != 0) {
    return std::nullopt;
  }
  ExactTies ties(*this, requiredTpi);
  for (std::size_t r = 0; r < leads_.size(); ++r) {
    const auto [first, end] = RunOf(RatiosWithin(leads_[r], requiredTpi, 0));
    for (std::size_t entry = first; entry < end; ++entry) {
      ties.groups_.push_back({static_cast<std::uint32_t>(entry), static_cast<std::uint16_t>(r)});
    }
  }
  return ties;
}

std::span<const GearPair> ExactTies::DrivenPairs(const Group& group) const {
  return search_->space_.Pairs().WithProduct(search_->entries_[group.entry].driven);
}

std::span<const GearPair> ExactTies::DriverPairs(const Group& group) const {
  return search_->space_.Pairs().WithProduct(search_->entries_[group.entry].driver);
}

void ExactTies::AddTies(const Group& group, std::vector<GearTrain>& trains) const {
  const std::size_t first = trains.size();
  search_->AddTrains(group.entry, group.ratio, requiredTpi_, trains);
  const auto misses =
      std::remove_if(trains.begin() + static_cast<std::ptrdiff_t>(first), trains.end(),
                     [](const GearTrain& train) { return train.errorPercent != 0; });
  trains.erase(misses, trains.end());
}

ExactTies::RankKey ExactTies::LeastKey(const Group& group) const {
  const BoxTrainSearch::Entry& entry = search_->entries_[group.entry];
  if (entry.simple) {
    const std::vector<std::int32_t>& teeth = DistinctTeeth();
    return {1, teeth[entry.driven], 0, 0, teeth[entry.driver], group.ratio};
  }
  const auto& driven = search_->firstPairs_[entry.driven];
  const auto& driver = search_->firstPairs_[entry.driver];
  return {2, driven[0], driven[1], driver[0], driver[1], group.ratio};
}

std::vector<GearTrain> ExactTies::First(std::size_t count) const {
  if (count == 0) return {};
  std::vector<std::pair<RankKey, std::uint32_t>> keyed;
  keyed.reserve(groups_.size());
  for (std::size_t n = 0; n < groups_.size(); ++n) {
    keyed.emplace_back(LeastKey(groups_[n]), static_cast<std::uint32_t>(n));
  }
  const auto keyOf = [](const GearTrain& train) {
    return RankKey{PairsOf(train.kind), train.drivenA, train.drivenB,
                   train.driverC,       train.driverD, train.boxRatio};
  };
  // The groups of the least keys first, more at a time until the first `count` ties found
  // rank before every group left: every tie has the same error, so its key ranks it.
  std::vector<GearTrain> found;
  std::size_t done = 0;
  for (std::size_t batch = count; done < keyed.size(); batch *= 2) {
    const auto begin = keyed.begin() + static_cast<std::ptrdiff_t>(done);
    const std::size_t end = std::min(keyed.size(), done + batch);
    std::nth_element(begin, keyed.begin() + static_cast<std::ptrdiff_t>(end - 1), keyed.end());
    for (std::size_t n = done; n < end; ++n) AddTies(groups_[keyed[n].second], found);
    done = end;
    if (found.size() < count || done == keyed.size()) continue;
    found = FirstRanked(std::move(found), count);
    const RankKey left =
        std::min_element(keyed.begin() + static_cast<std::ptrdiff_t>(done), keyed.end())->first;
    if (keyOf(found.back()) < left) break;
  }
  return FirstRanked(std::move(found), count);
}

std::vector<GearTrain> BoxTrainSearch::Within(double requiredTpi, double maxErrorPercent) const {
  const std::vector<bool> rangesHold = CheckFaults(requiredTpi);
  if (requiredTpi == 0) return {};
  return TrainsWithin(requiredTpi, maxErrorPercent, rangesHold,
                      [maxErrorPercent](double error) { return error < maxErrorPercent; });
}

}  // namespace kestrova
