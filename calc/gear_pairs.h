#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kestrova {

// Two gears on one stud, by their positions in a gear list, and the product of their teeth
// (exact: below 2^62).
struct GearPair {
  long double product = 0;
  std::uint8_t first = 0;
  std::uint8_t second = 0;
};

// Gear pairs sorted by product, so that those within a range of products are found
// without visiting the others.
class PairsByProduct {
 public:
  explicit PairsByProduct(std::vector<GearPair> pairs);

  // The pairs whose product lies in [lowest, highest], in increasing product.
  std::span<const GearPair> Between(long double lowest, long double highest) const;
  std::span<const GearPair> All() const { return pairs_; }

 private:
  std::vector<GearPair> pairs_;
};

}  // namespace kestrova
