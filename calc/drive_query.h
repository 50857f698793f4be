#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "calc/best_trains.h"
#include "calc/gearbox.h"
#include "calc/three_pair_search.h"

namespace kestrova {

// The drive from spindle to leadscrew as a chain of stages: the change gears on the banjo,
// then the gearbox where the lathe has one. Each of the box's distinct ratios makes the
// change gears drive a different lead, so the drive asks one BestTrainQuery per ratio, with
// the lead through the box as the window would read it for a leadscrew, and merges their
// answers in the order of RanksBefore; each train names its ratio. Settings that share a
// ratio cut alike, so they are one ratio here, and a chart picks among them by the levers.
// A lathe whose trains have one pair, or up to three, asks a PairTrainQuery per ratio
// instead, with its number of pairs.
class DriveQuery {
 public:
  // A box without a fault (GearboxFault); one without levers asks exactly as
  // BestTrainQuery does.
  // `pairs` is the most pairs a train may have, 1 to 3.
  DriveQuery(double leadTpi, const GearTeeth& teeth, const Gearbox& box = {},
             int pairs = kDefaultPairs);

  std::vector<GearTrain> Best(double requiredTpi, std::size_t count) const;
  BestTrainQuery::RankedTrains BestWithTies(double requiredTpi, std::size_t count) const;
  // As BestTrainQuery::BestKept.
  BestTrainQuery::KeptTrains BestKept(double requiredTpi, std::size_t count,
                                      const std::function<bool(const GearTrain&)>& keep,
                                      std::size_t ordered) const;
  std::vector<GearTrain> Within(double requiredTpi, double maxErrorPercent) const;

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
  std::vector<BestTrainQuery> queries_;
  // Of the distinct teeth of the gears, and of the distinct products of two gears in
  // different slots, each one over another of the same list, increasing and each once: a
  // train's teeth ratio is one of them.
  std::vector<double> quotients_;

  // The box's ratios by the least error a train through each may have, least first, beside
  // that floor; each floor is a little below the least error, never above.
  std::vector<std::pair<double, std::uint16_t>> Floors(double requiredTpi) const;
  // From each ratio in the order of Floors whose trains can rank among the `count` best of
  // what has been found so far, its `count` best, each train named and in no order; beside
  // them every train tied with the first of all.
  BestTrainQuery::RankedTrains Gathered(double requiredTpi, std::size_t count) const;

  // Trains of one pair, or of up to three: the most pairs, and a query per ratio in place of
  // queries_.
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
