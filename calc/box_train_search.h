#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "calc/best_trains.h"
#include "calc/train_space.h"
#include "calc/value_places.h"

namespace kestrova {

class ExactTies;

// The simple and compound trains of one lathe through each of a gearbox's ratios, searched
// together. Every teeth ratio the gears make (a driver over a driven gear, or a driver
// product over a driven product) is one entry of a table sorted once by its value, so the
// trains of any ratio near a thread lie in one run of the table, found with two look-ups:
// a row asks each of the box's ratios that, where a query per ratio would walk every
// driven product. The trains' values are computed exactly as BestTrainQuery computes them
// for a leadscrew of the lead through the ratio.
class BoxTrainSearch {
 public:
  // `leads`: the lead in TPI the change gears drive through each of the box's ratios.
  BoxTrainSearch(std::span<const std::int32_t> teeth, std::vector<double> leads);

  // Every train through any ratio whose error is at most the count-th smallest of all,
  // each named by its ratio, in no order: so every train tied with the first. Throws the
  // window's EMathError where a train's values fault, as BestTrainQuery does.
  std::vector<GearTrain> Contenders(double requiredTpi, std::size_t count) const;

  // Every train through any ratio whose error is strictly below maxErrorPercent, each
  // named by its ratio, in no order.
  std::vector<GearTrain> Within(double requiredTpi, double maxErrorPercent) const;

  // Where at least `count` trains cut the thread exactly, an error of 0, so that every tie
  // with the first does: those ties, not yet computed. None where that is not certain, or
  // where a train's values may fault; throws where one does, as Contenders.
  std::optional<ExactTies> ExactTiesOf(double requiredTpi, std::size_t count) const;

 private:
  friend class ExactTies;

  // A teeth ratio: positions among the distinct teeth for a simple train, among the
  // distinct products for a compound one.
  struct Entry {
    std::uint32_t driven;
    std::uint32_t driver;
    bool simple;
  };

  // For each ratio, whether the ranges of its trains hold; throws the first fault, ratio by
  // ratio, where a train's values fault.
  std::vector<bool> CheckFaults(double requiredTpi) const;
  // The entries in a range of ratios, as [first, end) of the table.
  std::pair<std::size_t, std::size_t> RunOf(const RatioRange& ratios) const;
  // The most trains an entry can make, through any ratio.
  std::size_t TrainsAtMost(std::size_t entry) const;
  // Appends the trains of the entry through the ratio, with their exact values.
  void AddTrains(std::size_t entry, std::uint16_t ratio, double requiredTpi,
                 std::vector<GearTrain>& trains) const;
  // At least the count-th smallest error of all trains through all ratios, from those of
  // the entries nearest each ratio's ideal; infinite where there are fewer trains.
  double CountthBound(double requiredTpi, std::size_t count) const;
  // Every train through each ratio within the error, or every train of a ratio whose ranges
  // do not hold (`rangesHold`, from CheckFaults); errors kept by `keeps`.
  template <typename Keeps>
  std::vector<GearTrain> TrainsWithin(double requiredTpi, double errorPercent,
                                      const std::vector<bool>& rangesHold, Keeps keeps) const;

  TrainSpace space_;
  bool drivenPairsCutAlike_;
  std::int32_t largestTeeth_ = kEmptySlot;
  std::vector<double> leads_;
  std::vector<Entry> entries_;  // by their driver over their driven, increasing
  // The entries' distinct quotients, increasing, with where each one's entries start in
  // entries_, then the end; and where values go among them. Many entries share a quotient
  // (every pair of equal products makes 1), and a look-up steps over equal values.
  std::vector<double> quotients_;
  std::vector<std::uint32_t> starts_;
  ValuePlaces places_;
  // The first entry whose quotient is not below `value` (not NaN, not negative).
  std::size_t EntryPlace(double value) const { return starts_[places_.Place(value)]; }
  // Of each distinct product, its pair of the fewest teeth first, by teeth: the first in
  // the order of RanksBefore of any train with it.
  std::vector<std::array<std::int32_t, 2>> firstPairs_;
};

// The trains through a box's ratios that cut a thread exactly, found as groups of the
// search's table and computed only when asked: a row that thousands of trains cut exactly
// through many ratios computes those a caller chooses, not every one. Each group is one
// teeth ratio through one box ratio, and every tie is in some group; a group's trains may
// still miss by a rounding, and those are no ties.
class ExactTies {
 public:
  struct Group {
    std::uint32_t entry;
    std::uint16_t ratio;
  };

  const std::vector<Group>& Groups() const { return groups_; }
  bool Simple(const Group& group) const { return search_->entries_[group.entry].simple; }
  // A compound group's driven and driver pairs, by positions among DistinctTeeth.
  std::span<const GearPair> DrivenPairs(const Group& group) const;
  std::span<const GearPair> DriverPairs(const Group& group) const;
  const std::vector<std::int32_t>& DistinctTeeth() const { return search_->space_.DistinctTeeth(); }

  // Appends the group's trains of an error of 0, with their values, in no order.
  void AddTies(const Group& group, std::vector<GearTrain>& trains) const;
  // The first `count` ties in the order of RanksBefore, or every tie where there are fewer.
  std::vector<GearTrain> First(std::size_t count) const;

 private:
  friend class BoxTrainSearch;
  ExactTies(const BoxTrainSearch& search, double requiredTpi)
      : search_(&search), requiredTpi_(requiredTpi) {}

  // What RanksBefore orders trains of one error by: pairs, teeth A to D, box ratio.
  using RankKey = std::array<std::int32_t, 6>;
  // The least key of any of a group's trains.
  RankKey LeastKey(const Group& group) const;

  const BoxTrainSearch* search_;
  double requiredTpi_;
  std::vector<Group> groups_;
};

}  // namespace kestrova
