#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "calc/best_trains.h"
#include "calc/lathe.h"
#include "calc/train_space.h"

namespace kestrova {

// The most pairs of gears a train may have, as a lathe allows them: a simple train is one
// pair, a compound train two, and a second middle stud on the banjo makes room for three.
inline constexpr int kLeastPairs = 1;
inline constexpr int kMostPairs = 3;
inline constexpr int kDefaultPairs = 2;

// The best trains of up to one, two or three pairs. A three-pair train takes six different
// slots (two slots with the same teeth are two gears); trains with the same teeth in the
// same places are one train. One and two pairs are BestTrainQuery's trains, unchanged.
//
// Three pairs are met in the middle: the products of three gears on hand, exact in 128 bits
// and grouped by equal product, are listed once per lathe in increasing order; for each
// thread a sweep over the driven products, with a cursor on the driver products that only
// moves up, finds the products nearest the ideal ratio, whose trains bound the error of the
// count-th best; a second sweep then visits only the products whose ratio can reach that
// error and computes their trains exactly: once per product pair where its six roundings
// cannot move the stored thread, else train by train. Nothing walks over six-gear
// selections.
class PairTrainQuery {
 public:
  // leadTpi as the window forms it; teeth normalised (kEmptySlot is an empty slot), as many
  // as BestTrainQuery takes.
  PairTrainQuery(double leadTpi, std::span<const std::int32_t> teeth);

  // The `count` trains of up to `pairs` pairs (1 to 3) with the smallest error for the
  // wanted thread, in the order of RanksBefore. Throws the window's EMathError
  // where a train's values fault: for two pairs as BestTrainQuery does, for one the first
  // simple train's; with three, also EOverflow where a six-gear train's values could leave
  // a double (a lead or thread far beyond any lathe's); std::invalid_argument for `pairs`
  // outside 1 to 3. Ties past the `count`-th are not listed: memory keeps to twice `count`
  // trains, however many six gears cut exactly.
  std::vector<GearTrain> Best(double requiredTpi, std::size_t count, int pairs) const;
  // The same trains in no particular order: a caller that puts only a few of many in order,
  // as the fewest-changes plan does, spares ordering the rest.
  std::vector<GearTrain> BestUnordered(double requiredTpi, std::size_t count, int pairs) const;

  // The trains Best gives, and beside them every train of up to `pairs` pairs whose error
  // and number of pairs equal the first one's (that one included), in no particular order:
  // a caller choosing among equal trains by its own rule keeps to the fewest gears.
  using RankedTrains = BestTrainQuery::RankedTrains;
  RankedTrains BestWithTies(double requiredTpi, std::size_t count, int pairs) const;

  // Every train of up to `pairs` pairs whose error is strictly below maxErrorPercent, in the
  // order of Best; faults as Best's.
  std::vector<GearTrain> Within(double requiredTpi, double maxErrorPercent, int pairs) const;

 private:
  // Every simple train, with its values.
  std::vector<GearTrain> SimpleTrains(double requiredTpi) const;
  // The three-pair trains that can rank among the `count` best of all trains, given
  // `fewer`, the best trains of fewer pairs: with `ties`, every one whose error is at most
  // the count-th smallest, so all ties with the first; without, only the first `count` in
  // the order of RanksBefore, so that a row six gears cut exactly does not list its
  // thousands of ties to keep a few.
  std::vector<GearTrain> ThreePairContenders(double requiredTpi, std::size_t count,
                                             const std::vector<GearTrain>& fewer, bool ties) const;
  // Three-pair trains as a question gathers them: defined beside the search.
  class Gathering;
  // Hands `gathering` the trains whose driven gears have the driven-th product and whose
  // drivers the driver-th, with an error it keeps.
  void AddThreePairTrains(std::size_t driven, std::size_t driver, double requiredTpi,
                          Gathering& gathering) const;

  BestTrainQuery twoPairs_;
  TrainSpace space_;
  // Ordered triples of gear positions the gears can fill at once, by product, and each
  // distinct product (as a double, in increasing order) with where its triples start.
  std::vector<std::array<std::uint16_t, 3>> triples_;
  std::vector<double> tripleProducts_;
  std::vector<double> tripleInverses_;  // of tripleProducts_
  std::vector<std::uint32_t> tripleStarts_;
};

}  // namespace kestrova
