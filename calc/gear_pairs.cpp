/*
 * Sorts gear pairs by product and indexes where each distinct product begins.
 */
#include "calc/gear_pairs.h"

#include <algorithm>
#include <tuple>

namespace kestrova {

PairsByProduct::PairsByProduct(std::vector<GearPair> pairs) : pairs_(std::move(pairs)) {
  std::sort(pairs_.begin(), pairs_.end(), [](const GearPair& left, const GearPair& right) {
    return std::tie(left.product, left.first, left.second) <
           std::tie(right.product, right.first, right.second);
  });
  for (std::size_t n = 0; n < pairs_.size(); ++n) {
    if (n == 0 || pairs_[n].product != products_.back()) {
      products_.push_back(pairs_[n].product);
      starts_.push_back(n);
    }
  }
  // The closing end index gives the last group its length: products 800, 800, 1200 give starts 0,
  // 2, 3.
  starts_.push_back(pairs_.size());
}

}  // namespace kestrova
