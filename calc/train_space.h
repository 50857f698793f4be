#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "calc/gear_pairs.h"
#include "calc/lathe.h"

namespace kestrova {

// A closed range of teeth ratios driven / driver (A·B / C·D for a compound train, A / D
// for a simple one), held as the driver products that can go with a driven product, so
// that testing a pair takes two double products and no division.
class RatioRange {
 public:
  RatioRange(long double lowestRatio, long double highestRatio);
  static RatioRange Empty() { return {1, 0}; }
  // Every positive ratio.
  static RatioRange All();

  double LowestDriver(double driven) const { return driven * lowestDriverPerDriven_; }
  double HighestDriver(double driven) const { return driven * highestDriverPerDriven_; }
  bool Holds(double driven, double driver) const {
    return LowestDriver(driven) <= driver && driver <= HighestDriver(driven);
  }

 private:
  RatioRange() = default;

  double lowestDriverPerDriven_ = 0;
  double highestDriverPerDriven_ = 0;
};

// Calls visit(driven, driver) for each position of a sorted list of positive values and
// each position whose value the range holds as a driver beside it. The bounds only move
// up as the driven value grows, so two cursors sweep the list once.
template <typename Value, typename Visit>
void VisitRatios(const std::vector<Value>& values, const RatioRange& ratios, Visit visit) {
  std::size_t low = 0;
  std::size_t high = 0;
  for (std::size_t driven = 0; driven < values.size(); ++driven) {
    const double lowest = ratios.LowestDriver(values[driven]);
    const double highest = ratios.HighestDriver(values[driven]);
    while (low < values.size() && values[low] < lowest) ++low;
    high = std::max(high, low);
    while (high < values.size() && values[high] <= highest) ++high;
    for (std::size_t driver = low; driver < high; ++driver) visit(driven, driver);
  }
}

// The teeth ratios a train of the lead may have for its error against requiredTpi to be at
// most errorPercent: TrainSpace::RatiosWithin for a lead of the caller's, as a gearbox's
// ratios drive the same gears at many leads.
RatioRange RatiosWithin(double leadTpi, double requiredTpi, double errorPercent);

// The trains one lathe can make, built once per lathe: its gears by distinct teeth count
// with the number of gears of each, the ordered pairs of them the gears can fill at once
// sorted by teeth product, and the range of teeth ratios a train within an error may have.
// The window's pair walk, the best-train query and the gear advisor all search it.
class TrainSpace {
 public:
  // teeth normalised: kEmptySlot is an empty slot, which no train uses. More than 24 gears
  // are allowed (the advisor adds gears to a full lathe), up to 65535.
  TrainSpace(double leadTpi, std::span<const std::int32_t> teeth);
  explicit TrainSpace(const Lathe& lathe) : TrainSpace(lathe.leadTpi, lathe.teeth) {}

  double LeadTpi() const { return leadTpi_; }
  // The teeth by slot, as given.
  std::span<const std::int32_t> Slots() const { return slots_; }

  // The distinct teeth counts, increasing; a gear's position is its place here.
  const std::vector<std::int32_t>& DistinctTeeth() const { return distinctTeeth_; }
  // The gears with the teeth at `position`, and their slots in increasing order.
  std::size_t Copies(std::size_t position) const {
    return slotStarts_[position + 1] - slotStarts_[position];
  }
  std::span<const std::uint16_t> SlotsOf(std::size_t position) const {
    return std::span<const std::uint16_t>(slotsByTeeth_)
        .subspan(slotStarts_[position], Copies(position));
  }
  // True when the gears hold all these positions at once (a position repeated needs as
  // many gears of its teeth).
  bool OnHand(std::initializer_list<std::size_t> positions) const;

  // Ordered pairs of positions that the gears can fill at once, by product. Their distinct
  // products are those of every two different filled slots.
  const PairsByProduct& Pairs() const { return pairs_; }

  // True when no train, empty slots and repeated slots included, can fault for this thread
  // and no value can come near overflow, also with a gear of up to `addedTeeth` teeth
  // besides; RatiosWithin holds only then.
  bool CannotFault(double requiredTpi, std::int32_t addedTeeth = kEmptySlot) const;

  // The teeth ratios a train may have for its error against requiredTpi to be at most
  // errorPercent. Never narrower than the exact test: a train outside it is certain to
  // fail; one inside still has to be computed exactly. Only where CannotFault holds.
  RatioRange RatiosWithin(double requiredTpi, double errorPercent) const {
    return kestrova::RatiosWithin(leadTpi_, requiredTpi, errorPercent);
  }

 private:
  double leadTpi_;
  std::vector<std::int32_t> slots_;
  std::vector<std::int32_t> distinctTeeth_;
  std::vector<std::uint16_t> slotsByTeeth_;  // filled slots, by teeth then slot
  std::vector<std::size_t> slotStarts_;      // of each position's slots, then the end
  PairsByProduct pairs_;
};

}  // namespace kestrova
