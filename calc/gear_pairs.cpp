#include "calc/gear_pairs.h"

#include <algorithm>
#include <tuple>

namespace kestrova {

PairsByProduct::PairsByProduct(std::vector<GearPair> pairs) : pairs_(std::move(pairs)) {
  std::sort(pairs_.begin(), pairs_.end(), [](const GearPair& left, const GearPair& right) {
    return std::tie(left.product, left.first, left.second) <
           std::tie(right.product, right.first, right.second);
  });
}

std::span<const GearPair> PairsByProduct::Between(long double lowest, long double highest) const {
  const auto first = std::partition_point(
      pairs_.begin(), pairs_.end(), [&](const GearPair& pair) { return pair.product < lowest; });
  const auto last = std::partition_point(
      first, pairs_.end(), [&](const GearPair& pair) { return pair.product <= highest; });
  return {first, last};
}

}  // namespace kestrova
