#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "calc/best_trains.h"
#include "calc/train_space.h"
#include "calc/value_places.h"

namespace kestrova {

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
  BoxTrainSearch(const GearTeeth& teeth, std::vector<double> leads);

  // Every train through any ratio whose error is at most the count-th smallest of all,
  // each named by its ratio, in no order: so every train tied with the first. Throws the
  // window's EMathError where a train's values fault, as BestTrainQuery does.
  std::vector<GearTrain> Contenders(double requiredTpi, std::size_t count) const;

  // Every train through any ratio whose error is strictly below maxErrorPercent, each
  // named by its ratio, in no order.
  std::vector<GearTrain> Within(double requiredTpi, double maxErrorPercent) const;

 private:
  // A teeth ratio: positions among the distinct teeth for a simple train, among the
  // distinct products for a compound one.
  struct Entry {
    std::uint32_t driven;
    std::uint32_t driver;
    bool simple;
  };

  // Whether the ranges of the lead's trains hold; throws the first fault where one faults.
  bool CheckFaults(double leadTpi, double requiredTpi) const;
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
  // Every train through each ratio within the error, or through each ratio whose ranges
  // do not hold every train; errors kept by `keeps`.
  template <typename Keeps>
  std::vector<GearTrain> TrainsWithin(double requiredTpi, double errorPercent, Keeps keeps) const;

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
};

}  // namespace kestrova
