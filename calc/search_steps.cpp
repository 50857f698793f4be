#include "calc/search_steps.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <vector>

#include "calc/gear_pairs.h"
#include "calc/train_arithmetic.h"
#include "calc/train_space.h"

namespace kestrova {

namespace {

constexpr std::size_t kSlots = kGearCount;

// Every ordered pair of two different filled slots, in increasing product: the space's
// pairs of teeth, each spread over the slots that hold its teeth.
std::vector<GearPair> SlotPairs(const TrainSpace& space) {
  std::vector<GearPair> pairs;
  pairs.reserve(kSlots * kSlots);
  for (const GearPair& teeth : space.Pairs().All()) {
    for (const std::uint16_t first : space.SlotsOf(teeth.first)) {
      for (const std::uint16_t second : space.SlotsOf(teeth.second)) {
        if (first != second) pairs.push_back({teeth.product, first, second});
      }
    }
  }
  return pairs;
}

// Positions [first, end) of a run of slot pairs.
struct PairRange {
  std::size_t first = 0;
  std::size_t end = 0;
};

// For each driven pair of slots (i * kSlots + j), the driver pairs whose product can go with
// it. The range only moves up as the driven product grows, so two cursors sweep the sorted
// pairs once, where a binary search per driven pair would cost a mispredicted branch at
// almost every step.
std::vector<PairRange> DriverRanges(std::span<const GearPair> sorted, const RatioRange& ratios) {
  std::vector<PairRange> ranges(kSlots * kSlots);
  std::size_t low = 0;
  std::size_t high = 0;
  for (const GearPair& driven : sorted) {
    const double lowestDriver = ratios.LowestDriver(driven.product);
    const double highestDriver = ratios.HighestDriver(driven.product);
    while (low < sorted.size() && sorted[low].product < lowestDriver) ++low;
    high = std::max(high, low);
    while (high < sorted.size() && sorted[high].product <= highestDriver) ++high;
    ranges[driven.first * kSlots + driven.second] = {low, high};
  }
  return ranges;
}

// The simple train of a first driven gear depends on i and l only, and the step loop meets
// it first at j = k = 1, before any compound train of that i; once listed, its driven
// teeth hold back every later simple train of the same i.
void ListFirstSimpleTrain(const CalcInputs& inputs, const RatioRange& ratios, std::int32_t a,
                          TrainLister& lister) {
  for (const std::int32_t d : inputs.lathe.teeth) {
    if (d == kEmptySlot || !ratios.Holds(a, d)) continue;
    const double simpleTpi = SimpleTpi(inputs.lathe.leadTpi, a, d);
    const double simpleError = ThreadErrorPercent(inputs.thread.tpi, simpleTpi);
    if (lister.SimpleWanted(simpleError, a, d)) {
      lister.ListSimple(a, d, simpleTpi, simpleError);
      return;
    }
  }
}

}  // namespace

// Every step of all 24^4 computes both trains, both errors and the signature before any
// test, so the first arithmetic fault ends the search exactly where the entries cause it.
void SearchEveryStep(const CalcInputs& inputs, TrainLister& lister) {
  const GearTeeth& teeth = inputs.lathe.teeth;
  for (std::size_t i = 0; i < kSlots; ++i) {
    for (std::size_t j = 0; j < kSlots; ++j) {
      for (std::size_t k = 0; k < kSlots; ++k) {
        for (std::size_t l = 0; l < kSlots; ++l) {
          const std::int32_t a = teeth[i], b = teeth[j], c = teeth[k], d = teeth[l];
          const double compoundTpi = CompoundTpi(inputs.lathe.leadTpi, a, b, c, d);
          const double simpleTpi = SimpleTpi(inputs.lathe.leadTpi, a, d);
          const double compoundError = ThreadErrorPercent(inputs.thread.tpi, compoundTpi);
          const double simpleError = ThreadErrorPercent(inputs.thread.tpi, simpleTpi);
          const std::int32_t signature = TrainSignature(a, b, c, d);
          const bool distinct = l != k && i != j && i != k && i != l && j != k && j != l;
          const bool noEmptySlot =
              a != kEmptySlot && b != kEmptySlot && c != kEmptySlot && d != kEmptySlot;
          if (distinct && noEmptySlot && lister.CompoundWanted(compoundError, signature)) {
            lister.ListCompound(a, b, c, d, compoundTpi, compoundError, signature);
          }
          if (a != kEmptySlot && d != kEmptySlot && lister.SimpleWanted(simpleError, a, d)) {
            lister.ListSimple(a, d, simpleTpi, simpleError);
          }
        }
      }
    }
  }
}

// For each driven pair (i, j) in loop order, the driver pairs (k, l) whose teeth product
// can give a thread within the error are taken from all slot pairs sorted by product, then
// run through the exact step rules in loop order. The steps left out are those no train of
// which can be listed: they change neither the lines nor the two memories. A train the
// signature memory holds back is not computed at all.
void SearchNearbySteps(const CalcInputs& inputs, TrainLister& lister) {
  const GearTeeth& teeth = inputs.lathe.teeth;
  const TrainSpace space(inputs.lathe);
  const RatioRange ratios = space.RatiosWithin(inputs.thread.tpi, inputs.lathe.maxErrorPercent);
  const std::vector<GearPair> slotPairs = SlotPairs(space);
  const std::span<const GearPair> sortedPairs = slotPairs;
  const std::vector<PairRange> driverRanges = DriverRanges(sortedPairs, ratios);
  // The driver steps (k, l) of one driven pair, as bits k * kGearCount + l: reading the
  // set bits in order gives loop order.
  constexpr std::size_t kStepsPerWord = 64;
  std::array<std::uint64_t, (kSlots * kSlots + kStepsPerWord - 1) / kStepsPerWord> driverSteps{};
  for (std::size_t i = 0; i < kSlots; ++i) {
    const std::int32_t a = teeth[i];
    if (a == kEmptySlot) continue;
    ListFirstSimpleTrain(inputs, ratios, a, lister);
    for (std::size_t j = 0; j < kSlots; ++j) {
      const std::int32_t b = teeth[j];
      if (j == i || b == kEmptySlot) continue;
      const PairRange drivers = driverRanges[i * kSlots + j];
      for (const GearPair& pair : sortedPairs.subspan(drivers.first, drivers.end - drivers.first)) {
        if (pair.first == i || pair.first == j || pair.second == i || pair.second == j) continue;
        const std::size_t step = pair.first * kSlots + pair.second;
        driverSteps[step / kStepsPerWord] |= std::uint64_t{1} << (step % kStepsPerWord);
      }
      for (std::size_t word = 0; word < driverSteps.size(); ++word) {
        for (; driverSteps[word] != 0; driverSteps[word] &= driverSteps[word] - 1) {
          const std::size_t step =
              word * kStepsPerWord + static_cast<std::size_t>(std::countr_zero(driverSteps[word]));
          const std::int32_t c = teeth[step / kSlots];
          const std::int32_t d = teeth[step % kSlots];
          const std::int32_t signature = TrainSignature(a, b, c, d);
          if (lister.HoldsBack(signature)) continue;
          const double compoundTpi = CompoundTpi(inputs.lathe.leadTpi, a, b, c, d);
          const double compoundError = ThreadErrorPercent(inputs.thread.tpi, compoundTpi);
          if (lister.CompoundWanted(compoundError, signature)) {
            lister.ListCompound(a, b, c, d, compoundTpi, compoundError, signature);
          }
        }
      }
    }
  }
}

}  // namespace kestrova
