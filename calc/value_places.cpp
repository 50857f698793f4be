#include "calc/value_places.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace kestrova {

namespace {

// Keys for about this many per listed value: few values share one.
constexpr std::int64_t kKeysPerValue = 4;
constexpr int kSignificandBits = 52;

}  // namespace

std::int64_t ValuePlaces::Key(double value) const {
  return static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(value) >> shift_);
}

ValuePlaces::ValuePlaces(const std::vector<double>& sorted) : values_(sorted) {
  values_.push_back(std::numeric_limits<double>::infinity());
  if (sorted.empty()) {
    firstPlaces_ = {0};
    return;
  }
  // The finest keys that keep the table near kKeysPerValue entries per value.
  const auto wanted = kKeysPerValue * static_cast<std::int64_t>(sorted.size()) + 16;
  for (shift_ = 0; shift_ < kSignificandBits; ++shift_) {
    if (Key(sorted.back()) - Key(sorted.front()) < wanted) break;
  }
  firstKey_ = Key(sorted.front());
  const auto keys = static_cast<std::size_t>(Key(sorted.back()) - firstKey_ + 2);
  firstPlaces_.resize(keys);
  std::size_t place = 0;
  for (std::size_t key = 0; key < keys; ++key) {
    while (place < sorted.size() &&
           Key(sorted[place]) - firstKey_ < static_cast<std::int64_t>(key)) {
      ++place;
    }
    firstPlaces_[key] = static_cast<std::uint32_t>(place);
    if (key > 0) steps_ = std::max<std::size_t>(steps_, place - firstPlaces_[key - 1]);
  }
}

}  // namespace kestrova
