#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrova {

// Where values would go in a sorted list of positive doubles: the number of listed values
// below each. A table by the leading bits of the values (exponent and first bits of the
// significand, which order positive doubles as their values do) gives a place at most a
// few steps short, and those steps are taken without branching on the values, so that
// many independent look-ups overlap instead of waiting on mispredicted branches.
class ValuePlaces {
 public:
  explicit ValuePlaces(const std::vector<double>& sorted);

  // For a value that is not NaN and not negative.
  std::size_t Place(double value) const {
    const std::int64_t key = Key(value) - firstKey_;
    const std::int64_t last = static_cast<std::int64_t>(firstPlaces_.size()) - 1;
    std::size_t place = firstPlaces_[static_cast<std::size_t>(key < 0      ? 0
                                                              : key > last ? last
                                                                           : key)];
    for (std::size_t step = 0; step < steps_; ++step) {
      place += values_[place] < value ? 1 : 0;
    }
    return place;
  }

 private:
  std::int64_t Key(double value) const;

  std::vector<double> values_;  // the list, then an infinity
  int shift_ = 0;               // of a value's bits, to its key
  std::int64_t firstKey_ = 0;   // of the list's first value
  // For each key from the first value's to one past the last value's, the place of the
  // first value with that key or a larger one.
  std::vector<std::uint32_t> firstPlaces_;
  std::size_t steps_ = 0;  // the most values with one key
};

}  // namespace kestrova
