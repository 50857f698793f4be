#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "calc/best_trains.h"
#include "calc/box_train_search.h"
#include "calc/gearbox.h"
#include "calc/three_pair_search.h"

namespace kestrova {

// The drive from spindle to leadscrew as a chain of stages: the change gears on the banjo,
// then the gearbox where the lathe has one. Each of the box's distinct ratios makes the
// change gears drive a different lead, the lead through the box as the window would read
// it for a leadscrew; the answers are in the order of RanksBefore, and each train names its
// ratio. Without a box the drive asks one BestTrainQuery; with one, a BoxTrainSearch over
// every ratio at once. Settings that share a ratio cut alike, so they are one ratio here,
// and a chart picks among them by the levers. A lathe whose trains have one pair, or up to
// three, asks a PairTrainQuery per ratio instead, with its number of pairs.
class DriveQuery {
 public:
  // A box without a fault (GearboxFault); one without levers asks exactly as
  // BestTrainQuery does.
  // `pairs` is the most pairs a train may have, 1 to 3; teeth as BestTrainQuery takes them.
  DriveQuery(double leadTpi, std::span<const std::int32_t> teeth, const Gearbox& box = {},
             int pairs = kDefaultPairs);

  std::vector<GearTrain> Best(double requiredTpi, std::size_t count) const;
  BestTrainQuery::RankedTrains BestWithTies(double requiredTpi, std::size_t count) const;
  // As BestTrainQuery::BestKept.
  BestTrainQuery::KeptTrains BestKept(double requiredTpi, std::size_t count,
                                      const std::function<bool(const GearTrain&)>& keep,
                                      std::size_t ordered) const;
  std::vector<GearTrain> Within(double requiredTpi, double maxErrorPercent) const;
  // With a box and trains of two pairs, where at least `count` trains cut the thread
  // exactly: every tie with the first, not yet computed (BoxTrainSearch::ExactTiesOf).
  std::optional<ExactTies> ExactTiesOf(double requiredTpi, std::size_t count) const {
    return boxSearch_ ? boxSearch_->ExactTiesOf(requiredTpi, count) : std::nullopt;
  }

  const std::vector<ExactRatio>& BoxRatios() const { return ratios_; }
  // The setting of a train's ratio with the fewest lever moves from `previous`, the first of
  // equals; the first setting where there is none before.
  const LeverPositions& NearestSetting(std::uint16_t boxRatio,
                                       const std::optional<LeverPositions>& previous) const;
  // The lead in TPI the change gears drive through a ratio.
  double LeadTpiThrough(std::uint16_t boxRatio) const { return leads_[boxRatio]; }

 private:
  std::vector<ExactRatio> ratios_;
  std::vector<std::vector<LeverPositions>> settings_;
  std::vector<double> leads_;
  // Two pairs: the query without a box, the search with one.
  std::optional<BestTrainQuery> query_;
  std::optional<BoxTrainSearch> boxSearch_;

  // Trains of one pair, or of up to three: the most pairs, and a query per ratio in place of
  // the two above.
  int pairs_ = kDefaultPairs;
  std::vector<PairTrainQuery> pairQueries_;
  // The best trains through every ratio, each train named, with every tie of each ratio's
  // first.
  std::vector<GearTrain> PairsGathered(double requiredTpi, std::size_t count) const;
  // The `count` best trains of all, each named, in no order and without their ties: the
  // plan asks for a thousand where a ratio's exact row ties tens of thousands.
  std::vector<GearTrain> PairsBest(double requiredTpi, std::size_t count) const;
  BestTrainQuery::RankedTrains PairsBestWithTies(double requiredTpi, std::size_t count) const;
};

}  // namespace kestrova
