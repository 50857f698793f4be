#include "calc/drive_query.h"

#include <algorithm>

namespace kestrova {
namespace {

void Name(std::vector<GearTrain>& trains, std::uint16_t boxRatio) {
  for (GearTrain& train : trains) train.boxRatio = boxRatio;
}

void KeepFirst(std::vector<GearTrain>& trains, std::size_t count) {
  const auto kept = static_cast<std::ptrdiff_t>(std::min(count, trains.size()));
  std::partial_sort(trains.begin(), trains.begin() + kept, trains.end(), RanksBefore);
  trains.resize(static_cast<std::size_t>(kept));
}

}  // namespace

DriveQuery::DriveQuery(double leadTpi, const GearTeeth& teeth, const Gearbox& box) : box_(box) {
  for (const GearboxSetting& setting : GearboxSettings(box)) {
    const auto same = std::find(ratios_.begin(), ratios_.end(), setting.ratio);
    if (same != ratios_.end()) {
      settings_[static_cast<std::size_t>(same - ratios_.begin())].push_back(setting.positions);
      continue;
    }
    ratios_.push_back(setting.ratio);
    settings_.push_back({setting.positions});
    leads_.push_back(BoxedLeadTpi(leadTpi, setting.ratio));
    queries_.emplace_back(leads_.back(), teeth);
  }
}

std::vector<GearTrain> DriveQuery::Best(double requiredTpi, std::size_t count) const {
  if (queries_.size() == 1) return queries_.front().Best(requiredTpi, count);
  std::vector<GearTrain> trains;
  for (std::size_t r = 0; r < queries_.size(); ++r) {
    std::vector<GearTrain> best = queries_[r].Best(requiredTpi, count);
    Name(best, static_cast<std::uint16_t>(r));
    trains.insert(trains.end(), best.begin(), best.end());
  }
  KeepFirst(trains, count);
  return trains;
}

BestTrainQuery::RankedTrains DriveQuery::BestWithTies(double requiredTpi, std::size_t count) const {
  if (queries_.size() == 1) return queries_.front().BestWithTies(requiredTpi, count);
  BestTrainQuery::RankedTrains ranked;
  std::vector<GearTrain> ties;
  for (std::size_t r = 0; r < queries_.size(); ++r) {
    auto [best, tied] = queries_[r].BestWithTies(requiredTpi, count);
    Name(best, static_cast<std::uint16_t>(r));
    Name(tied, static_cast<std::uint16_t>(r));
    ranked.best.insert(ranked.best.end(), best.begin(), best.end());
    ties.insert(ties.end(), tied.begin(), tied.end());
  }
  KeepFirst(ranked.best, count);
  if (!ranked.best.empty()) {
    const double first = ranked.best.front().errorPercent;
    for (const GearTrain& train : ties) {
      if (train.errorPercent == first) ranked.tiedWithFirst.push_back(train);
    }
  }
  return ranked;
}

BestTrainQuery::KeptTrains DriveQuery::BestKept(double requiredTpi, std::size_t count,
                                                const std::function<bool(const GearTrain&)>& keep,
                                                std::size_t ordered) const {
  if (queries_.size() == 1) return queries_.front().BestKept(requiredTpi, count, keep, ordered);
  const std::vector<GearTrain> looked = Best(requiredTpi, count);
  BestTrainQuery::KeptTrains kept;
  kept.looked = looked.size();
  if (!looked.empty()) kept.last = looked.back();
  std::copy_if(looked.begin(), looked.end(), std::back_inserter(kept.kept), keep);
  return kept;
}

std::vector<GearTrain> DriveQuery::Within(double requiredTpi, double maxErrorPercent) const {
  if (queries_.size() == 1) return queries_.front().Within(requiredTpi, maxErrorPercent);
  std::vector<GearTrain> trains;
  for (std::size_t r = 0; r < queries_.size(); ++r) {
    std::vector<GearTrain> within = queries_[r].Within(requiredTpi, maxErrorPercent);
    Name(within, static_cast<std::uint16_t>(r));
    trains.insert(trains.end(), within.begin(), within.end());
  }
  std::sort(trains.begin(), trains.end(), RanksBefore);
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
