#include "calc/train_space.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "calc/train_arithmetic.h"

namespace kestrova {

namespace {

// Why RatiosWithin never loses a train. A train's exact value is V = lead·P/Q (P and Q
// the driven and driver teeth products). Its stored thread is V after at most four
// roundings to 64 bits and one to a double: within 1.2e-16·|V|, plus 2.5e-324 when it is
// stored as a subnormal. Its stored error is at most m only when |required - thread| is at
// most m·|required|/100·(1 + 1e-15): the subtraction, division, product and store round
// once each. Together, |required - V| <= t + (|required| + t)·1.2e-16 + 2.5e-324 with
// t = m·|required|/100. The range uses 1e-12 for every relative bound and 1e-290 for the
// absolute one, thousands of times more than needed; each division that forms a bound
// rounds by 5.4e-20 relative, inside the same margin. The margin costs nothing in lines:
// trains it admits are computed exactly and refused by the exact test.
constexpr long double kRelativeMargin = 1e-12L;
constexpr long double kAbsoluteMargin = 1e-290L;
constexpr long double kInfinity = std::numeric_limits<long double>::infinity();

// An infinite bound stays as it is.
long double Lower(long double value) {
  return std::isinf(value) ? value : value - std::fabs(value) * kRelativeMargin;
}
long double Upper(long double value) {
  return std::isinf(value) ? value : value + std::fabs(value) * kRelativeMargin;
}

std::vector<std::int32_t> SortedDistinct(std::span<const std::int32_t> teeth) {
  std::vector<std::int32_t> distinct;
  for (const std::int32_t count : teeth) {
    if (count != kEmptySlot) distinct.push_back(count);
  }
  std::sort(distinct.begin(), distinct.end());
  distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
  return distinct;
}

}  // namespace

// Each factor is widened once for the division that forms it and once for the double
// roundings of the factor, the teeth products and the product that applies it (each
// 1.1e-16 relative). A factor that leaves the range of a double goes the safe way, or to
// where no teeth product (4 to 2^62) can reach it, and then no train is in range anyway.
RatioRange::RatioRange(long double lowestRatio, long double highestRatio)
    : lowestDriverPerDriven_(
          static_cast<double>(highestRatio > 0 ? Lower(Lower(1 / highestRatio)) : kInfinity)),
      highestDriverPerDriven_(static_cast<double>(lowestRatio > 0    ? Upper(Upper(1 / lowestRatio))
                                                  : highestRatio > 0 ? kInfinity
                                                                     : 0)) {}

RatioRange RatioRange::All() {
  RatioRange all;
  all.highestDriverPerDriven_ = std::numeric_limits<double>::infinity();
  return all;
}

TrainSpace::TrainSpace(double leadTpi, std::span<const std::int32_t> teeth)
    : leadTpi_(leadTpi),
      slots_(teeth.begin(), teeth.end()),
      distinctTeeth_(SortedDistinct(teeth)),
      pairs_({}) {
  slotStarts_.assign(distinctTeeth_.size() + 1, 0);
  const auto positionOf = [&](std::int32_t count) {
    return static_cast<std::size_t>(
        std::lower_bound(distinctTeeth_.begin(), distinctTeeth_.end(), count) -
        distinctTeeth_.begin());
  };
  for (const std::int32_t count : teeth) {
    if (count != kEmptySlot) ++slotStarts_[positionOf(count) + 1];
  }
  for (std::size_t position = 0; position < distinctTeeth_.size(); ++position) {
    slotStarts_[position + 1] += slotStarts_[position];
  }
  slotsByTeeth_.resize(slotStarts_.back());
  std::vector<std::size_t> next(slotStarts_.begin(), slotStarts_.end() - 1);
  for (std::size_t slot = 0; slot < teeth.size(); ++slot) {
    if (teeth[slot] != kEmptySlot) {
      slotsByTeeth_[next[positionOf(teeth[slot])]++] = static_cast<std::uint16_t>(slot);
    }
  }
  std::vector<GearPair> pairs;
  pairs.reserve(distinctTeeth_.size() * distinctTeeth_.size());
  for (std::size_t first = 0; first < distinctTeeth_.size(); ++first) {
    for (std::size_t second = 0; second < distinctTeeth_.size(); ++second) {
      if (first == second && Copies(first) < 2) continue;
      pairs.push_back({static_cast<double>(distinctTeeth_[first]) * distinctTeeth_[second],
                       static_cast<std::uint16_t>(first), static_cast<std::uint16_t>(second)});
    }
  }
  pairs_ = PairsByProduct(std::move(pairs));
}

bool TrainSpace::OnHand(std::initializer_list<std::size_t> positions) const {
  return std::all_of(positions.begin(), positions.end(), [&](std::size_t position) {
    return static_cast<std::size_t>(std::count(positions.begin(), positions.end(), position)) <=
           Copies(position);
  });
}

bool TrainSpace::CannotFault(double requiredTpi, std::int32_t addedTeeth) const {
  const std::int32_t largest =
      slots_.empty() ? kEmptySlot : *std::max_element(slots_.begin(), slots_.end());
  const std::array<std::int32_t, 2> teeth{largest, addedTeeth};
  return TrainsCannotFault(leadTpi_, requiredTpi, teeth);
}

RatioRange RatiosWithin(double leadTpi, double requiredTpi, double errorPercent) {
  const long double required = requiredTpi;
  const long double tolerance = errorPercent * std::fabs(required) / 100;
  const long double reach =
      Upper(tolerance) + (std::fabs(required) + tolerance) * kRelativeMargin + kAbsoluteMargin;
  const long double lowest = required - reach;
  const long double highest = required + reach;
  if (!(lowest <= highest)) return RatioRange::Empty();
  // Every train of a leadscrew of 0 cuts 0.
  if (leadTpi == 0) return lowest <= 0 && 0 <= highest ? RatioRange::All() : RatioRange::Empty();
  const long double first = lowest / leadTpi;
  const long double second = highest / leadTpi;
  return {Lower(std::min(first, second)), Upper(std::max(first, second))};
}

}  // namespace kestrova
