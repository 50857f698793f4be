#include "calc/value_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace kestrova {
namespace {

struct SortedList {
  std::string name;
  std::vector<double> values;
  friend void PrintTo(const SortedList& list, std::ostream* out) { *out << list.name; }
};

class ValuePlacesTable : public ::testing::TestWithParam<SortedList> {};

// Every listed value, its neighbouring doubles, points between values, and the extremes
// are placed as a binary search places them.
TEST_P(ValuePlacesTable, PlacesAsBinarySearch) {
  const std::vector<double>& values = GetParam().values;
  const ValuePlaces places(values);
  const double infinity = std::numeric_limits<double>::infinity();
  std::vector<double> probes = {
      0, std::numeric_limits<double>::denorm_min(), 1e-300, 1, 1e300, infinity};
  for (std::size_t n = 0; n < values.size(); ++n) {
    probes.push_back(values[n]);
    probes.push_back(std::nextafter(values[n], 0.0));
    probes.push_back(std::nextafter(values[n], infinity));
    if (n + 1 < values.size()) probes.push_back((values[n] + values[n + 1]) / 2);
  }
  for (const double probe : probes) {
    const auto expected = static_cast<std::size_t>(
        std::lower_bound(values.begin(), values.end(), probe) - values.begin());
    EXPECT_EQ(places.Place(probe), expected) << probe;
  }
}

std::vector<double> Products() {
  const std::vector<int> teeth = {20, 24, 25, 28, 30, 32, 35, 36, 40, 44, 45, 48,
                                  50, 52, 55, 56, 60, 63, 65, 70, 72, 75, 80, 127};
  std::vector<double> products;
  for (const int first : teeth) {
    for (const int second : teeth) {
      if (first != second) products.push_back(static_cast<double>(first) * second);
    }
  }
  std::sort(products.begin(), products.end());
  products.erase(std::unique(products.begin(), products.end()), products.end());
  return products;
}

// Many values a few doubles apart among widely spread ones: one key holds many values.
std::vector<double> Clustered() {
  std::vector<double> values = {4, 1e6};
  double value = 1000;
  for (int n = 0; n < 40; ++n) {
    values.push_back(value);
    value = std::nextafter(value, 2000.0);
  }
  std::sort(values.begin(), values.end());
  return values;
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValuePlacesTable,
    ::testing::Values(SortedList{"Empty", {}}, SortedList{"One", {1200}},
                      SortedList{"GearProducts", Products()}, SortedList{"Clustered", Clustered()},
                      SortedList{"HugeAndTiny",
                                 {4, 6, 4.6116860184273879e18, 4.611686018427388e18}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace kestrova
