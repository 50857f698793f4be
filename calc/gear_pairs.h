#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace kestrova {

// Two gears on one stud, by their positions in a gear list, and the product of their teeth
// rounded to a double (the range tests leave room for that rounding).
struct GearPair {
  double product = 0;
  std::uint16_t first = 0;
  std::uint16_t second = 0;
};

// Gear pairs sorted by product, so that those within a range of products are found
// without visiting the others.
class PairsByProduct {
 public:
  explicit PairsByProduct(std::vector<GearPair> pairs);

  // Every pair, in increasing product.
  std::span<const GearPair> All() const { return pairs_; }

  // The distinct products in increasing order, and the pairs with the n-th of them.
  const std::vector<double>& Products() const { return products_; }
  std::span<const GearPair> WithProduct(std::size_t n) const {
    return std::span<const GearPair>(pairs_).subspan(starts_[n], starts_[n + 1] - starts_[n]);
  }

 private:
  std::vector<GearPair> pairs_;
  std::vector<double> products_;
  std::vector<std::size_t> starts_;  // of each product's pairs in pairs_, then the end
};

}  // namespace kestrova
