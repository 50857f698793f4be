#include "calc/drive_query.h"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

namespace kestrova {
namespace {

void Name(std::vector<GearTrain>& trains, std::uint16_t boxRatio) {
  for (GearTrain& train : trains) train.boxRatio = boxRatio;
}

}  // namespace

DriveQuery::DriveQuery(double leadTpi, std::span<const std::int32_t> teeth, const Gearbox& box,
                       int pairs)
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
    if (pairs_ != kDefaultPairs) pairQueries_.emplace_back(leads_.back(), teeth);
  }
  if (pairs_ != kDefaultPairs) return;
  if (ratios_.size() == 1) {
    query_.emplace(leads_.front(), teeth);
  } else {
    boxSearch_.emplace(teeth, leads_);
  }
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
  KeepFirstUnordered(trains, count);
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
  ranked.best = FirstRanked(std::move(trains), count);
  return ranked;
}

std::vector<GearTrain> DriveQuery::Best(double requiredTpi, std::size_t count) const {
  if (query_) return query_->Best(requiredTpi, count);
  if (boxSearch_) return FirstRanked(boxSearch_->Contenders(requiredTpi, count), count);
  std::vector<GearTrain> trains = PairsBest(requiredTpi, count);
  std::sort(trains.begin(), trains.end(), RankOrder{});
  return trains;
}

BestTrainQuery::RankedTrains DriveQuery::BestWithTies(double requiredTpi, std::size_t count) const {
  if (query_) return query_->BestWithTies(requiredTpi, count);
  if (boxSearch_) {
    return RankedOfContenders(boxSearch_->Contenders(requiredTpi, std::max<std::size_t>(count, 1)),
                              count);
  }
  return PairsBestWithTies(requiredTpi, count);
}

BestTrainQuery::KeptTrains DriveQuery::BestKept(double requiredTpi, std::size_t count,
                                                const std::function<bool(const GearTrain&)>& keep,
                                                std::size_t ordered) const {
  if (query_) return query_->BestKept(requiredTpi, count, keep, ordered);
  std::vector<GearTrain> contenders =
      boxSearch_ ? boxSearch_->Contenders(requiredTpi, count) : PairsBest(requiredTpi, count);
  return KeptOfContenders(std::move(contenders), count, keep, ordered);
}

std::vector<GearTrain> DriveQuery::Within(double requiredTpi, double maxErrorPercent) const {
  if (query_) return query_->Within(requiredTpi, maxErrorPercent);
  std::vector<GearTrain> trains;
  if (boxSearch_) {
    trains = boxSearch_->Within(requiredTpi, maxErrorPercent);
  } else {
    for (std::size_t r = 0; r < pairQueries_.size(); ++r) {
      std::vector<GearTrain> within = pairQueries_[r].Within(requiredTpi, maxErrorPercent, pairs_);
      Name(within, static_cast<std::uint16_t>(r));
      trains.insert(trains.end(), within.begin(), within.end());
    }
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
